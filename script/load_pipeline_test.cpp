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

}  // namespace
