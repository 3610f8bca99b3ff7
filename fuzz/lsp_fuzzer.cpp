// Coverage-guided fuzzing of the language server, `jtq --lsp`, on the
// texts an editor may hold and on messages it may send.
//
// Input format: the bytes before the first NUL byte are a script as the
// editor holds it, the bytes after it the editor's "standard.jtq" beside
// it (without a NUL, the shipped example's mode source). One session goes
// through the server, all of it at once: initialize, both documents
// opened, at a handful of places in the script (its start, its end and
// places spread between) a hover, a completion, a definition and a code
// action, a change of the script to its reverse, the input itself as the
// body of one message (unless it is a JSON object, which could end the
// session or answer for one of its requests), and shutdown and exit.
//
// What must hold: the server ends with status 0, every request gets
// exactly one answer, and every message it writes is framed JSON-RPC.
// Sanitizer reports and leaks end the run as well.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "lsp/json_rpc.h"
#include "lsp/language_server.h"

namespace {

using nlohmann::json;

constexpr char kDefaultModeSource[] = "#modedef day\ncat align\n#modedef notes\ncat\n";

// The folder the documents claim to lie in. Nothing is written there: the
// server reads "standard.jtq" beside a script only when it is not open.
const std::string& folderUri() {
  static const std::string uri =
      "file://" + (std::filesystem::temp_directory_path() / "jtq-lsp-fuzz").generic_string();
  return uri;
}

json position(std::int64_t line, std::int64_t character) {
  return {{"line", line}, {"character", character}};
}

// The editor's positions of a few bytes of `text`: lines from 0 and
// characters counted as bytes, which is close enough to probe with.
std::set<std::pair<std::int64_t, std::int64_t>> probes(const std::string& text) {
  std::set<std::pair<std::int64_t, std::int64_t>> found = {{0, 0}};
  const std::size_t step = text.size() / 6 + 1;
  std::int64_t line = 0;
  std::int64_t character = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i % step == 0 || i == text.size()) found.insert({line, character});
    if (i < text.size() && text[i] == '\n') {
      ++line;
      character = 0;
    } else {
      ++character;
    }
  }
  return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t nul = input.find('\0');
  const std::string script = input.substr(0, nul);
  const std::string modeSource =
      nul == std::string::npos ? std::string(kDefaultModeSource) : input.substr(nul + 1);
  const std::string scriptUri = folderUri() + "/fuzz.jtq";
  const std::string modeSourceUri = folderUri() + "/standard.jtq";

  // writeFrame replaces invalid UTF-8 in a text, as an editor's JSON could
  // not hold it either.
  std::ostringstream stream;
  std::int64_t requests = 0;
  const auto request = [&](const char* method, const json& params) {
    writeFrame(stream,
               {{"jsonrpc", "2.0"}, {"id", ++requests}, {"method", method}, {"params", params}});
  };
  const auto notify = [&](const char* method, const json& params) {
    writeFrame(stream, {{"jsonrpc", "2.0"}, {"method", method}, {"params", params}});
  };

  request("initialize", {{"capabilities", json::object()}});
  notify("initialized", json::object());
  notify("textDocument/didOpen",
         {{"textDocument",
           {{"uri", modeSourceUri}, {"languageId", "jtq"}, {"version", 1}, {"text", modeSource}}}});
  notify("textDocument/didOpen",
         {{"textDocument",
           {{"uri", scriptUri}, {"languageId", "jtq"}, {"version", 1}, {"text", script}}}});
  for (const auto& [line, character] : probes(script)) {
    const json at = {{"textDocument", {{"uri", scriptUri}}}, {"position", position(line, character)}};
    request("textDocument/hover", at);
    request("textDocument/completion", at);
    request("textDocument/definition", at);
    request("textDocument/codeAction",
            {{"textDocument", {{"uri", scriptUri}}},
             {"range", {{"start", position(line, character)}, {"end", position(line, character)}}},
             {"context", {{"diagnostics", json::array()}}}});
  }
  notify("textDocument/didChange",
         {{"textDocument", {{"uri", scriptUri}, {"version", 2}}},
          {"contentChanges", {{{"text", std::string(script.rbegin(), script.rend())}}}}});
  request("textDocument/codeAction",
          {{"textDocument", {{"uri", scriptUri}}},
           {"range", {{"start", position(0, 0)}, {"end", position(1 << 20, 0)}}},
           {"context", {{"diagnostics", json::array()}}}});
  notify("textDocument/didClose", {{"textDocument", {{"uri", modeSourceUri}}}});
  // The input as a message of its own, when it cannot be taken for one of
  // the session's: no JSON, or JSON that is no object.
  const json asMessage = json::parse(input, nullptr, false);
  if (asMessage.is_discarded() || !asMessage.is_object()) {
    stream << "Content-Length: " << input.size() << "\r\n\r\n" << input;
  }
  request("shutdown", nullptr);
  notify("exit", nullptr);

  std::istringstream in(stream.str());
  std::ostringstream out;
  const int status = runLanguageServer(in, out);
  if (status != 0) {
    std::fprintf(stderr, "the server ended with status %d after shutdown and exit\n", status);
    std::abort();
  }

  // Every answer framed and JSON-RPC; one answer for each request.
  std::istringstream written(out.str());
  std::string body;
  std::set<std::int64_t> answered;
  for (;;) {
    const jtqFrameRead read = readFrame(written, body);
    if (read == jtqFrameRead::End) break;
    const json sent = json::parse(body, nullptr, false);
    if (read != jtqFrameRead::Message || sent.is_discarded() || !sent.is_object() ||
        sent.value("jsonrpc", "") != "2.0") {
      std::fprintf(stderr, "the server wrote no JSON-RPC message: %s\n", body.c_str());
      std::abort();
    }
    if (sent.contains("method")) continue;  // a notification
    const json& id = sent["id"];
    if (id.is_null()) continue;  // the answer to the input's own message
    if (!id.is_number_integer() || !answered.insert(id.get<std::int64_t>()).second) {
      std::fprintf(stderr, "an answer to no request, or a second one: %s\n", body.c_str());
      std::abort();
    }
  }
  for (std::int64_t id = 1; id <= requests; ++id) {
    if (answered.count(id) == 0) {
      std::fprintf(stderr, "request %lld got no answer\n", static_cast<long long>(id));
      std::abort();
    }
  }
  return 0;
}
