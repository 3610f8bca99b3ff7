/*
 * Calls hoverAt on small documents and compares the text it answers at a line and character, both
 * counted from 0, with "" standing for no hover. Mode sources go through hoverText with a stub for
 * playback, while the script test passes a callback that loads and follows its script. An edit to
 * a source line can move the words that the cases point at.
 */
#include "lsp/hover.h"

#include <gtest/gtest.h>

#include <string>

#include "lsp/editor_check.h"

namespace {

// The hover's text at line:character of the mode source `text`, or "" for
// none.
std::string hoverText(const std::string& text, std::int64_t line, std::int64_t character) {
  const jtqDocumentView view{text, true, &text, "file:///standard.jtq"};
  jtqEditorPosition position;
  position.line = line;
  position.character = character;
  // The empty timeline is never asked for: hoverIn answers a mode source before it would call
  // `follow`. The lambda's return type picks the overload.
  const nlohmann::json hover =
      hoverAt(view, position, [] { return jtqPlaybackTimeline(); });
  return hover.is_null() ? std::string() : hover["contents"]["value"].get<std::string>();
}

// Must match the tail of definitionText word for word; a mode defined once, or one that a run
// refuses, goes without it.
const char kTakes[] =
    " (the count of the last definition that its count pass examines, the words read from each "
    "definition in turn)";

TEST(HoverTest, EveryDefinitionOfAModeTellsWhatARunTakes) {
  struct Case {
    const char* what;
    const char* source;
    std::int64_t line, character;
    std::string text;
  };
  // The last "day" has one kind word, so one is taken though the first has two. The cases keep
  // pointers into both strings, which must outlive them unchanged.
  const std::string dayTwice = "#modedef day cat align\n#modedef x cat\n#modedef day cat\n";
  const std::string dTwice = "#modedef d cat\n#modedef d align cat\n";
  // Character 10 of the first case is the blank right after "x", which still counts as on the
  // name.
  const Case cases[] = {
      {"a mode defined once", "#modedef x cat align\n", 0, 10,
       "mode \"x\": cat align: a category, then an alignment"},
      {"on its #modedef", "#modedef x cat\n", 0, 2, "mode \"x\": cat: a category"},
      {"defined twice: the first definition", dayTwice.c_str(), 0, 10,
       std::string("mode \"day\", defined 2 times: a run takes cat: a category") + kTakes},
      {"defined twice: the second definition", dayTwice.c_str(), 2, 10,
       std::string("mode \"day\", defined 2 times: a run takes cat: a category") + kTakes},
      {"another mode between them", dayTwice.c_str(), 1, 9, "mode \"x\": cat: a category"},
      // The count pass never examines the second; the read pass reads one
      // word from each, the second's last.
      {"defined again right after: the first", dTwice.c_str(), 0, 9,
       std::string("mode \"d\", defined 2 times: a run takes align: an alignment") + kTakes},
      {"defined again right after: the second", dTwice.c_str(), 1, 9,
       std::string("mode \"d\", defined 2 times: a run takes align: an alignment") + kTakes},
      {"refused", "#modedef d cat\n#modedef e cat\n#modedef d cat align\n", 2, 9,
       "mode \"d\", defined 2 times: a run refuses a script that names it (invalid data "
       "grouping tag : 22)"},
      {"a kind word", "#modedef x cat\n", 0, 12, ""},
      {"a #modedef without name", "#modedef x cat #modedef", 0, 17, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(hoverText(c.source, c.line, c.character), c.text) << c.what;
  }
}

// A script's hover through a timeline that followed its playback: every
// word of an entry, its "#cend" included, tells the entry's story, and a
// word of no entry tells nothing.
TEST(HoverTest, EveryWordOfAnEntryTellsItsStory) {
  const std::string modeSource = "#modedef day cat align\n";
  // Counted from "#mode" as word 0, the Walk entry spans words 12 to 15 and "#aend" is 16.
  const std::string script =
      "#mode standard day\n#cat Plan Day 08:00 08:05 waiting #cend\n#align plan\n"
      "#cat 08:01 Walk #cend\n#aend\n";
  const jtqDocumentView view{script, false, &modeSource, "file:///standard.jtq"};
  const std::string story = "entry \"Walk\": shown at 08:01, until the clock stops at 08:05";
  struct Case {
    const char* what;
    std::int64_t line, character;
    std::string text;
  };
  // The empty answers also show that the script loaded, since a refused one gives its refusal text
  // there.
  const Case cases[] = {
      {"its #cat", 3, 0, story}, {"its text", 3, 12, story}, {"its #cend", 3, 18, story},
      {"the #aend after it", 4, 2, ""}, {"the alignment's name", 2, 8, ""},
  };
  for (const Case& c : cases) {
    jtqEditorPosition position;
    position.line = c.line;
    position.character = c.character;
    const nlohmann::json hover = hoverAt(view, position, [&] {
      return jtqEditorCheck().followScript(script, &modeSource, "standard.jtq");
    });
    EXPECT_EQ(hover.is_null() ? std::string() : hover["contents"]["value"].get<std::string>(), c.text)
        << c.what;
  }
}

}  // namespace
