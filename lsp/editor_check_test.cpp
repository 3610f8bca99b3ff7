#include "lsp/editor_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/mode_source_check.h"
#include "check/script_check.h"
#include "lsp/text_layout.h"
#include "tests/support/captured_console.h"
#include "tests/support/temp_dir.h"

namespace {

// Everything that a report says, one line a finding, for comparing.
std::string describe(const jtqCheckReport& report) {
  const auto place = [](const jtqSourcePlace& at) {
    return at.file + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + "+" +
           std::to_string(at.length);
  };
  std::string text = report.refused ? "refused\n" : "loads\n";
  for (const jtqCheckFinding& finding : report.findings) {
    text += finding.code + " " + place(finding.place) + " " + finding.message + "\n";
    for (const jtqCheckNote& note : finding.notes) {
      text += "  note " + place(note.place) + " " + note.text + "\n";
    }
    for (const jtqFixEdit& edit : finding.fix) {
      text += "  fix " + place(edit.place) + " " + edit.text + "\n";
    }
  }
  return text + report.reportLines;
}

const char kModeSource[] = "#modedef day cat align\n#modedef notes cat\n";

// The editor's check of a text is the check of the file of its bytes: the
// same verdict, the same findings at the same places, the same report
// lines, and nothing written to the console.
TEST(EditorCheck, ATextInMemoryIsCheckedAsTheFileOfItsBytes) {
  const std::string scripts[] = {
      "#mode standard day\n#cat T S 08:00 08:05 w #cend\n#align p #cat 08:01 A #cend #aend\n",
      "#mode standard day\r\n#cat T S 08:00 08:05 w\r\n#align p #cat 08:01 A #cend #aend\r\n",
      "#mode standard day #cat T S 08:00 08:05 w #cend #align p #cat 08:01 A #cend",
      "#mode standard dya #cat T S 08:00 08:05 w #cend #align p #aend",
      "#mode standrad day",
      "#mode standard",
      "",
      "#mode standard notes #CAT T S 08:00 08:05 w #cend",
      "#mode standard day #cat T S 08:00 08:05 w #cend #align p #cat 09:00 late #cend #aend",
  };
  jtqTempDir dir;
  const std::string modeSourcePath = dir.write("standard.jtq", kModeSource);
  for (const std::string& script : scripts) {
    SCOPED_TRACE(script);
    const std::string scriptPath = dir.write("s.jtq", script);
    const jtqCheckReport fromFiles =
        checkScript(jtqTextSource::file(scriptPath), "s.jtq", jtqTextSource::file(modeSourcePath),
                    "standard.jtq");
    jtqCapturedConsole console;
    jtqEditorCheck editor;
    const std::string modeSourceText = kModeSource;
    const jtqCheckReport inMemory =
        editor.checkScript(script, "s.jtq", &modeSourceText, "standard.jtq");
    EXPECT_EQ(describe(inMemory), describe(fromFiles));
    // The editor's text of the script with the mode source on disk.
    EXPECT_EQ(describe(editor.checkScript(script, "s.jtq", nullptr, modeSourcePath)),
              describe(checkScript(jtqTextSource::file(scriptPath), "s.jtq",
                                   jtqTextSource::file(modeSourcePath), modeSourcePath)));
    EXPECT_EQ(console.output(), "");
  }
}

TEST(EditorCheck, AModeSourceInMemoryIsCheckedAsItsFile) {
  const std::string texts[] = {
      kModeSource,
      "#modedef day cat align #modedef day cat",
      "#modedef day #modedef x cat Align",
      "",
  };
  jtqTempDir dir;
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const std::string path = dir.write("standard.jtq", text);
    jtqEditorCheck editor;
    EXPECT_EQ(describe(editor.checkModeSource(text, "standard.jtq")),
              describe(checkModeSource(jtqTextSource::file(path), "standard.jtq")));
  }
}

// The editor's texts stand for the files even where no file is: the check
// reads nothing but the texts it is given.
TEST(EditorCheck, NeedsNoFileForTextsInMemory) {
  jtqTempDir dir;
  const std::string nowhere = dir.pathOf("no folder/standard.jtq");
  const std::string modeSource = kModeSource;
  jtqEditorCheck editor;
  const jtqCheckReport report = editor.checkScript(
      "#mode standard notes #cat T S 08:00 08:05 w #cend", dir.pathOf("no folder/s.jtq"),
      &modeSource, nowhere);
  EXPECT_FALSE(report.refused) << describe(report);
  const jtqPlaybackTimeline timeline = editor.followScript(
      "#mode standard day #cat T S 08:00 08:05 w #cend #align p #cat 08:01 A #cend #aend",
      &modeSource, nowhere);
  EXPECT_TRUE(timeline.loaded);
  ASSERT_EQ(timeline.entries.size(), 1u);
  // Without the editor's mode source, the file that is not there.
  EXPECT_TRUE(editor.checkScript("#mode standard notes", "s.jtq", nullptr, nowhere).refused);
  EXPECT_FALSE(editor.followScript("#mode standard notes", nullptr, nowhere).loaded);
}

// The stories that a check reads off its own load are those of a load of
// their own: the same verdict, kinds, entries and words; and the check's
// findings are those of the check that keeps no stories.
TEST(EditorCheck, TheCheckTellsPlaybackAsALoadOfItsOwnDoes) {
  const std::string modeSource = kModeSource;
  const std::string scripts[] = {
      "#mode standard day #cat T S 08:00 08:05 w #cend #align p #cat 08:01 A #cend "
      "#cat 08:03 B #cend #cat 08:03 C #cend #cat 9:00 D #cend #cat 08:09 E #cend #aend",
      "#mode standard day #cat T S 08:00 08:00 w #cend #align p #cat 08:01 A #cend #aend",
      "#mode standard day #cat T S 08:00 07:00 w #cend #align p #cat 08:30 #cend #aend",
      "#mode standard day #cat T S 08:00 08:05 w #align p #aend",  // refused
      "#mode standard notes #cat T S 08:00 08:05 w #cend",         // no schedule
      "#mode standard nosuch",
  };
  jtqEditorCheck editor;
  for (const std::string& script : scripts) {
    const jtqPlaybackTimeline timeline = editor.followScript(script, &modeSource, "standard.jtq");
    jtqPlaybackStories stories;
    const jtqCheckReport report =
        editor.checkScript(std::make_shared<const std::string>(script), "s.jtq",
                           std::make_shared<const std::string>(modeSource), "standard.jtq",
                           &stories);
    EXPECT_EQ(describe(report), describe(editor.checkScript(script, "s.jtq", &modeSource,
                                                            "standard.jtq")))
        << script;
    EXPECT_EQ(stories.loaded(), timeline.loaded) << script;
    EXPECT_EQ(stories.kinds(), timeline.kinds) << script;
    ASSERT_EQ(stories.size(), timeline.entries.size()) << script;
    // Told from the words of the text checked, as a version's model holds it.
    const jtqTextLayout layout(script);
    const std::vector<jtqTextWord> words = layout.words();
    const jtqScriptWordText wordText = [&](std::int64_t w) {
      return script.substr(words[static_cast<std::size_t>(w)].offset,
                           words[static_cast<std::size_t>(w)].length);
    };
    for (std::size_t i = 0; i < stories.size(); ++i) {
      const jtqEntryStory story = stories.story(i, wordText);
      EXPECT_EQ(story.text, timeline.entries[i].text) << script;
      EXPECT_EQ(story.firstWord, timeline.entries[i].firstWord) << script;
      EXPECT_EQ(story.lastWord, timeline.entries[i].lastWord) << script;
      // Each of its words finds the entry, and the words between entries none.
      for (std::int64_t word = story.firstWord; word <= story.lastWord; ++word) {
        EXPECT_EQ(stories.entryAt(word), static_cast<std::int64_t>(i)) << script;
      }
      EXPECT_EQ(stories.entryAt(story.firstWord - 1), i == 0 ? -1 : static_cast<std::int64_t>(i) - 1)
          << script;
    }
  }
}

}  // namespace
