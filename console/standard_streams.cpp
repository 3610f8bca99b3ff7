/*
 * Carries C++ streams over the standard descriptors. The two text output streams hold nothing: a
 * piece goes straight to the console device, or to writeStandardError(), which calls sendOutput()
 * before it writes. The input streams and the binary output stream work on buffers of
 * kBufferBytes, filled by readDescriptor and emptied by sendHeld(). The two input streams share a
 * descriptor but not a buffer, so bytes that one has read ahead are out of the other's reach.
 */
#include "console/standard_streams.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "console/binary_streams.h"
#include "console/console.h"
#include "console/standard_descriptors.h"

namespace {

// Set once a write to standard error has failed.
bool standardErrorFailed = false;

// Hands every piece straight to `write`, holding nothing; false from
// `write` makes the piece count as not written.
template <bool (*write)(const char*, std::size_t)>
class jtqForwardingBuffer : public std::streambuf {
 protected:
  int_type overflow(int_type c) override {
    // A call with eof brings no character to write, so it must answer with something other than
    // eof, which would mean failure.
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    const char ch = traits_type::to_char_type(c);
    return write(&ch, 1) ? c : traits_type::eof();
  }
  std::streamsize xsputn(const char* text, std::streamsize n) override {
    return write(text, static_cast<std::size_t>(n)) ? n : 0;
  }
};

bool toConsole(const char* text, std::size_t size) {
  consoleDevice().write(text, size);
  return true;
}

bool toStandardError(const char* text, std::size_t size) {
  writeStandardError(std::string_view(text, size));
  // One failed write sets the flag for good, so every later piece is refused too and the stream
  // sees it.
  return !standardErrorFailed;
}

}  // namespace

jtqDescriptorInputBuffer::jtqDescriptorInputBuffer(int descriptor)
    : descriptor(descriptor), bytes(kBufferBytes) {}

jtqDescriptorInputBuffer::int_type jtqDescriptorInputBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  const long got = readDescriptor(descriptor, bytes.data(), bytes.size());
  if (got <= 0) {
    // An empty get area makes the next call read again, so the end is not final here as it is in
    // jtqInputBuffer.
    setg(bytes.data(), bytes.data(), bytes.data());
    return traits_type::eof();
  }
  setg(bytes.data(), bytes.data(), bytes.data() + got);
  return traits_type::to_int_type(*gptr());
}

std::streamsize jtqDescriptorInputBuffer::xsgetn(char* text, std::streamsize n) {
  std::streamsize done = 0;
  while (done < n) {
    const std::streamsize held = egptr() - gptr();
    if (held > 0) {
      const std::streamsize piece = std::min(held, n - done);
      std::copy(gptr(), gptr() + piece, text + done);
      gbump(static_cast<int>(piece));
      done += piece;
    } else if (n - done >= static_cast<std::streamsize>(bytes.size())) {
      // At least a whole buffer is still wanted and nothing is held, so the bytes go straight into
      // the caller's memory without a second copy.
      const long got = readDescriptor(descriptor, text + done, static_cast<std::size_t>(n - done));
      if (got <= 0) break;
      done += got;
    } else if (traits_type::eq_int_type(underflow(), traits_type::eof())) {
      break;
    }
  }
  return done;
}

std::streamsize jtqDescriptorInputBuffer::showmanyc() { return readyDescriptorBytes(descriptor); }

jtqDescriptorOutputBuffer::jtqDescriptorOutputBuffer(int descriptor)
    : descriptor(descriptor), bytes(kBufferBytes) {
  setp(bytes.data(), bytes.data() + bytes.size());
}

jtqDescriptorOutputBuffer::int_type jtqDescriptorOutputBuffer::overflow(int_type c) {
  // After this the buffer is empty, which makes room for c.
  if (!sendHeld()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

std::streamsize jtqDescriptorOutputBuffer::xsputn(const char* text, std::streamsize n) {
  // A piece that fits exactly is only copied: with 10 bytes free, 10 are held without a write,
  // while 11 send the held bytes first.
  if (n <= epptr() - pptr()) {
    std::copy(text, text + n, pptr());
    pbump(static_cast<int>(n));
    return n;
  }
  if (!sendHeld()) return 0;
  // The buffer is empty now and n is smaller than it, so this second call takes the copying branch
  // and goes no deeper.
  if (n < static_cast<std::streamsize>(bytes.size())) return xsputn(text, n);
  return writeDescriptor(descriptor, text, static_cast<std::size_t>(n)) == 0 ? n : 0;
}

bool jtqDescriptorOutputBuffer::lend(const char* text, std::size_t size, bool& lent) {
  // Held bytes go first to keep the order. On false, lent may still be true, since pages can be
  // taken before a later write fails.
  return sendHeld() && lendToDescriptor(descriptor, text, size, lent) == 0;
}

int jtqDescriptorOutputBuffer::sync() { return sendHeld() ? 0 : -1; }

bool jtqDescriptorOutputBuffer::sendHeld() {
  // Counted before setp(), which moves pptr() back to the start. The buffer is emptied whether or
  // not the write succeeds, so no byte is sent twice.
  const std::size_t held = static_cast<std::size_t>(pptr() - pbase());
  setp(bytes.data(), bytes.data() + bytes.size());
  return writeDescriptor(descriptor, bytes.data(), held) == 0;
}

void writeStandardError(std::string_view text) {
  if (standardErrorFailed || text.empty()) return;
  sendOutput();
  standardErrorFailed = writeDescriptor(kStandardErrorDescriptor, text.data(), text.size()) != 0;
}

std::ostream& standardOutputStream() {
  static jtqForwardingBuffer<toConsole> buffer;
  static std::ostream stream(&buffer);
  return stream;
}

std::ostream& standardErrorStream() {
  static jtqForwardingBuffer<toStandardError> buffer;
  static std::ostream stream(&buffer);
  return stream;
}

std::istream& standardInputStream() {
  static jtqDescriptorInputBuffer buffer(kStandardInputDescriptor);
  static std::istream stream(&buffer);
  return stream;
}

std::istream& binaryStandardInput() {
  // Comes before any read through this stream, because the descriptor's mode decides whether line
  // ends are translated.
  useBinaryStandardStreams();
  static jtqDescriptorInputBuffer buffer(kStandardInputDescriptor);
  static std::istream stream(&buffer);
  return stream;
}

std::ostream& binaryStandardOutput() {
  useBinaryStandardStreams();
  // A caller flushes to learn whether the last bytes were written, as std::ostream's destructor
  // does not flush.
  static jtqDescriptorOutputBuffer buffer(kStandardOutputDescriptor);
  static std::ostream stream(&buffer);
  return stream;
}
