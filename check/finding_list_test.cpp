/*
 * Builds lists that mix findings kept whole with compact ones, reads them back through the list's
 * different readers, and compares each, rendered as one line of text, with a fixed expected line.
 * sampleList() gives most tests their start: wholes at 0 and 2, compact ones at 1 and 3, so that
 * both kinds are read in turn. The tests then prepend, rename, replace or place findings, and
 * check that the texts read are the same whichever way a finding is kept. Each test makes its own
 * list, and the list gets its words before any compact finding is pushed.
 */
#include "check/finding_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "check/compact_texts.h"

namespace {

// A finding as one line: its place, code and message, then each note and
// each edit of its fix.
std::string line(const jtqCheckFinding& f) {
  // A place becomes file:line:column+length, so {"s.jtq", 1, 2, 3} reads "s.jtq:1:2+3".
  const auto at = [](const jtqSourcePlace& p) {
    return p.file + ":" + std::to_string(p.line) + ":" + std::to_string(p.column) + "+" +
           std::to_string(p.length);
  };
  // The severity has no part in the line, so a test that cares about it must compare it apart.
  std::string text = at(f.place) + " [" + f.code + "] " + f.message;
  for (const jtqCheckNote& note : f.notes) text += " | note " + at(note.place) + " " + note.text;
  // The quotes make an edit that inserts a lone blank visible in a failure.
  for (const jtqFixEdit& edit : f.fix) text += " | fix " + at(edit.place) + " '" + edit.text + "'";
  return text;
}

// Two entries of one minute, as a load's words.
std::shared_ptr<const std::vector<std::string>> entryWords() {
  // Compact findings name these words by index from 0: 2 is "Walk" and 6 is "Run". Changing their
  // order changes the expected texts below.
  return std::make_shared<const std::vector<std::string>>(
      std::vector<std::string>{"#cat", "08:01", "Walk", "#cend", "#cat", "08:01", "Run", "#cend"});
}

// A list of a whole finding with a note and a fix, a compact hidden entry,
// a whole finding with neither, and the hidden entry again.
jtqFindingList sampleList() {
  jtqFindingList list;
  // A compact finding holds only indexes, so without these words there would be nothing to make
  // its texts from.
  list.keepWords(entryWords(), "s.jtq");
  jtqCheckFinding glued;
  glued.code = "glued-keyword";
  glued.place = {"s.jtq", 1, 2, 3};
  glued.message = "glued \"Run\"";
  glued.notes.push_back({{"s.jtq", 2, 1, 1}, "noticed at \"Run\""});
  // With length 0 nothing is replaced: the blank goes in at column 4.
  glued.fix.push_back({{"s.jtq", 1, 4, 0}, " "});
  list.push_back(glued);
  list.pushCompact(jtqFindingId::HiddenEntry, {2, 6, 8, 1}, {3, 14, 4}, {4, 14, 3});
  jtqCheckFinding bare;
  bare.severity = jtqSeverity::Warning;
  bare.code = "ignored-words";
  bare.place = {"s.jtq", 5, 1, 0};
  bare.message = "ignored";
  list.push_back(bare);
  list.pushCompact(jtqFindingId::HiddenEntry, {2, 6, 8, 1}, {3, 14, 4}, {4, 14, 3});
  return list;
}

const std::string kGlued =
    "s.jtq:1:2+3 [glued-keyword] glued \"Run\" | note s.jtq:2:1+1 noticed at \"Run\" | fix "
    "s.jtq:1:4+0 ' '";
// The message is the HiddenEntry text of the finding table with its three places filled, and the
// note is that of NoteShownAfter.
const std::string kHidden =
    "s.jtq:3:14+4 [hidden-entry] the entry \"08:01 Walk\" is never seen: at 08:01, the entry "
    "\"08:01 Run\" is shown after it in the same minute | note s.jtq:4:14+3 the entry \"Run\" "
    "shown after it";
const std::string kBare = "s.jtq:5:1+0 [ignored-words] ignored";

TEST(FindingListTest, EachFindingReadsWholeAndOwnsNothingOfTheOneReadBefore) {
  const jtqFindingList list = sampleList();
  const std::vector<std::string> expected{kGlued, kHidden, kBare, kHidden};
  // Read afresh, by iteration, and each over the finding read before it.
  std::vector<std::string> fresh;
  std::vector<std::string> iterated;
  std::vector<std::string> over;
  // One finding takes all four reads. The first leaves it a note and a fix, the second has a note
  // but no fix, the third has neither, so anything not cleared between reads would show up in the
  // later lines.
  jtqCheckFinding reused;
  for (std::size_t i = 0; i < list.size(); ++i) {
    fresh.push_back(line(list[i]));
    list.get(i, reused);
    over.push_back(line(reused));
  }
  for (const jtqCheckFinding& f : list) iterated.push_back(line(f));
  EXPECT_EQ(fresh, expected);
  EXPECT_EQ(iterated, expected);
  EXPECT_EQ(over, expected);
  EXPECT_EQ(list[1].severity, jtqSeverity::Warning);
}

TEST(FindingListTest, FindingsAddedInFrontComeFirstInTheirOrder) {
  jtqFindingList list = sampleList();
  jtqCheckFinding first;
  first.code = "byte-order-mark";
  first.message = "first";
  jtqCheckFinding second = first;
  second.message = "second";
  // A group put in front keeps its own order, and the single finding prepended next goes before
  // the group: zero, first, second, then the four of the sample, 7 in all.
  list.prepend({first, second});
  list.prepend(
      jtqCheckFinding{jtqSeverity::Warning, "no-comments", {"s.jtq", 1, 1, 0}, "zero", {}, {}});
  ASSERT_EQ(list.size(), 7u);
  EXPECT_EQ(list[0].message, "zero");
  EXPECT_EQ(list[1].message, "first");
  EXPECT_EQ(list[2].message, "second");
  EXPECT_EQ(line(list[3]), kGlued);
  EXPECT_EQ(line(list[4]), kHidden);
  list.clear();
  EXPECT_TRUE(list.empty());
}

TEST(FindingListTest, ACompactFindingIsGivenAsItsRecordUntilItsTextsAreReplaced) {
  // The words are returned by reference, so a list that was never given words still needs an empty
  // vector to refer to.
  EXPECT_TRUE(jtqFindingList().compactWords().empty());
  jtqFindingList list = sampleList();
  const auto place = [](const jtqPlaceInFile& p) {
    return std::to_string(p.line) + ":" + std::to_string(p.column) + "+" + std::to_string(p.length);
  };
  jtqCompactFinding compact;
  EXPECT_FALSE(list.getCompact(0, compact));
  EXPECT_FALSE(list.getCompact(2, compact));
  for (const std::size_t i : {1u, 3u}) {
    ASSERT_TRUE(list.getCompact(i, compact)) << i;
    EXPECT_EQ(compact.id, jtqFindingId::HiddenEntry);
    EXPECT_EQ(compact.words.word, 2);
    EXPECT_EQ(compact.words.other, 6);
    EXPECT_EQ(compact.words.hour, 8);
    EXPECT_EQ(compact.words.minute, 1);
    EXPECT_EQ(place(compact.place), "3:14+4");
    EXPECT_EQ(place(compact.notePlace), "4:14+3");
  }
  EXPECT_EQ(list.compactFile(), "s.jtq");
  // `compact` still holds the record read last in the loop, the one at 3.
  EXPECT_EQ(list.compactWords()[static_cast<std::size_t>(compact.words.word)], "Walk");
  // A new name is the file's; a replacement is made in the texts as they
  // are read, so that only reading gives them.
  list.renameFile("s.jtq", "t.jtq");
  // A record holds no file name, so renaming leaves it compact and only the list's one script name
  // changes.
  EXPECT_TRUE(list.getCompact(1, compact));
  EXPECT_EQ(list.compactFile(), "t.jtq");
  list.replaceInTexts("\"Run\"", "\"Jog\"");
  EXPECT_FALSE(list.getCompact(1, compact));
}

TEST(FindingListTest, ReplacementsAndNewNamesReachEveryTextAndPlace) {
  jtqFindingList list = sampleList();
  list.replaceInTexts("\"Run\"", "\"Jog\"");
  list.renameFile("s.jtq", "t.jtq");
  // Makes the same changes to an expected line. Each search starts over from the front and still
  // ends, since the new text never contains the old. "08:01 Run" stays as it is, because the
  // replaced text has a quote directly before Run.
  const auto renamed = [](std::string text) {
    for (std::size_t at = text.find("s.jtq"); at != std::string::npos; at = text.find("s.jtq")) {
      text.replace(at, 5, "t.jtq");
    }
    for (std::size_t at = text.find("\"Run\""); at != std::string::npos;
         at = text.find("\"Run\"")) {
      text.replace(at, 5, "\"Jog\"");
    }
    return text;
  };
  EXPECT_EQ(line(list[0]), renamed(kGlued));
  EXPECT_EQ(line(list[1]), renamed(kHidden));
  EXPECT_EQ(line(list[2]), renamed(kBare));
}

}  // namespace

namespace {

// A compact finding's numbers are kept in 32 bits; one whose place needs
// more reads the same, every number whole.
TEST(FindingListTest, CompactFindingsBeyond32BitPlacesReadTheSame) {
  // The smallest number that needs more than 32 bits; big - 1 is the largest that fits.
  constexpr std::int64_t big = std::int64_t{1} << 32;
  struct Case {
    const char* what;
    jtqPlaceInFile place;
    jtqPlaceInFile note;
  };
  // After the first case, exactly one number is too large in each. Cut to 32 bits, big + 3 would
  // read as 3, so a lost high part shows in the line.
  const std::vector<Case> cases = {
      {"within 32 bits", {big - 1, 14, 4}, {4, big - 1, 3}},
      {"a line", {big + 3, 14, 4}, {4, 14, 3}},
      {"a column", {3, big + 14, 4}, {4, 14, 3}},
      {"a length", {3, 14, big + 4}, {4, 14, 3}},
      {"the note's line", {3, 14, 4}, {big + 4, 14, 3}},
      {"the note's column", {3, 14, 4}, {4, big + 14, 3}},
  };
  const auto at = [](const jtqPlaceInFile& p) {
    return "s.jtq:" + std::to_string(p.line) + ":" + std::to_string(p.column) + "+" +
           std::to_string(p.length);
  };
  for (const Case& c : cases) {
    jtqFindingList list;
    list.keepWords(entryWords(), "s.jtq");
    list.pushCompact(jtqFindingId::HiddenEntry, {2, 6, 8, 1}, c.place, c.note);
    const std::string expected =
        at(c.place) +
        " [hidden-entry] the entry \"08:01 Walk\" is never seen: at 08:01, the entry \"08:01 "
        "Run\" is shown after it in the same minute | note " +
        at(c.note) + " the entry \"Run\" shown after it";
    ASSERT_EQ(list.size(), 1u) << c.what;
    EXPECT_EQ(line(list[0]), expected) << c.what;
    EXPECT_EQ(list[0].severity, jtqSeverity::Warning) << c.what;
    // Added at no place and placed afterwards, its place or its note's
    // first, among other findings: the same finding.
    for (const bool noteFirst : {false, true}) {
      jtqFindingList placed;
      placed.keepWords(entryWords(), "s.jtq");
      // Whole findings on both sides show that the one at 1 keeps its position when placing it
      // makes it whole.
      placed.push_back(jtqCheckFinding{});
      placed.pushCompact(jtqFindingId::HiddenEntry, {2, 6, 8, 1}, {}, {});
      placed.push_back(jtqCheckFinding{});
      placed.placeCompact(1, noteFirst, noteFirst ? c.note : c.place);
      // Where the first call was given the large number, the finding is whole by now, and this
      // call must set the other place in it there.
      placed.placeCompact(1, !noteFirst, noteFirst ? c.place : c.note);
      ASSERT_EQ(placed.size(), 3u) << c.what;
      EXPECT_EQ(line(placed[1]), expected) << c.what << (noteFirst ? ", its note first" : "");
    }
  }
}

// Room kept for a whole finding, given it later: the list reads it there.
TEST(FindingListTest, AWholeFindingGivenLaterReadsWhereItsRoomWasKept) {
  jtqFindingList list = sampleList();
  jtqCheckFinding later;
  later.code = "ignored-words";
  later.place = {"s.jtq", 5, 1, 0};
  later.message = "ignored";
  list.push_back(jtqCheckFinding{});
  list.pushCompact(jtqFindingId::HiddenEntry, {2, 6, 8, 1}, {3, 14, 4}, {4, 14, 3});
  // The index counts all findings of the list, not just the whole ones: 4 is the third whole
  // finding.
  list.replaceWhole(4, later);
  // The finding at 0 had a note and a fix; the replacement leaves neither behind.
  list.replaceWhole(0, later);
  std::vector<std::string> lines;
  for (const jtqCheckFinding& f : list) lines.push_back(line(f));
  EXPECT_EQ(lines, (std::vector<std::string>{kBare, kHidden, kBare, kHidden, kBare, kHidden}));
}

// A record keeps a compact finding's clock time in fewer bits; a time
// beyond them reads the same, its texts made from the time as it was.
TEST(FindingListTest, CompactFindingsOfClockTimesBeyondARecordReadTheSame) {
  // The bounds are those of 16 and 8 bits. Cut to fit, an hour of 65536 or a minute of 256 would
  // read as 0.
  const struct Case {
    const char* what;
    jtqFindingWords words;
    bool compact;
  } cases[] = {
      {"the most a record holds", {2, 6, 65535, 255}, true},
      {"an hour past it", {2, 6, 65536, 1}, false},
      {"a minute past it", {2, 6, 8, 256}, false},
      {"an hour below 0", {2, 6, -1, 1}, false},
      {"a minute below 0", {2, 6, 8, -1}, false},
  };
  for (const Case& c : cases) {
    jtqFindingList list;
    list.keepWords(entryWords(), "s.jtq");
    list.pushCompact(jtqFindingId::HiddenEntry, c.words, {3, 14, 4}, {4, 14, 3});
    std::string message;
    std::string note;
    // The expected texts are made directly from the full numbers, so the list's are compared with
    // texts that never went through a record.
    ASSERT_TRUE(makeCompactTexts(jtqFindingId::HiddenEntry, c.words, *entryWords(), message, note));
    ASSERT_EQ(list.size(), 1u) << c.what;
    EXPECT_EQ(line(list[0]),
              "s.jtq:3:14+4 [hidden-entry] " + message + " | note s.jtq:4:14+3 " + note)
        << c.what;
    jtqCompactFinding record;
    EXPECT_EQ(list.getCompact(0, record), c.compact) << c.what;
    if (c.compact) {
      EXPECT_EQ(record.words.hour, c.words.hour) << c.what;
      EXPECT_EQ(record.words.minute, c.words.minute) << c.what;
    }
  }
}

}  // namespace
