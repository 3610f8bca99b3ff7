// Builds the script's categories and alignments from its words, in the order
// that the mode's kinds give. A grouping is read by checks that give back
// the first error they meet; the grouping-level handler reports it and
// turns it into "poor adherence to mode possible", which the build-level
// handler reports in turn. The first failure ends the build. The errors are
// handed back rather than thrown: a build that fails is a common outcome
// for the check, which loads scripts with mistakes, and a first exception
// costs a process the pages of the unwinder and of every unwind table on
// its way.
#include <algorithm>
#include <string>

#include "errors/error_table.h"
#include "mode/mode.h"
#include "script/grouping_place.h"
#include "script/script.h"

namespace {

std::size_t at(std::int32_t index) { return static_cast<std::size_t>(index); }

// The most readings of an alignment's categories that wait for one to be
// taken over before they take their places (see readAlignment).
constexpr std::size_t kMostPending = 16;

// Whether `word` is the keyword `keyword`. The scans below meet every word
// of an alignment, nearly none a keyword, and the keywords are a few bytes
// long: their bytes are compared here, the first one first, rather than
// through a call for each word of a keyword's length.
inline bool isKeyword(const std::string& word, const std::string& keyword) {
  const std::size_t size = keyword.size();
  if (word.size() != size) return false;
  for (std::size_t k = 0; k < size; ++k) {
    if (word[k] != keyword[k]) return false;
  }
  return true;
}

}  // namespace

int jtqScript::buildGroupings(const jtqMode& mode) {
  readToEnd = false;
  if (cursor > tokenCount) return failed(errQueriedIndexTooHigh);

  categoryCount = 0;
  alignmentCount = 0;
  for (std::int32_t i = 0; i < mode.kindCount; ++i) {
    const std::int32_t kind = mode.kinds[at(i)];
    if (kind == Category) {
      ++categoryCount;
    } else if (kind == Alignment) {
      ++alignmentCount;
    } else {
      return failed(errCorruptGroupingValue);
    }
  }

  // Every record exists, empty, before any is filled.
  if (categoryCount > 0) categories = std::vector<jtqCategory>(at(categoryCount));
  if (alignmentCount > 0) alignments = std::vector<jtqAlignment>(at(alignmentCount));

  if (const jtqException* error = readGroupingsFrom(mode, jtqBuildPoint{})) return failed(*error);
  return 0;
}

const jtqException* jtqScript::readGroupingsFrom(const jtqMode& mode, jtqBuildPoint point) {
  jtqGroupingWalk walk(mode, point.kindIndex);
  for (std::int32_t i = point.kindIndex; i < mode.kindCount; ++i) {
    const jtqGroupingPlace place = walk.next(mode.kinds[at(i)]);
    if (place.kind == Category) {
      jtqCategory& record = categories[at(place.record)];
      if (const jtqException* error = readCategory(cursor, record, true)) {
        return groupingFailed(record.status, *error);
      }
      cursor += record.count;
    } else if (place.kind == Alignment) {
      const bool resumed = i == point.kindIndex;
      if (const jtqException* error =
              readAlignment(alignments[at(place.record)], resumed ? point : jtqBuildPoint{i, -1})) {
        return error;
      }
    } else {
      return &errCorruptGroupingValue;
    }
  }
  return nullptr;
}

const jtqException* jtqScript::groupingFailed(jtqException& recordStatus,
                                              const jtqException& error) {
  status.raised = 1;
  recordStatus.raised = 1;
  reports->report(error);
  return &errPoorAdherenceToMode;
}

const jtqException* jtqScript::readCategory(std::int32_t p, jtqCategory& record, bool topLevel) {
  record.firstWord = p;
  if (p >= tokenCount) return topLevel ? &errCurrentObjectTooHigh : &errQueriedIndexTooHigh;
  if (!isKeyword(tokens[at(p)], catOpen)) return &errBadInitialPosition50;
  if (p + 1 < tokenCount) record.name = tokens[at(p + 1)];
  // The category ends at the first "#cend" after its "#cat", whatever lies
  // between; a name that is itself "#cend" closes it at once.
  std::int32_t e = p;
  bool passedAlignClose = false;
  while (!isKeyword(tokens[at(e)], catClose)) {
    ++e;
    if (e >= tokenCount) {
      // An alignment's category that ran past its "#aend" stopped being
      // read, as a part of the alignment, at that word.
      readToEnd = topLevel || !passedAlignClose;
      return &errNoCategoryTermination;
    }
    passedAlignClose = passedAlignClose || isKeyword(tokens[at(e)], alignClose);
  }
  record.count = e - p + 1;
  record.items = jtqWordSpan(&tokens[at(p)], at(record.count));
  return nullptr;
}

std::int32_t jtqScript::countCategories(std::int32_t from, std::int32_t cats) {
  std::int32_t m = cats;
  for (std::int32_t e = from;; ++e) {
    if (e >= tokenCount) {
      readToEnd = true;
      return -1;
    }
    if (isKeyword(tokens[at(e)], catOpen)) ++m;
    if (isKeyword(tokens[at(e)], alignClose)) return m;
  }
}

const jtqException* jtqScript::readAlignment(jtqAlignment& record, const jtqBuildPoint& point) {
  const std::int32_t firstCategory = point.category;
  const std::int32_t c = cursor;
  record.firstWord = c;
  // Taken up again at a later category, the alignment's count and array
  // stand as they were read, unless the count is made again.
  if (firstCategory < 0) {
    if (c >= tokenCount) return groupingFailed(record.status, errCurrentObjectTooHigh);
    if (tokens[at(c)] != alignOpen) return groupingFailed(record.status, errBadInitialPosition51);
    if (c + 1 < tokenCount) record.name = tokens[at(c + 1)];
    // The number of categories is fixed here, by the "#cat" words up to the
    // first "#aend", before any category is read.
    const std::int32_t m = countCategories(c + 1, 0);
    if (m < 0) return groupingFailed(record.status, errNoAlignmentTermination);
    record.count = m;
    std::vector<jtqCategory> categories;
    categories.reserve(at(m) + at(std::max<std::int32_t>(spareCategories, 0)));
    categories.resize(at(m));
    record.categories = std::move(categories);
  } else if (point.recount) {
    const std::int32_t m = countCategories(point.countFrom, point.catsBefore);
    if (m < 0) {
      // As a build from the alignment's opening word leaves it.
      record.count = 0;
      record.categories = std::vector<jtqCategory>();
      return groupingFailed(record.status, errNoAlignmentTermination);
    }
    // The categories that stand are among those counted; those after
    // them are empty records, as many as the count now says.
    if (at(m) > record.categories.capacity()) {
      record.categories.reserve(at(m) + at(std::max<std::int32_t>(spareCategories, 0)));
    }
    record.categories.resize(at(m));
    record.count = m;
  }

  // A count made again is never below the categories that stand, which
  // would be those of a build from the start all the same. A category of
  // an alignment that fails raises its own status, not the alignment's.
  std::vector<jtqCategory>& slots = record.categories;
  const std::size_t first = at(std::min(std::max<std::int32_t>(firstCategory, 0),
                                        static_cast<std::int32_t>(slots.size())));
  std::int32_t p = c + 2;
  if (first > 0) {
    const jtqCategory& before = slots[first - 1];
    p = before.firstWord + before.count;
  }
  // Taken up again, the records from `first` up to `stale` are those that
  // the build before the edit read, in the words as they stood: each is
  // read again, or taken over, or emptied, as a build from the start would
  // leave it. Those before `whole` were read whole; the one at `whole`, if
  // any, failed.
  const std::size_t stale = std::max(first, categoriesRead(record));
  const std::size_t whole = stale > first && slots[stale - 1].status.raised ? stale - 1 : stale;
  const auto emptyFrom = [&](std::size_t from) {
    for (std::size_t k = from; k < stale; ++k) slots[k] = jtqCategory();
  };
  std::size_t next = first;  // the category read next
  if (firstCategory >= 0 && !point.recount && point.keptFrom >= 0 && whole > first) {
    // While a category may yet begin where one read whole began, its word
    // since moved on by the edit's shift, the readings wait here rather
    // than take the places of those that may be taken over. One taken over
    // comes within a few of the edit: past this many, none is.
    std::vector<jtqCategory> pending;
    const auto settle = [&]() {
      std::copy(pending.begin(), pending.end(), slots.begin() + static_cast<std::ptrdiff_t>(first));
    };
    while (next < slots.size() && pending.size() < kMostPending) {
      if (static_cast<std::int64_t>(p) - point.shift >= point.keptFrom) {
        const std::size_t taken = takeOver(slots, first, whole, next, p - point.shift, point.shift);
        if (taken > 0) {
          next += taken;
          const jtqCategory& last = slots[next - 1];
          p = last.firstWord + last.count;
          break;
        }
      }
      jtqCategory& category = pending.emplace_back();
      if (const jtqException* error = readCategory(p, category, false)) {
        settle();
        emptyFrom(next + 1);
        return groupingFailed(slots[next].status, *error);
      }
      p += category.count;
      ++next;
    }
    settle();
  }
  // The rest are read, those of the build before the edit among them
  // emptied first.
  emptyFrom(next);
  for (; next < slots.size(); ++next) {
    jtqCategory& category = slots[next];
    if (const jtqException* error = readCategory(p, category, false)) {
      return groupingFailed(category.status, *error);
    }
    p += category.count;
  }
  const std::int64_t words = p - (c + 2);
  cursor = static_cast<std::int32_t>(c + 3 + words);
  return nullptr;
}

std::size_t jtqScript::takeOver(std::vector<jtqCategory>& slots, std::size_t first,
                                std::size_t whole, std::size_t next, std::int64_t begun,
                                std::int32_t shift) {
  const auto from = std::lower_bound(
      slots.begin() + static_cast<std::ptrdiff_t>(first),
      slots.begin() + static_cast<std::ptrdiff_t>(whole), begun,
      [](const jtqCategory& record, std::int64_t word) { return record.firstWord < word; });
  if (from == slots.begin() + static_cast<std::ptrdiff_t>(whole) || from->firstWord != begun) {
    return 0;
  }
  const auto index = static_cast<std::size_t>(from - slots.begin());
  const std::size_t taken = std::min(whole - index, slots.size() - next);
  const auto to = slots.begin() + static_cast<std::ptrdiff_t>(next);
  if (next > index) {
    std::move_backward(from, from + static_cast<std::ptrdiff_t>(taken),
                       to + static_cast<std::ptrdiff_t>(taken));
  } else if (next < index) {
    std::move(from, from + static_cast<std::ptrdiff_t>(taken), to);
  }
  // Each as its reading over the words as they now stand would make it.
  for (std::size_t k = next; k < next + taken; ++k) {
    jtqCategory& category = slots[k];
    category.firstWord += shift;
    category.items = jtqWordSpan(&tokens[at(category.firstWord)], at(category.count));
    category.name = tokens[at(category.firstWord + 1)];
  }
  return taken;
}
