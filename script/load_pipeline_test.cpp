#include "script/load_pipeline.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "errors/error_table.h"
#include "mode/mode.h"
#include "script/script.h"
#include "tests/support/captured_console.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A mode source that is a named pipe is refused at its count pass, at
// once: nothing waits for a writer, and no pass reads words without end.
TEST(LoadPipeline, AModeSourceThatIsANamedPipeIsABadStream) {
  jtqTempWorkingDir cwd;
  if (std::system("mkfifo standard.jtq") != 0 ||
      fs::status("standard.jtq").type() != fs::file_type::fifo) {
    GTEST_SKIP() << "no named pipes on this system";
  }
  jtqScript script;
  jtqMode mode;
  script.tokens = {"#mode", "standard", "day", "#align", "plan", "#aend", "#cat", "a", "#cend"};
  script.tokenCount = static_cast<std::int32_t>(script.tokens.size());
  bool loaded = true;
  {
    jtqCapturedConsole console;
    try {
      runLoadPipeline(script, mode);
    } catch (const jtqException&) {
      loaded = false;
    }
    EXPECT_EQ(console.output(), "mode source bad stream : 11\n");
  }
  EXPECT_FALSE(loaded);
  EXPECT_EQ(mode.kindCount, 0);
  EXPECT_FALSE(mode.input.isOpen());
  releaseLoad(script, mode);
}

// What a load left behind, to hold the loads that throw and those that
// give their outcome to each other.
struct jtqLoadTrace {
  bool loaded;
  std::string reported;
  bool scriptRaised;
  bool modeRaised;
  std::int32_t tokenCount;
  std::int32_t cursor;
  std::int32_t categoryCount;
  std::int32_t alignmentCount;
  bool readToEnd;
  std::int32_t failedCategory;  // the first category of an alignment whose status is raised
};

bool operator==(const jtqLoadTrace& a, const jtqLoadTrace& b) {
  return a.loaded == b.loaded && a.reported == b.reported && a.scriptRaised == b.scriptRaised &&
         a.modeRaised == b.modeRaised && a.tokenCount == b.tokenCount && a.cursor == b.cursor &&
         a.categoryCount == b.categoryCount && a.alignmentCount == b.alignmentCount &&
         a.readToEnd == b.readToEnd && a.failedCategory == b.failedCategory;
}

std::ostream& operator<<(std::ostream& out, const jtqLoadTrace& t) {
  return out << "{loaded " << t.loaded << ", reported \"" << t.reported << "\", raised "
             << t.scriptRaised << "/" << t.modeRaised << ", words " << t.tokenCount
             << ", cursor " << t.cursor << ", records " << t.categoryCount << "/"
             << t.alignmentCount << ", readToEnd " << t.readToEnd << ", failed category "
             << t.failedCategory << "}";
}

// Loads "s.jtq" of the working directory under "standard.jtq", the run's
// way (loadScript, which throws) or the check's (tryLoadScript).
jtqLoadTrace traceLoad(bool outcome) {
  jtqScript script;
  jtqMode mode;
  script.source = jtqTextSource::file("s.jtq");
  jtqLoadTrace trace{};
  {
    jtqCapturedConsole console;
    if (outcome) {
      trace.loaded = tryLoadScript(script, mode, jtqTextSource::file("standard.jtq"));
    } else {
      trace.loaded = true;
      try {
        loadScript(script, mode);
      } catch (const jtqException& error) {
        EXPECT_EQ(error.code, errMainRoutine.code);
        trace.loaded = false;
      }
    }
    trace.reported = console.output();
  }
  trace.scriptRaised = script.status.raised != 0;
  trace.modeRaised = mode.status.raised != 0;
  trace.tokenCount = script.tokenCount;
  trace.cursor = script.cursor;
  trace.categoryCount = script.categoryCount;
  trace.alignmentCount = script.alignmentCount;
  trace.readToEnd = script.readToEnd;
  trace.failedCategory = -1;
  for (const jtqAlignment& alignment : script.alignments) {
    for (std::size_t u = 0; u < alignment.categories.size(); ++u) {
      if (alignment.categories[u].status.raised && trace.failedCategory < 0) {
        trace.failedCategory = static_cast<std::int32_t>(u);
      }
    }
  }
  releaseLoad(script, mode);
  return trace;
}

// The check's loads give the outcome that the run's throw says, with the
// same reports, statuses and records: for a script that loads and for one
// refused at each stage and by each failure of the grouping build, whose
// reports say which.
TEST(LoadPipeline, AnOutcomeIsWhatTheThrowingLoadSays) {
  const char* const kPoor = "poor adherence to mode possible : 80\n";
  // The case, the script's text ("": no file), its reports ("": it loads).
  const std::string cases[][3] = {
      {"valid", "#mode standard day #cat 00:00 a #cend #align plan #cat 08:00 b #cend #aend", ""},
      {"no script file", "", "bad stream : 10\n"},
      {"a header cut short", "#mode standard",
       "current object is too high : 21\nbad mode source link : 30\n"},
      {"a link to another file", "#mode other day #cat 00:00 a #cend #align p #aend",
       "bad mode source link : 30\n"},
      {"a mode not defined", "#mode standard night #cat 00:00 a #cend #align p #aend",
       "incomplete or none found : 31\n"},
      {"no words for the category", "#mode standard day",
       std::string("current object is too high : 21\n") + kPoor},
      {"a category that opens with another word", "#mode standard day x 00:00 a #cend",
       std::string("bad initial position : 50\n") + kPoor},
      {"a header category with no #cend", "#mode standard day #cat 00:00 a #align p #aend",
       std::string("no category termination : 53\n") + kPoor},
      {"no alignment after the category", "#mode standard day #cat 00:00 a #cend",
       std::string("current object is too high : 21\n") + kPoor},
      {"an alignment that opens with another word",
       "#mode standard day #cat 00:00 a #cend x plan #aend",
       std::string("bad initial position : 51\n") + kPoor},
      {"an alignment with no #aend", "#mode standard day #cat 00:00 a #cend #align p #cat b",
       std::string("no alignment termination : 54\n") + kPoor},
      {"an alignment's category with no #cend, read to the next one's",
       "#mode standard day #cat 00:00 a #cend #align p #cat 08:00 b #cat 09:00 c #cend #aend",
       std::string("bad initial position : 50\n") + kPoor},
      {"the last category of an alignment with no #cend",
       "#mode standard day #cat 00:00 a #cend #align p #cat 08:00 b #cend #cat 09:00 c #aend",
       std::string("no category termination : 53\n") + kPoor},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c[0]);
    jtqTempWorkingDir cwd;
    if (!c[1].empty()) std::ofstream("s.jtq") << c[1] << "\n";
    std::ofstream("standard.jtq") << "#modedef day cat align\n";
    const jtqLoadTrace thrown = traceLoad(false);
    const jtqLoadTrace given = traceLoad(true);
    EXPECT_EQ(thrown.reported, c[2]);
    EXPECT_EQ(thrown.loaded, c[2].empty()) << thrown;
    EXPECT_EQ(given, thrown);
  }
}

}  // namespace
