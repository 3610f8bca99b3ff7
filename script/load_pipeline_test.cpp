#include "script/load_pipeline.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "mode/mode.h"
#include "script/script.h"
#include "tests/support/captured_console.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// A mode source that shrinks between the pipeline's two passes over it:
// "standard.jtq" is a named pipe, and the thread that feeds it puts the
// shorter file in its place once the count pass has it open, before it
// writes the count pass's text. The read pass then opens the shorter file
// and ends inside the definition, so the kinds it never reaches keep the
// value that the pipeline gave the whole array.
TEST(LoadPipeline, KindsThatAShrinkingModeSourceLeavesUnreadStayCategories) {
  jtqTempWorkingDir cwd;
  if (std::system("mkfifo standard.jtq") != 0 ||
      fs::status("standard.jtq").type() != fs::file_type::fifo) {
    GTEST_SKIP() << "no named pipes on this system";
  }
  std::thread feeder([&cwd] {
    std::ofstream pipe("standard.jtq", std::ios::binary);  // waits for the count pass
    cwd.write("shorter.jtq", "#modedef day align\n");
    fs::rename(cwd.pathOf("shorter.jtq"), cwd.pathOf("standard.jtq"));
    pipe << "#modedef day align cat\n";
  });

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
    EXPECT_EQ(console.output(), "");
  }
  // A pipeline that stopped before the count pass never opened the pipe:
  // read it here, so that the feeder can finish.
  if (fs::status("standard.jtq").type() == fs::file_type::fifo) {
    std::ifstream pipe("standard.jtq", std::ios::binary);
    std::string ignored(std::istreambuf_iterator<char>(pipe), {});
  }
  feeder.join();

  EXPECT_TRUE(loaded);
  EXPECT_EQ(mode.kindCount, 2);
  EXPECT_EQ(mode.kinds, (std::vector<std::int32_t>{Alignment, Category}));
  EXPECT_EQ(script.alignmentCount, 1);
  EXPECT_EQ(script.categoryCount, 1);
  EXPECT_EQ(script.cursor, script.tokenCount);
  releaseLoad(script, mode);
}

}  // namespace
