#include "check/finding_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

TEST(FindingTableTest, EachRowInTheOrderOfItsIdWithAUniqueCode) {
  std::set<std::string> codes;
  for (std::size_t i = 0; i < kFindingTableSize; ++i) {
    const jtqFindingRow& row = kFindingTable[i];
    EXPECT_EQ(static_cast<std::size_t>(row.id), i) << row.text;
    EXPECT_EQ(&findingRow(row.id), &row);
    EXPECT_NE(std::strlen(row.text), 0u);
    if (row.level == jtqFindingLevel::Note) {
      EXPECT_STREQ(row.code, "") << row.text;
      EXPECT_STREQ(row.summary, "") << row.text;
      continue;
    }
    const std::string code = row.code;
    EXPECT_TRUE(codes.insert(code).second) << code << " twice";
    EXPECT_EQ(code.find_first_not_of("abcdefghijklmnopqrstuvwxyz-"), std::string::npos) << code;
    EXPECT_NE(std::strlen(row.summary), 0u) << code;
    EXPECT_EQ(findingRowOfCode(code), &row);
  }
  EXPECT_GT(codes.size(), 10u);
}

TEST(FindingTableTest, CodesThatNoFindingHas) {
  for (const char* code : {"", "hidden", "HIDDEN-ENTRY", "hidden-entry,", " hidden-entry"}) {
    EXPECT_EQ(findingRowOfCode(code), nullptr) << code;
  }
  EXPECT_NE(findingRowOfCode("hidden-entry"), nullptr);
}

TEST(FindingTableTest, TheWordsOfAFindingGoInTheirPlaces) {
  struct Case {
    jtqFindingId id;
    std::initializer_list<std::string> words;
    const char* text;
  } cases[] = {
      {jtqFindingId::MisspelledKeyword, {"\"#cnd\"", "\"#cend\""},
       "\"#cnd\" is no keyword; \"#cend\" was surely meant"},
      {jtqFindingId::MisspelledKeyword, {"\"#cnd\""}, "\"#cnd\" is no keyword;  was surely meant"},
      {jtqFindingId::NoSuchFile, {"unused"}, "there is no such file"},
      {jtqFindingId::NoteShownAfter, {"$2"}, "the entry $2 shown after it"},
  };
  for (const Case& c : cases) EXPECT_EQ(findingText(c.id, c.words), c.text);
}

TEST(FindingTableTest, EachTextIsCutWhereItsWordsGo) {
  // Put together again, the parts of every row give its text, and no run
  // of text between them holds a word's place.
  for (std::size_t i = 0; i < kFindingTableSize; ++i) {
    const jtqFindingTextParts& parts = findingTextParts(kFindingTable[i].id);
    ASSERT_EQ(parts.runs.size(), parts.words.size() + 1) << kFindingTable[i].text;
    std::string text;
    for (std::size_t k = 0; k < parts.runs.size(); ++k) {
      for (char n = '1'; n <= '9'; ++n) {
        EXPECT_EQ(parts.runs[k].find(std::string("$") + n), std::string_view::npos)
            << kFindingTable[i].text;
      }
      text += parts.runs[k];
      if (k < parts.words.size()) text += "$" + std::to_string(parts.words[k] + 1);
    }
    EXPECT_EQ(text, kFindingTable[i].text);
  }
}

// One finding as the manual page's list of finding codes gives it.
struct ListedFinding {
  jtqFindingLevel level;
  std::string code;
  std::string summary;
};

bool operator==(const ListedFinding& a, const ListedFinding& b) {
  return a.level == b.level && a.code == b.code && a.summary == b.summary;
}

std::ostream& operator<<(std::ostream& out, const ListedFinding& f) {
  return out << (f.level == jtqFindingLevel::Error ? "error " : "warning ") << f.code << ": "
             << f.summary;
}

// The roff of the manual page as plain text: "\-" is "-", "\(dq" is '"'.
std::string plainText(const std::string& roff) {
  std::string text;
  for (std::size_t i = 0; i < roff.size(); ++i) {
    if (roff.compare(i, 2, "\\-") == 0) {
      text += '-';
      ++i;
    } else if (roff.compare(i, 4, "\\(dq") == 0) {
      text += '"';
      i += 3;
    } else {
      text += roff[i];
    }
  }
  return text;
}

// The list under ".SS Finding codes", up to the next section: after
// "Errors:" or "Warnings:", a ".TP", ".B CODE", then the summary on the
// lines up to the next request, without its closing period. A line that
// fits none of this is listed with an empty code, so that it shows.
std::vector<ListedFinding> listedFindings(const std::string& page) {
  std::vector<ListedFinding> listed;
  const std::size_t start = page.find("\n.SS Finding codes\n");
  if (start == std::string::npos) return listed;
  const std::size_t end = page.find("\n.SH ", start + 1);
  std::istringstream section(page.substr(start + 1, end - start - 1));
  std::string line;
  std::getline(section, line);  // the heading
  jtqFindingLevel level = jtqFindingLevel::Note;
  bool inSummary = false;
  while (std::getline(section, line)) {
    if (line == "Errors:" || line == "Warnings:") {
      level = line == "Errors:" ? jtqFindingLevel::Error : jtqFindingLevel::Warning;
      inSummary = false;
    } else if (line == ".TP" || line == ".PP") {
      inSummary = false;
    } else if (line.compare(0, 3, ".B ") == 0 && level != jtqFindingLevel::Note) {
      listed.push_back({level, plainText(line.substr(3)), ""});
      inSummary = true;
    } else if (inSummary && !line.empty() && line[0] != '.') {
      std::string& summary = listed.back().summary;
      if (!summary.empty()) summary += ' ';
      summary += plainText(line);
    } else if (level != jtqFindingLevel::Note) {
      listed.push_back({level, "", "unexpected line: " + line});
    }
  }
  for (ListedFinding& finding : listed) {
    if (!finding.summary.empty() && finding.summary.back() == '.') finding.summary.pop_back();
  }
  return listed;
}

// The manual page is installed as it is written, so it must list the
// finding table's codes, each under its level and with its summary, in the
// table's order: the table is what the check writes.
TEST(FindingTableTest, TheManualPageListsTheTable) {
  std::ifstream file(JTQ_MANUAL_PAGE, std::ios::binary);
  ASSERT_TRUE(file) << "cannot read " << JTQ_MANUAL_PAGE;
  std::ostringstream page;
  page << file.rdbuf();
  const std::vector<ListedFinding> listed = listedFindings(page.str());

  std::vector<ListedFinding> table;
  for (std::size_t i = 0; i < kFindingTableSize; ++i) {
    const jtqFindingRow& row = kFindingTable[i];
    if (row.level != jtqFindingLevel::Note) table.push_back({row.level, row.code, row.summary});
  }
  ASSERT_FALSE(table.empty());
  for (std::size_t i = 0; i < std::max(table.size(), listed.size()); ++i) {
    if (i >= listed.size()) {
      ADD_FAILURE() << "the manual page does not list " << table[i];
    } else if (i >= table.size()) {
      ADD_FAILURE() << "the manual page lists " << listed[i] << ", which the table lacks";
    } else {
      EXPECT_EQ(listed[i], table[i]) << "at finding " << i + 1 << " of the table";
    }
  }
}

}  // namespace
