// The server answers about each version of a document from what it made
// once for that version: its check, and the story of its playback.
#include "lsp/language_server.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#ifdef __linux__
#include <fcntl.h>
#include <unistd.h>
#endif

#include "console/lendable_memory.h"
#include "console/standard_streams.h"
#include "lsp/file_uri.h"
#include "lsp/json_rpc.h"
#include "tests/support/daily_plan.h"
#include "tests/support/temp_dir.h"

namespace {

using json = nlohmann::json;

const char kStandard[] = "#modedef day cat align\n";

json hoverAt(int id, const std::string& uri, int line, int character) {
  return {{"jsonrpc", "2.0"},
          {"id", id},
          {"method", "textDocument/hover"},
          {"params",
           {{"textDocument", {{"uri", uri}}},
            {"position", {{"line", line}, {"character", character}}}}}};
}

json notification(const std::string& method, const json& params) {
  return {{"jsonrpc", "2.0"}, {"method", method}, {"params", params}};
}

// Input in parts: each part is read whole, and between two parts `between`
// runs, with no message at hand.
class PartedInput : public std::streambuf {
 public:
  PartedInput(std::vector<std::string> parts, std::function<void()> between)
      : parts(std::move(parts)), between(std::move(between)) {}

 protected:
  int_type underflow() override {
    if (next == parts.size()) return traits_type::eof();
    if (next > 0) between();
    std::string& part = parts[next++];
    setg(&part[0], &part[0], &part[0] + part.size());
    return traits_type::to_int_type(part[0]);
  }

 private:
  std::vector<std::string> parts;
  std::function<void()> between;
  std::size_t next = 0;
};

std::string framed(const std::vector<json>& messages) {
  std::ostringstream out;
  for (const json& message : messages) writeFrame(out, message);
  return out.str();
}

std::string hoverText(const json& answer) {
  const json& result = answer.at("result");
  return result.is_null() ? std::string() : result["contents"]["value"].get<std::string>();
}

TEST(LanguageServerTest, AnswersEachVersionFromItsOwnModel) {
  jtqTempDir dir;
  const std::string standard = dir.write("standard.jtq", kStandard);
  const std::string uri = fileUriOfPath(dir.write("s.jtq", kDailyPlan));
  std::string later = kDailyPlan;
  later.replace(later.find("08:03"), 5, "08:04");

  const std::string first = framed({
      {{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", {{"capabilities", json::object()}}}},
      notification("initialized", json::object()),
      notification("textDocument/didOpen",
                   {{"textDocument",
                     {{"uri", uri}, {"languageId", "jtq"}, {"version", 1}, {"text", kDailyPlan}}}}),
      hoverAt(2, uri, 3, 10),
  });
  const std::string second = framed({
      hoverAt(3, uri, 3, 10),
      hoverAt(4, uri, 0, 16),
      notification("textDocument/didChange",
                   {{"textDocument", {{"uri", uri}, {"version", 2}}},
                    {"contentChanges", json::array({{{"text", later}}})}}),
      hoverAt(5, uri, 3, 10),
      {{"jsonrpc", "2.0"}, {"id", 6}, {"method", "shutdown"}},
      notification("exit", json::object()),
  });
  // Between the two parts the mode source goes away, without a word to the
  // server.
  PartedInput parted({first, second}, [&standard] { std::filesystem::remove(standard); });
  std::istream input(&parted);
  std::ostringstream output;
  EXPECT_EQ(runLanguageServer(input, output), 0);

  std::istringstream replies(output.str());
  std::map<int, json> answers;
  for (std::string body; readFrame(replies, body) == jtqFrameRead::Message;) {
    const json reply = json::parse(body);
    if (reply.contains("id") && reply["id"].is_number_integer()) answers[reply["id"].get<int>()] = reply;
  }
  ASSERT_EQ(answers.size(), 6u);
  const std::string breakfast = "entry \"Breakfast\": shown at 08:01, replaced at 08:03 by \"Walk\"";
  EXPECT_EQ(hoverText(answers.at(2)), breakfast);
  // The first version's answers are those of the mode source it was
  // checked with, the one on disk when it was checked.
  EXPECT_EQ(hoverText(answers.at(3)), breakfast);
  EXPECT_EQ(hoverText(answers.at(4)), "mode \"day\": cat align: a category, then an alignment");
  // The second version is checked anew, and its run is refused.
  EXPECT_EQ(hoverText(answers.at(5)), "a run refuses this script, so nothing of it is played");
}

// What the server said, in order: "v5 0 errors" for the diagnostics of
// version 5, "#2" for the answer to request 2.
std::vector<std::string> saidIn(const std::string& output) {
  std::istringstream replies(output);
  std::vector<std::string> said;
  for (std::string body; readFrame(replies, body) == jtqFrameRead::Message;) {
    const json reply = json::parse(body);
    if (reply.value("method", "") == "textDocument/publishDiagnostics") {
      int errors = 0;
      for (const json& d : reply["params"]["diagnostics"]) errors += d["severity"] == 1 ? 1 : 0;
      said.push_back("v" + std::to_string(reply["params"]["version"].get<int>()) + " " +
                     std::to_string(errors) + " errors");
    } else if (reply.contains("id")) {
      said.push_back("#" + std::to_string(reply["id"].get<int>()));
    }
  }
  return said;
}

json didChange(const std::string& uri, int version, const std::string& text) {
  return notification("textDocument/didChange",
                      {{"textDocument", {{"uri", uri}, {"version", version}}},
                       {"contentChanges", json::array({{{"text", text}}})}});
}

// Changes that come faster than the checks are coalesced: while messages
// are at hand none is checked, then only the newest text of a document; a
// request is answered from the newest version, checked first when it is
// new; and every request is answered once, in the order asked.
TEST(LanguageServerTest, ChecksOnlyTheNewestOfChangesAtHand) {
  jtqTempDir dir;
  dir.write("standard.jtq", kStandard);
  const std::string uri = fileUriOfPath(dir.write("s.jtq", kDailyPlan));
  // Version k: the script with k blanks at its end; version 7 lacks a
  // "#cend", the only version with an error.
  const auto text = [](int k) {
    std::string t = std::string(kDailyPlan) + std::string(static_cast<std::size_t>(k), ' ');
    if (k == 7) t.replace(t.find("Walk #cend"), 10, "Walk");
    return t;
  };
  std::vector<json> first = {
      {{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", {{"capabilities", json::object()}}}},
      notification("initialized", json::object()),
      notification("textDocument/didOpen",
                   {{"textDocument", {{"uri", uri}, {"languageId", "jtq"}, {"version", 1}, {"text", text(1)}}}}),
  };
  for (int k = 2; k <= 5; ++k) first.push_back(didChange(uri, k, text(k)));
  first.push_back(hoverAt(2, uri, 3, 10));
  first.push_back(didChange(uri, 6, text(6)));
  first.push_back(didChange(uri, 7, text(7)));
  const std::string second = framed({
      hoverAt(3, uri, 3, 10),
      hoverAt(4, uri, 0, 16),
      {{"jsonrpc", "2.0"}, {"id", 5}, {"method", "shutdown"}},
      notification("exit", json::object()),
  });
  PartedInput parted({framed(first), second}, [] {});
  std::istream input(&parted);
  std::ostringstream output;
  EXPECT_EQ(runLanguageServer(input, output), 0);

  EXPECT_EQ(saidIn(output.str()), (std::vector<std::string>{"#1", "v5 0 errors", "#2",
                                                             "v7 1 errors", "#3", "#4", "#5"}));
}

// After shutdown the documents are let be: a document opened then is
// neither stored nor checked, and only exit is heard.
TEST(LanguageServerTest, AfterShutdownNoDocumentIsChecked) {
  jtqTempDir dir;
  dir.write("standard.jtq", kStandard);
  const std::string uri = fileUriOfPath(dir.write("s.jtq", kDailyPlan));
  // The exit comes after a pause, when the server would check what is
  // open.
  const std::string first = framed({
      {{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", {{"capabilities", json::object()}}}},
      notification("initialized", json::object()),
      {{"jsonrpc", "2.0"}, {"id", 2}, {"method", "shutdown"}},
      notification("textDocument/didOpen",
                   {{"textDocument", {{"uri", uri}, {"languageId", "jtq"}, {"version", 1}, {"text", kDailyPlan}}}}),
  });
  PartedInput parted({first, framed({notification("exit", json::object())})}, [] {});
  std::istream input(&parted);
  std::ostringstream output;
  EXPECT_EQ(runLanguageServer(input, output), 0);
  EXPECT_EQ(saidIn(output.str()), (std::vector<std::string>{"#1", "#2"}));
}

json range(int startLine, int startCharacter, int endLine, int endCharacter) {
  return {{"start", {{"line", startLine}, {"character", startCharacter}}},
          {"end", {{"line", endLine}, {"character", endCharacter}}}};
}

// A client that sends its changes as ranges gets them applied in order,
// each to the text the one before left; a range whose end comes before its
// start inserts at its start.
TEST(LanguageServerTest, ChangesGivenAsRangesAreAppliedInTurn) {
  jtqTempDir dir;
  dir.write("standard.jtq", kStandard);
  const std::string uri = fileUriOfPath(dir.write("s.jtq", kDailyPlan));
  const std::string messages = framed({
      {{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", {{"capabilities", json::object()}}}},
      notification("initialized", json::object()),
      notification("textDocument/didOpen",
                   {{"textDocument", {{"uri", uri}, {"languageId", "jtq"}, {"version", 1}, {"text", kDailyPlan}}}}),
      // Line 4 is "  #cat 08:03 Walk #cend".
      notification("textDocument/didChange",
                   {{"textDocument", {{"uri", uri}, {"version", 2}}},
                    {"contentChanges", json::array({{{"range", range(4, 7, 4, 12)}, {"text", "08:04"}},
                                                    {{"range", range(4, 13, 4, 7)}, {"text", "Long"}}})}}),
      hoverAt(2, uri, 4, 14),
      {{"jsonrpc", "2.0"}, {"id", 3}, {"method", "shutdown"}},
      notification("exit", json::object()),
  });
  std::istringstream input(messages);
  std::ostringstream output;
  EXPECT_EQ(runLanguageServer(input, output), 0);
  std::istringstream replies(output.str());
  std::string hover;
  for (std::string body; readFrame(replies, body) == jtqFrameRead::Message;) {
    const json reply = json::parse(body);
    if (reply.value("id", json()) == 2) hover = hoverText(reply);
  }
  EXPECT_EQ(hover, "entry \"LongWalk\": shown at 08:04, until the clock stops at 08:05");
}

#ifdef __linux__
// Diagnostics lent to a pipe keep their bytes until its reader takes them:
// two versions' diagnostics, each large enough to be lent, wait in a pipe
// that holds both while the server goes on to its next check, and the
// reader, coming only once the server is done, reads what a stream given
// copies reads.
TEST(LanguageServerTest, DiagnosticsLentToAPipeKeepTheirBytes) {
  jtqTempDir dir;
  dir.write("standard.jtq", kStandard);
  const std::string uri = fileUriOfPath(dir.write("s.jtq", ""));
  // Many entries of one minute: each but the last is hidden by the next.
  const auto text = [](const char* minute) {
    std::string t = "#mode standard day\n#cat Plan 08:00 09:00 waiting #cend\n#align plan\n";
    for (int k = 0; k < 1300; ++k) t += std::string("  #cat ") + minute + " Entry #cend\n";
    return t + "#aend\n";
  };
  const std::string session = framed({
      {{"jsonrpc", "2.0"}, {"id", 1}, {"method", "initialize"}, {"params", {{"capabilities", json::object()}}}},
      notification("initialized", json::object()),
      notification("textDocument/didOpen",
                   {{"textDocument", {{"uri", uri}, {"languageId", "jtq"}, {"version", 1}, {"text", text("08:01")}}}}),
      hoverAt(2, uri, 3, 10),
      didChange(uri, 2, text("08:02")),
      hoverAt(3, uri, 3, 10),
      {{"jsonrpc", "2.0"}, {"id", 4}, {"method", "shutdown"}},
      notification("exit", json::object()),
  });
  std::istringstream copiedInput(session);
  std::ostringstream copied;
  EXPECT_EQ(runLanguageServer(copiedInput, copied), 0);
  std::istringstream replies(copied.str());
  std::vector<std::size_t> sizes;
  for (std::string body; readFrame(replies, body) == jtqFrameRead::Message;) {
    if (body.find("publishDiagnostics") != std::string::npos) sizes.push_back(body.size());
  }
  ASSERT_EQ(sizes.size(), 2u);
  for (const std::size_t size : sizes) ASSERT_GT(size, kLendableBytes);

  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const bool roomy = fcntl(ends[1], F_SETPIPE_SZ, 1 << 20) >= (1 << 20);
  if (!roomy || copied.str().size() > (1u << 20) - 4096) {
    close(ends[0]);
    close(ends[1]);
    GTEST_SKIP() << "no pipe to hold both versions' diagnostics";
  }
  {
    std::istringstream input(session);
    jtqDescriptorOutputBuffer buffer(ends[1]);
    std::ostream output(&buffer);
    EXPECT_EQ(runLanguageServer(input, output), 0);
  }
  close(ends[1]);
  std::string got;
  char piece[4096];
  for (ssize_t n; (n = read(ends[0], piece, sizeof piece)) > 0;) got.append(piece, static_cast<std::size_t>(n));
  close(ends[0]);
  EXPECT_EQ(got.size(), copied.str().size());
  EXPECT_TRUE(got == copied.str());
}
#endif

}  // namespace
