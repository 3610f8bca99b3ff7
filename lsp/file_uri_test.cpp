/*
 * Pins how "file:" URIs and paths turn into each other: pairs that must convert exactly both ways,
 * spellings that are only read, URIs built beside another, and URIs that must give an empty path.
 */
#include "lsp/file_uri.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct UriCase {
  const char* uri;
  const char* path;
};

TEST(FileUri, GoesBothWays) {
  // Each pair must match byte for byte in both directions, so escapes are written with upper-case
  // hex digits, and a percent sign in a name comes back as %25.
  const std::vector<UriCase> cases = {
      {"file:///home/a/day.jtq", "/home/a/day.jtq"},
      {"file:///home/a%20b/d%C3%A0y.jtq", "/home/a b/d\xC3\xA0y.jtq"},
      {"file:///C:/Users/a/day.jtq", "C:/Users/a/day.jtq"},
      {"file:///x/%23mode%25.jtq", "/x/#mode%.jtq"},
  };
  for (const UriCase& c : cases) {
    EXPECT_EQ(pathOfFileUri(c.uri), c.path) << c.uri;
    EXPECT_EQ(fileUriOfPath(c.path), c.uri) << c.path;
  }
}

TEST(FileUri, ReadsWhatEditorsWrite) {
  EXPECT_EQ(pathOfFileUri("file://localhost/x/a.jtq"), "/x/a.jtq");
  // Read one way only: fileUriOfPath leaves a drive letter's colon unescaped, so it would not give
  // this spelling back.
  EXPECT_EQ(pathOfFileUri("file:///c%3A/x/a.jtq"), "c:/x/a.jtq");
  EXPECT_EQ(pathOfFileUri("FILE:///x/a.jtq"), "/x/a.jtq");
  // A query or a fragment is no part of the path.
  EXPECT_EQ(pathOfFileUri("file:///x/a.jtq?v=2"), "/x/a.jtq");
  EXPECT_EQ(pathOfFileUri("file:///x/a.jtq#L3"), "/x/a.jtq");
  EXPECT_EQ(fileUriOfPath("C:\\x\\a.jtq"), "file:///C:/x/a.jtq");
}

TEST(FileUri, BesideAFileKeepsTheClientsSpelling) {
  EXPECT_EQ(fileUriBeside("file:///c%3A/Users/a%20b/day.jtq", "standard.jtq"),
            "file:///c%3A/Users/a%20b/standard.jtq");
  // The query and the fragment belong to the old document and are not carried over to the new URI.
  EXPECT_EQ(fileUriBeside("file:///C:/x/day.jtq?q#f", "standard.jtq"), "file:///C:/x/standard.jtq");
  EXPECT_EQ(fileUriBeside("file:///home/a/day.jtq", "a b.jtq"), "file:///home/a/a%20b.jtq");
}

TEST(FileUri, NamesNoFileForOtherUris) {
  // Another scheme, a remote host, a cut-off or non-hex escape, no path at all, then control
  // bytes, which are refused both escaped and raw.
  for (const char* uri : {"untitled:Untitled-1", "file://server/share/a.jtq", "file:///x/%4",
                          "file:///x/%zz", "file:", "http://x/a.jtq", "file:///x/a.jtq%00.txt",
                          "file:///x/%1B]0;x%07.jtq", "file:///x/%7F.jtq", "file:///x/%1f",
                          "file:///x/a\x01.jtq", "file:///x/a\x7f.jtq"}) {
    EXPECT_EQ(pathOfFileUri(uri), "") << uri;
  }
}

}  // namespace
