#ifndef JTQ_SCRIPT_GROUPING_H_
#define JTQ_SCRIPT_GROUPING_H_

#include <cstdint>
#include <string>
#include <vector>

#include "errors/exception.h"
#include "errors/report_line.h"
#include "script/word_view.h"

// One category: the words of the script from its "#cat" to its closing
// "#cend", both included. Item 0 is "#cat", item 1 the name, item count-1
// "#cend". Made empty; filled by the grouping builder. Its items and its
// name are the script's own words, held where they lie in its word array:
// each word is stored once.
class jtqCategory {
 public:
  std::int32_t count = 0;       // words in `items`
  std::int32_t firstWord = -1;  // script word where reading it began
  jtqWordSpan items;            // the script's words of the category
  jtqWordView name;             // the word after "#cat"
  jtqException status;          // raised when reading this category failed
};

// One alignment: "#align", a name, categories back to back, "#aend".
class jtqAlignment {
 public:
  std::int32_t count = 0;                // categories
  std::int32_t firstWord = -1;           // script word where reading it began
  jtqWordView name;                      // the word after "#align", where it lies
  std::vector<jtqCategory> categories;   // owned, in script order
  jtqException status;                   // raised when reading the alignment
                                         // itself failed, not one of its
                                         // categories
};

// How many categories of `alignment` a build has read. A build reads them
// in order and stops at the first that fails: those read are the first
// ones, with their first words set, the failed one, if any, the last of
// them; those after them are unread (first word -1). Found by halving, so
// that a round of repairs finds where the build stopped without a pass
// over every category.
std::size_t categoriesRead(const jtqAlignment& alignment);

// Item `itemIndex` (0 or more) of `category` where it is held, or null when
// the category has no such item. Reports nothing and raises no status.
const std::string* categoryItem(const jtqCategory& category, std::int32_t itemIndex);

// Item `itemIndex` of `category`, copied. An index past its items raises
// the category's status (no other), sends the report line of "queried
// index is too high" (20) to `reports` and gives "null".
std::string queryCategoryItem(jtqCategory& category, std::int32_t itemIndex,
                              jtqReportSink& reports);

// Releases the top-level categories: the items of each of the first `count`
// records, then the array itself. A missing (empty) array is skipped.
void releaseCategories(std::int32_t count, std::vector<jtqCategory>& categories);

// Releases the alignments: for each, its categories' items and then its
// categories array; finally the alignments array itself. A missing (empty)
// array is skipped.
void releaseAlignments(std::int32_t count, std::vector<jtqAlignment>& alignments);

#endif  // JTQ_SCRIPT_GROUPING_H_
