#include "mode/mode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "errors/constants.h"
#include "tests/support/captured_console.h"
#include "tests/support/temp_dir.h"
#include "tests/support/unreadable_file.h"

namespace {

namespace fs = std::filesystem;

// The operation of the mode's part of the load that fails: the link check,
// the count pass or the read pass.
enum class Stop { None, Link, Count, Read };

struct ModeCase {
  const char* label;
  const char* source;  // the text of "standard.jtq"; null: no such file
  const char* link;
  const char* name;
  Stop stop;           // the operation that fails, None when all pass
  const char* output;  // every report line written
  std::int32_t kindCount;
  std::vector<std::int32_t> kinds;  // after readKinds (empty when it is not reached)
};

// Each case runs the mode's part of the load as the driver does: the link
// check, the count pass, the kinds array of kindCount Category entries, the
// read pass, stopping after the first that fails.
const ModeCase kCases[] = {
    {"link differing in case only", "#modedef day cat\n", "Standard", "day", Stop::Link,
     "bad mode source link : 30\n", 0, {}},
    {"link that only begins with standard", "#modedef day cat\n", "standardx", "day", Stop::Link,
     "bad mode source link : 30\n", 0, {}},
    {"no mode source file", nullptr, "standard", "day", Stop::Count,
     "mode source bad stream : 11\n", 0, {}},
    {"name not after any #modedef", "day cat\n#modedef other cat align\n", "standard", "day",
     Stop::Count, "incomplete or none found : 31\n", 0, {}},
    {"name only a beginning of the defined one", "#modedef days cat align\n", "standard", "day",
     Stop::Count, "incomplete or none found : 31\n", 0, {}},
    {"name longer than the defined one", "#modedef day cat align\n", "standard", "days",
     Stop::Count, "incomplete or none found : 31\n", 0, {}},
    {"name differing in case only", "#modedef Day cat align\n", "standard", "day", Stop::Count,
     "incomplete or none found : 31\n", 0, {}},
    {"empty mode source", "", "standard", "day", Stop::Count,
     "incomplete or none found : 31\n", 0, {}},
    {"definition without kinds, then #modedef", "#modedef day #modedef other cat\n", "standard",
     "day", Stop::Count, "incomplete or none found : 31\n", 0, {}},
    {"definition without kinds at the end", "#modedef other cat\n#modedef day\n", "standard",
     "day", Stop::Count, "incomplete or none found : 31\n", 0, {}},
    {"named definition last, no line end", "#modedef other align\n#modedef day cat align cat",
     "standard", "day", Stop::None, "", 3, {Category, Alignment, Category}},
    {"example on one line", "#modedef daily cat align cat\n", "standard", "daily", Stop::None,
     "", 3, {Category, Alignment, Category}},
    {"example one word per line", "#modedef\ndaily\ncat\nalign\ncat\n", "standard", "daily",
     Stop::None, "", 3, {Category, Alignment, Category}},
    {"capitalised kind word after cat", "#modedef day cat Align\n", "standard", "day",
     Stop::Read, "invalid data grouping tag : 22\n", 2, {Category, Category}},
    {"capitalised kind word after align", "#modedef day align Cat cat\n", "standard", "day",
     Stop::Read, "invalid data grouping tag : 22\n", 3, {Alignment, Category, Category}},
    {"name in two definitions in direct succession",
     "#modedef x cat align #modedef x cat #modedef", "standard", "x", Stop::Read,
     "invalid data grouping tag : 22\n", 2, {Category, Alignment}},
    {"name in two definitions apart, the later longer",
     "#modedef x cat #modedef y align #modedef x align cat\n", "standard", "x", Stop::Read,
     "invalid data grouping tag : 22\n", 2, {Category, Category}},
    {"name in two definitions apart, the earlier as long",
     "#modedef x cat cat #modedef y align #modedef x align cat\n", "standard", "x", Stop::None,
     "", 2, {Alignment, Category}},
    {"name used as a kind word of another definition",
     "#modedef day align\n#modedef other day cat cat\n", "standard", "day", Stop::None, "", 1,
     {Alignment}},
    // The count pass does not examine the second definition; the read pass
    // does, and the file ends after one of its kind words.
    {"file ends inside a definition in the read pass", "#modedef x cat cat #modedef x align",
     "standard", "x", Stop::None, "", 2, {Alignment, Category}},
};

TEST(ModeSource, GivesTheKindsOrTheReportLine) {
  for (const ModeCase& c : kCases) {
    SCOPED_TRACE(c.label);
    jtqTempWorkingDir cwd;
    if (c.source != nullptr) cwd.write("standard.jtq", c.source);

    jtqMode mode;
    mode.linkName = c.link;
    mode.modeName = c.name;
    jtqCapturedConsole console;

    Stop failed = Stop::None;
    if (mode.checkSourceLink() != 0) {
      failed = Stop::Link;
    } else if (mode.countKinds() != 0) {
      failed = Stop::Count;
    } else {
      EXPECT_FALSE(mode.input.isOpen());
      mode.kinds.assign(static_cast<std::size_t>(mode.kindCount), Category);
      if (mode.readKinds() != 0) failed = Stop::Read;
    }

    EXPECT_EQ(static_cast<int>(failed), static_cast<int>(c.stop));
    EXPECT_EQ(console.output(), c.output);
    EXPECT_EQ(mode.kindCount, c.kindCount);
    EXPECT_EQ(mode.kinds, c.kinds);
    EXPECT_EQ(mode.status.raised, c.stop == Stop::None ? 0 : 1);
    EXPECT_STREQ(mode.status.message, "unspecified error");
    EXPECT_EQ(mode.status.code, 0);
    EXPECT_EQ(mode.sourceFile, c.stop == Stop::Link ? nullptr : kModeSourceFile);
    EXPECT_FALSE(mode.input.isOpen());
  }
}

// The same passes over the same texts held in memory, as the language
// server gives them, with a list for the report lines: the same kinds and
// the same lines, in the list and not on the console.
TEST(ModeSource, GivesTheSameFromATextInMemoryToItsSink) {
  for (const ModeCase& c : kCases) {
    if (c.source == nullptr) continue;
    SCOPED_TRACE(c.label);
    jtqReportList reports;
    jtqMode mode;
    mode.linkName = c.link;
    mode.modeName = c.name;
    mode.reports = &reports;
    jtqCapturedConsole console;

    Stop failed = Stop::None;
    if (mode.checkSourceLink() != 0) {
      failed = Stop::Link;
    } else {
      mode.source = jtqTextSource::memory(c.source);
      if (mode.countKinds() != 0) {
        failed = Stop::Count;
      } else {
        mode.kinds.assign(static_cast<std::size_t>(mode.kindCount), Category);
        if (mode.readKinds() != 0) failed = Stop::Read;
      }
    }

    std::string lines;
    for (const jtqException& error : reports.lines) {
      lines += std::string(error.message) + " : " + std::to_string(error.code) + "\n";
    }
    EXPECT_EQ(static_cast<int>(failed), static_cast<int>(c.stop));
    EXPECT_EQ(lines, c.output);
    EXPECT_EQ(console.output(), "");
    EXPECT_EQ(mode.kindCount, c.kindCount);
    EXPECT_EQ(mode.kinds, c.kinds);
    EXPECT_FALSE(mode.input.isOpen());
  }
}

// A mode source that changes between the two passes is another file: the
// read pass reports it as one that cannot be opened, and the kinds keep
// the value that the caller gave them.
TEST(ModeSourceChange, ReadPassOfAChangedFileReportsBadStream) {
  struct Case {
    const char* what;
    const char* counted;  // the mode source at the count pass
    const char* read;     // at the read pass; null: removed
    std::vector<std::int32_t> kinds;
  } cases[] = {
      {"shrunk", "#modedef day cat cat align\n", "#modedef day align",
       {Category, Category, Category}},
      {"removed", "#modedef day align cat\n", nullptr, {Category, Category}},
  };
  for (const Case& c : cases) {
    jtqTempWorkingDir cwd;
    cwd.write("standard.jtq", c.counted);
    jtqMode mode;
    mode.linkName = "standard";
    mode.modeName = "day";
    jtqCapturedConsole console;
    ASSERT_EQ(mode.checkSourceLink(), 0) << c.what;
    ASSERT_EQ(mode.countKinds(), 0) << c.what;
    ASSERT_EQ(static_cast<std::size_t>(mode.kindCount), c.kinds.size()) << c.what;
    mode.kinds.assign(c.kinds.size(), Category);

    if (c.read != nullptr) {
      cwd.write("standard.jtq", c.read);
    } else {
      fs::remove("standard.jtq");
    }
    EXPECT_EQ(mode.readKinds(), -1) << c.what;
    EXPECT_EQ(mode.kinds, c.kinds) << c.what;
    EXPECT_EQ(mode.status.raised, 1) << c.what;
    EXPECT_EQ(console.output(), "mode source bad stream : 11\n") << c.what;
    EXPECT_FALSE(mode.input.isOpen()) << c.what;
  }
}

// A mode source that opens but cannot be read is a bad stream in either
// pass, the count left as a failed open leaves it.
TEST(ModeSourceReadError, IsABadStreamInEitherPass) {
  const char* const unreadable = unreadableFile();
  if (unreadable == nullptr) GTEST_SKIP() << "no file here that opens and cannot be read";
  for (bool countPass : {true, false}) {
    SCOPED_TRACE(countPass ? "count pass" : "read pass");
    jtqMode mode;
    mode.modeName = "day";
    mode.source = jtqTextSource::file(unreadable);
    if (!countPass) {
      mode.kindCount = 2;
      mode.kinds.assign(2, Category);
    }
    jtqCapturedConsole console;
    EXPECT_EQ(countPass ? mode.countKinds() : mode.readKinds(), -1);
    EXPECT_EQ(console.output(), "mode source bad stream : 11\n");
    EXPECT_EQ(mode.status.raised, 1);
    EXPECT_EQ(mode.kindCount, countPass ? 0 : 2);
    const std::vector<std::int32_t> kinds =
        countPass ? std::vector<std::int32_t>{} : std::vector<std::int32_t>{Category, Category};
    EXPECT_EQ(mode.kinds, kinds);
    EXPECT_FALSE(mode.input.isOpen());
  }
}

}  // namespace
