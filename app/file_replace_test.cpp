/*
 * Runs replaceFile on real files in a temporary folder and checks what is left on the disk as well
 * as the outcome it returns. Each test uses a folder of its own, so counting the entries there
 * shows whether the new file written beside the target was left behind.
 */
#include "app/file_replace.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary, so that "\r\n" is compared byte for byte on each platform. A file that cannot
// be opened reads as empty.
std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Counts the folder's direct entries, files and links alike; "." and ".." are not among them.
std::size_t entries(const fs::path& folder) {
  std::size_t count = 0;
  for (auto it = fs::directory_iterator(folder); it != fs::directory_iterator(); ++it) ++count;
  return count;
}

TEST(FileReplaceTest, TheNewTextTakesTheOldFilesPlaceAndPermissions) {
  jtqTempDir dir;
  const std::string file = dir.write("s.jtq", "old\r\n");
  // As the platform keeps them: Windows keeps only whether it is read-only.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  const fs::perms before = fs::status(file).permissions();
  const jtqReplaceResult result = replaceFile(file, "old\r\n", "new\r\n");
  EXPECT_EQ(result.outcome, jtqReplaceOutcome::Replaced) << result.reason;
  EXPECT_EQ(contents(file), "new\r\n");
  EXPECT_EQ(fs::status(file).permissions(), before);
  // One entry means that the temporary file became the target by the rename and no second file
  // remains.
  EXPECT_EQ(entries(dir.path()), 1u);
}

// The two cases stop at different steps. The read-only file is turned away before a new file is
// made; the changed one is noticed only after the new file is written, which must then be removed
// again.
TEST(FileReplaceTest, AFileThatCannotBeReplacedStaysAsItWas) {
  struct Case {
    const char* what;
    std::string expected;  // what the file held when it was read
    bool readOnly;
    jtqReplaceOutcome outcome;
  } cases[] = {
      {"changed after it was read", "older\n", false, jtqReplaceOutcome::Changed},
      {"read-only", "old\n", true, jtqReplaceOutcome::ReadOnly},
  };
  for (const Case& c : cases) {
    jtqTempDir dir;
    const std::string file = dir.write("s.jtq", "old\n");
    if (c.readOnly) fs::permissions(file, fs::perms::owner_read);
    EXPECT_EQ(replaceFile(file, c.expected, "new\n").outcome, c.outcome) << c.what;
    EXPECT_EQ(contents(file), "old\n") << c.what;
    EXPECT_EQ(entries(dir.path()), 1u) << c.what;
    // Makes the file writable again before the folder goes away, since Windows can refuse to
    // delete a read-only file.
    fs::permissions(file, fs::perms::owner_all);
  }
}

// Tries a missing path directly and through a link that leads to it. The link cannot be resolved,
// which leaves an empty path, so both end at the test of writability with the system's reason.
TEST(FileReplaceTest, AFileThatIsNotThereIsNotMade) {
  for (const bool throughALink : {false, true}) {
    jtqTempDir dir;
    std::string path = dir.pathOf("gone.jtq");
    if (throughALink) {
      std::error_code error;
      fs::create_symlink("gone.jtq", dir.pathOf("link.jtq"), error);
      if (error) continue;  // no symbolic links here
      path = dir.pathOf("link.jtq");
    }
    const jtqReplaceResult result = replaceFile(path, "", "new\n");
    EXPECT_EQ(result.outcome, jtqReplaceOutcome::Failed) << throughALink;
    EXPECT_NE(result.reason, "") << throughALink;
    EXPECT_FALSE(fs::exists(dir.pathOf("gone.jtq"))) << throughALink;
    // The link itself is an entry though its target is missing, hence 1 with it and 0 without.
    EXPECT_EQ(entries(dir.path()), throughALink ? 1u : 0u) << throughALink;
  }
}

TEST(FileReplaceTest, ThroughALinkTheFileItNames) {
  jtqTempDir dir;
  const std::string file = dir.write("s.jtq", "old\n");
  const std::string link = dir.pathOf("link.jtq");
  std::error_code error;
  // The target is relative, so it is looked up from the link's own folder, whatever the working
  // directory is.
  fs::create_symlink("s.jtq", link, error);
  if (error) GTEST_SKIP() << "no symbolic links here";
  EXPECT_EQ(replaceFile(link, "old\n", "new\n").outcome, jtqReplaceOutcome::Replaced);
  // Renaming over the unresolved path would put a plain file in the link's place; the link must
  // survive and the file behind it must change.
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(contents(file), "new\n");
}

}  // namespace
