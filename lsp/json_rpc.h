#ifndef JTQ_LSP_JSON_RPC_H_
#define JTQ_LSP_JSON_RPC_H_

#include <initializer_list>
#include <iosfwd>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

// What reading one framed message gave.
enum class jtqFrameRead {
  Message,    // `body` holds the message's bytes (not yet parsed)
  BadHeader,  // a header block without a usable Content-Length; skipped
  End,        // the input ended before a complete message
};

// Reads one message of the base protocol from `in`: header lines ending in
// CR LF (a bare LF is taken too) up to an empty line, then exactly
// Content-Length bytes of body. Header fields other than Content-Length
// are ignored. A header block with no Content-Length, or one that is not a
// decimal number, is consumed and gives BadHeader, so that the next
// message can still be read.
jtqFrameRead readFrame(std::istream& in, std::string& body);

// The message whose JSON text is `body`, as nlohmann::json::parse(body,
// nullptr, false) gives it: a discarded value when `body` is no JSON. Made
// from the parser's events, so that each string moves from the parser into
// the value instead of being copied, and the first "text" (a document's
// text, most of a body) is read into memory taken once at the body's size
// rather than grown as it is read.
nlohmann::json parseMessage(const std::string& body);

// Writes `message` as one framed message: "Content-Length: N\r\n\r\n" and
// its JSON text in UTF-8 (invalid UTF-8 in its strings replaced), then
// flushes.
void writeFrame(std::ostream& out, const nlohmann::json& message);

// Writes the pieces of `text` in turn, together a message already written
// as JSON text in UTF-8, as one framed message, then flushes. A large
// message is written from where its pieces are, never joined first.
void writeFrameText(std::ostream& out, std::initializer_list<std::string_view> text);

// A piece of a message's text for writeFrameLending, and whether its
// memory may be lent: it lies in a block of allocateLendable
// (console/lendable_memory.h).
struct jtqFramePiece {
  std::string_view text;
  bool lendable = false;
};

// Writes the pieces as writeFrameText writes them, the same bytes. Where
// `out` writes straight to a descriptor (a jtqDescriptorOutputBuffer),
// each lendable piece of kLendableBytes or more is lent to it rather than
// copied (lendToDescriptor). True when the descriptor took the pages of
// one: the memory of every lendable piece is then the reader's, never to
// be written again, only freed. False when nothing was lent, as on
// Windows or to a file.
bool writeFrameLending(std::ostream& out, std::initializer_list<jtqFramePiece> pieces);

#endif  // JTQ_LSP_JSON_RPC_H_
