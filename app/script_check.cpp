// The script check: a run's own load, then a reading of what it left behind.
//
// The load is the run's, so the check can never disagree with a run about
// whether a script loads. Where it stopped is read off the report lines it
// wrote (logged while it runs) and off the records it built: each record
// notes the word where its reading began, and the mode source's stream
// counts the words it stored. Words' lines and columns are found only at
// the end, by one more pass over the file that holds them.
#include "app/script_check.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <system_error>
#include <vector>

#include "app/entry.h"
#include "app/load_pipeline.h"
#include "app/playback.h"
#include "app/schedule_time.h"
#include "errors/constants.h"
#include "errors/error_table.h"
#include "errors/report_line.h"
#include "mode/mode.h"
#include "script/grouping_place.h"
#include "script/script.h"
#include "text/word_places.h"

namespace {

// Header items of the header category, in the order that playback asks for
// them.
constexpr std::int32_t kTitleItem = 1;
constexpr std::int32_t kStartItem = 3;
constexpr std::int32_t kEndItem = 4;
constexpr std::int32_t kOpeningItem = 5;
const char* const kHeaderItemNames[] = {"", "title", "subtitle", "start time", "end time",
                                        "opening text"};

// Longest part of a word that a line quotes.
constexpr std::size_t kQuotedBytes = 40;

// One line of the check's: what it says, and the word that it points at.
struct jtqFinding {
  bool error;
  bool inModeSource;  // a word of "standard.jtq", not of the script
  std::int64_t word;  // index of the word to point at; -1: the file as a whole
  std::string text;
};

// Logs the report lines written while it lives.
class jtqReportLog {
 public:
  jtqReportLog() { logReportLines(&lines); }
  ~jtqReportLog() { logReportLines(nullptr); }
  jtqReportLog(const jtqReportLog&) = delete;
  jtqReportLog& operator=(const jtqReportLog&) = delete;
  std::vector<jtqException> lines;
};

// `word` in double quotes, safe to print on a terminal: bytes outside
// printable ASCII and the quote and backslash are escaped, and a long word
// is cut.
std::string quotedWord(const std::string& word) {
  std::string text = "\"";
  const std::size_t shown = std::min(word.size(), kQuotedBytes);
  for (std::size_t i = 0; i < shown; ++i) {
    const auto c = static_cast<unsigned char>(word[i]);
    if (c == '"' || c == '\\') {
      text += '\\';
      text += static_cast<char>(c);
    } else if (c < 0x20 || c > 0x7e) {
      char escape[5];
      std::snprintf(escape, sizeof escape, "\\x%02X", c);
      text += escape;
    } else {
      text += static_cast<char>(c);
    }
  }
  if (shown < word.size()) text += "...";
  return text + "\"";
}

// How the run reports `error`: "message : code", quoted.
std::string reportOf(const jtqException& error) {
  return "\"" + std::string(error.message) + " : " + std::to_string(error.code) + "\"";
}

// A clock value as playback draws it.
std::string clockText(std::int32_t hour, std::int32_t minute) {
  const auto part = [](std::int32_t value) {
    return (value >= 0 && value <= 9 ? "0" : "") + std::to_string(value);
  };
  return part(hour) + ":" + part(minute);
}

std::string plural(std::int64_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// What the load left behind, read-only.
struct jtqLoadView {
  const jtqScript& script;
  const jtqMode& mode;

  std::int32_t tokenCount() const { return script.tokenCount; }
  const std::string& word(std::int64_t index) const {
    return script.tokens[static_cast<std::size_t>(index)];
  }
  // The last word of the script, or -1 when it has none: the place of a
  // script that ends too early.
  std::int64_t lastWord() const { return static_cast<std::int64_t>(script.tokens.size()) - 1; }

  // "grouping N of mode "NAME"", for the grouping at `modeIndex`.
  std::string grouping(std::int32_t modeIndex) const {
    return "grouping " + std::to_string(modeIndex + 1) + " of mode " + quotedWord(mode.modeName);
  }
  // `keyword` and the name word after the opening word at `first`.
  std::string opening(std::int64_t first) const {
    std::string text = word(first);
    if (first + 1 < tokenCount()) text += " " + word(first + 1);
    return quotedWord(text);
  }
};

// ---------------------------------------------------------------------------
// Refusals

// The words of one kind of top-level grouping, as its refusals name them.
struct jtqGroupingWords {
  const char* open;     // "#cat"
  const char* close;    // "#cend"
  const char* noun;     // "category"
  const char* article;  // "a"
};
constexpr jtqGroupingWords kCategoryWords{"#cat", "#cend", "category", "a"};
constexpr jtqGroupingWords kAlignmentWords{"#align", "#aend", "alignment", "an"};

// A top-level grouping, beginning at word `first`, that failed on its own
// (not in one of an alignment's categories): the script ended before it,
// it did not begin with its opening word, or it has no closing word.
jtqFinding topLevelRefusal(const jtqLoadView& load, std::int32_t code, jtqGroupingPlace place,
                           std::int64_t first, const jtqGroupingWords& words) {
  const std::string grouping = load.grouping(modeIndexOf(load.mode, place));
  const std::string kind = std::string(words.article) + " " + words.noun;
  if (code == errCurrentObjectTooHigh.code) {
    return {true, false, load.lastWord(),
            "the script ends before " + grouping + ", " + kind + " (\"" + words.open +
                "\" ... \"" + words.close + "\")"};
  }
  if (code == errBadInitialPosition50.code || code == errBadInitialPosition51.code) {
    return {true, false, first,
            "\"" + std::string(words.open) + "\" expected here, where " + grouping + " (" + kind +
                ") begins; found " + quotedWord(load.word(first))};
  }
  return {true, false, first,
          "the " + std::string(words.noun) + " opened here (" + load.opening(first) +
              ") has no \"" + words.close + "\" before the end of the script"};
}

// A grouping of the build that failed: its report says what, the record
// with the raised status says where.
jtqFinding buildRefusal(const jtqLoadView& load, const jtqException& cause) {
  const jtqScript& script = load.script;
  const std::int32_t code = cause.code;

  for (std::size_t k = 0; k < script.categories.size(); ++k) {
    const jtqCategory& record = script.categories[k];
    if (!record.status.raised) continue;
    return topLevelRefusal(load, code, {Category, static_cast<std::int32_t>(k)}, record.firstWord,
                           kCategoryWords);
  }

  for (std::size_t j = 0; j < script.alignments.size(); ++j) {
    const jtqAlignment& alignment = script.alignments[j];
    const std::int64_t c = alignment.firstWord;
    if (alignment.status.raised) {
      return topLevelRefusal(load, code, {Alignment, static_cast<std::int32_t>(j)}, c,
                             kAlignmentWords);
    }
    for (std::size_t i = 0; i < alignment.categories.size(); ++i) {
      const jtqCategory& record = alignment.categories[i];
      if (!record.status.raised) continue;
      const std::int64_t p = record.firstWord;
      const std::string which = "category " + std::to_string(i + 1) + " of the alignment " +
                                quotedWord(alignment.name);
      if (code == errQueriedIndexTooHigh.code) {
        return {true, false, c,
                "the alignment opened here (" + load.opening(c) + ") counts " +
                    plural(alignment.count, "category", "categories") +
                    " up to its \"#aend\", but the script ends before " + which};
      }
      if (code == errBadInitialPosition50.code) {
        return {true, false, p,
                "\"#cat\" expected here, where " + which + " begins; found " +
                    quotedWord(load.word(p))};
      }
      // No "#cend" after it: name the "#aend" that it runs past, if any.
      bool closed = false;
      for (std::int64_t e = p + 1; e < load.tokenCount() && !closed; ++e) {
        closed = load.word(e) == script.alignClose;
      }
      return {true, false, p,
              "the category opened here (" + load.opening(p) + ") has no \"#cend\" before " +
                  (closed ? "\"#aend\"" : "the end of the script")};
    }
  }

  // Only a corrupt kinds entry fails a build before any grouping is read;
  // the mode source's passes never make one.
  return {true, false, 2, "the mode " + quotedWord(load.mode.modeName) +
                              " lists a grouping kind that is neither \"cat\" nor \"align\""};
}

// Why the load stopped, from the first report line it wrote.
jtqFinding refusalOf(const jtqLoadView& load, const std::vector<jtqException>& reported,
                     const std::string& fileName) {
  if (reported.empty()) return {true, false, -1, "the load stopped without a report"};
  const jtqException& first = reported.front();
  const std::int32_t code = first.code;
  const jtqMode& mode = load.mode;
  const bool built = std::any_of(reported.begin(), reported.end(), [](const jtqException& e) {
    return e.code == errPoorAdherenceToMode.code;
  });

  if (code == errBadStream.code) {
    // The count pass is the last stage when it fails; a failed read pass
    // shows at a later stage's report.
    if (reported.size() > 1) {
      return {true, false, -1,
              "the script could not be read again for its second pass "
              "(it changed or went away after its words were counted)"};
    }
    std::error_code error;
    if (fileName.size() > static_cast<std::size_t>(kMaxScriptNameLength)) {
      return {true, false, -1,
              "the name is longer than " + std::to_string(kMaxScriptNameLength) +
                  " characters, which a run refuses"};
    }
    if (!std::filesystem::exists(fileName, error)) {
      return {true, false, -1, "there is no such file"};
    }
    return {true, false, -1, "the script cannot be read"};
  }
  if (code == errCurrentObjectTooHigh.code && !built) {
    return {true, false, load.lastWord(),
            "the script ends after " + plural(load.tokenCount(), "word", "words") +
                ", before its header \"#mode standard NAME\" is complete"};
  }
  if (code == errBadModeSourceLink.code) {
    return {true, false, 1,
            "the mode-source link " + quotedWord(mode.linkName) +
                " is unknown; the only one is \"" + kModeSourceLinkName + "\""};
  }
  if (code == errModeSourceBadStream.code) {
    // The kinds array exists once the count pass has succeeded.
    if (!mode.kinds.empty()) {
      return {true, false, 1,
              std::string("the mode source \"") + kModeSourceFile +
                  "\" could not be read again for its second pass "
                  "(it changed or went away after its kinds were counted)"};
    }
    return {true, false, 1,
            std::string("the mode source \"") + kModeSourceFile +
                "\" cannot be opened or read in the working directory"};
  }
  if (code == errIncompleteOrNoneFound.code) {
    return {true, false, 2,
            "the mode " + quotedWord(mode.modeName) + " has no definition with kind words in \"" +
                kModeSourceFile + "\""};
  }
  if (code == errInvalidGroupingTag.code) {
    // The pass stopped at the word it could not take.
    return {true, true, mode.input.wordsRead() - 1,
            "this word of the mode " + quotedWord(mode.modeName) + " (named by " + fileName +
                ") is no grouping kind; the kinds are \"cat\" and \"align\""};
  }
  return buildRefusal(load, first);
}

// ---------------------------------------------------------------------------
// Warnings

// The clock of a playback, as it runs: from `start`, a minute at a time,
// the minute wrapping only when it becomes exactly 60 and the hour never;
// it stops, undrawn, at the first value equal to `end`.
struct jtqClockRun {
  jtqTime start;
  jtqTime end;

  static bool before(std::int32_t h1, std::int32_t m1, std::int32_t h2, std::int32_t m2) {
    return h1 < h2 || (h1 == h2 && m1 < m2);
  }
  // Whether the endless clock from `start` ever shows hour:minute. It shows
  // its values in increasing order of hour, then minute.
  bool everShows(std::int32_t hour, std::int32_t minute) const {
    if (start.minute >= 60) return hour == start.hour && minute >= start.minute;
    if (hour == start.hour) return minute >= start.minute && minute <= 59;
    return hour > start.hour && minute >= 0 && minute <= 59;
  }
  bool runsNoMinute() const { return start.hour == end.hour && start.minute == end.minute; }
  bool ends() const { return runsNoMinute() || everShows(end.hour, end.minute); }
  // Whether playback draws hour:minute before it stops.
  bool draws(std::int32_t hour, std::int32_t minute) const {
    if (runsNoMinute() || !everShows(hour, minute)) return false;
    return !ends() || before(hour, minute, end.hour, end.minute);
  }
  std::string span() const {
    if (!ends()) return "the clock runs from " + clockText(start.hour, start.minute) + " without end";
    return "the clock runs from " + clockText(start.hour, start.minute) + " until " +
           clockText(end.hour, end.minute);
  }
};

// Warns about the header category: playback asks it for items 1 to 5. Sets
// `clock` and gives the header when both of its times hold one; null when
// no clock runs.
const jtqCategory* headerWarnings(const jtqLoadView& load, std::vector<jtqFinding>& out,
                                  jtqClockRun& clock) {
  const jtqScript& script = load.script;
  const jtqGroupingPlace first = groupingPlace(load.mode, 0);
  if (first.kind != Category) {
    const jtqException& error =
        first.kind == Alignment ? errObjectInCategoryNotGiven : errCorruptGroupingValue;
    const std::int64_t at =
        first.kind == Alignment ? script.alignments[static_cast<std::size_t>(first.record)].firstWord : 2;
    out.push_back({false, false, at,
                   "the first grouping is not the header category (title, subtitle, start "
                   "time, end time, opening text): playback reports " +
                       reportOf(error) + " for each of its five items and runs no clock"});
    return nullptr;
  }
  const jtqCategory& header = script.categories[static_cast<std::size_t>(first.record)];
  // "a, b or c" of the items it lacks.
  std::string missing;
  for (std::int32_t item = std::max(header.count, kTitleItem); item <= kOpeningItem; ++item) {
    if (!missing.empty()) missing += item == kOpeningItem ? " or " : ", ";
    missing += kHeaderItemNames[item];
  }
  if (!missing.empty()) {
    out.push_back({false, false, header.firstWord,
                   "the header category has no " + missing + ": playback reports " +
                       reportOf(errQueriedIndexTooHigh) + " for each" +
                       (header.count <= kEndItem ? " and runs no clock" : "")});
  }
  bool known = true;
  for (const std::int32_t item : {kStartItem, kEndItem}) {
    if (item >= header.count) {
      known = false;
      continue;
    }
    jtqTime& time = item == kStartItem ? clock.start : clock.end;
    const std::string& text = header.items[static_cast<std::size_t>(item)];
    if (time.parse(text)) continue;
    known = false;
    out.push_back({false, false, header.firstWord + item,
                   "the " + std::string(kHeaderItemNames[item]) + " " + quotedWord(text) +
                       " holds no time (hh:mm): playback draws no clock"});
  }
  if (!known) return nullptr;
  if (!clock.ends()) {
    out.push_back({false, false, header.firstWord + kEndItem,
                   "the clock, starting at " + clockText(clock.start.hour, clock.start.minute) +
                       ", never reaches the end time " + quotedWord(header.items[kEndItem]) +
                       ": the run never ends"});
  }
  return &header;
}

// Warns about the entries that playback tests every minute.
void entryWarnings(const jtqLoadView& load, const jtqClockRun& clock, const jtqCategory& header,
                   std::vector<jtqFinding>& out) {
  const jtqScript& script = load.script;
  const jtqMode& mode = load.mode;
  const jtqScheduleLookup lookup = findSchedule(mode);
  if (lookup.record < 0) {
    // Playback then tests the first alignment's categories, and each test
    // fails with a report, every minute.
    if (script.alignments.empty() || script.alignments.front().count == 0 || clock.runsNoMinute()) {
      return;
    }
    // The place to look: the category that stands where the alignment of
    // entries should, or else the first alignment.
    std::int64_t at = script.alignments.front().firstWord;
    if (mode.kindCount > 1) {
      const jtqGroupingPlace second = groupingPlace(mode, 1);
      if (second.kind == Category) {
        at = script.categories[static_cast<std::size_t>(second.record)].firstWord;
      }
    }
    out.push_back({false, false, at,
                   "the second grouping of mode " + quotedWord(mode.modeName) +
                       " is not the alignment of entries: every minute, playback reports " +
                       reportOf(*lookup.error) + " for each of the " +
                       plural(script.alignments.front().count, "category", "categories") +
                       " of the first alignment"});
    return;
  }

  const jtqAlignment& schedule = script.alignments[static_cast<std::size_t>(lookup.record)];
  if (clock.runsNoMinute()) {
    // Said once for the whole schedule rather than once an entry.
    if (schedule.count > 0) {
      out.push_back({false, false, header.firstWord + kEndItem,
                     "the end time equals the start time: no clock runs, and the schedule's " +
                         plural(schedule.count, "entry is", "entries are") + " never shown"});
    }
    return;
  }
  for (const jtqCategory& entry : schedule.categories) {
    const std::string& time = entry.items[1];
    const bool shown = time.size() >= kTimeTextLength &&
                       clock.draws(timePairValue(time, 0), timePairValue(time, 3));
    if (!shown) {
      const std::string why =
          time.size() < kTimeTextLength
              ? "holds no time (hh:mm)"
              : "never equals the clock (" + clock.span() + ")";
      out.push_back({false, false, entry.firstWord + 1,
                     "the entry's time " + quotedWord(time) + " " + why + ": the entry is never shown"});
    } else if (entry.count <= 2) {
      out.push_back({false, false, entry.firstWord,
                     "the entry has no time and no text: when the clock shows " + quotedWord(time) +
                         ", playback reports " + reportOf(errQueriedIndexTooHigh)});
    } else if (entry.count == 3) {
      out.push_back({false, false, entry.firstWord,
                     "the entry has no text: at " + time + " playback shows " +
                         quotedWord(entry.items[2])});
    }
  }
}

void findWarnings(const jtqLoadView& load, std::vector<jtqFinding>& out) {
  jtqClockRun clock;
  if (const jtqCategory* header = headerWarnings(load, out, clock)) {
    entryWarnings(load, clock, *header, out);
  }
  const jtqScript& script = load.script;
  if (script.cursor >= 0 && script.cursor < script.tokenCount) {
    out.push_back({false, false, script.cursor,
                   "the load reads nothing from here on: " +
                       plural(script.tokenCount - script.cursor, "word", "words") +
                       " after the last grouping of mode " + quotedWord(load.mode.modeName) +
                       " are ignored"});
  }
}

// ---------------------------------------------------------------------------
// Writing the lines

void writeFindings(const std::string& fileName, std::vector<jtqFinding>& findings,
                   std::ostream& diagnostics) {
  std::stable_sort(findings.begin(), findings.end(), [](const jtqFinding& a, const jtqFinding& b) {
    return a.inModeSource == b.inModeSource ? a.word < b.word : b.inModeSource;
  });
  // One pass over each file for all of its places.
  std::vector<std::int64_t> scriptWords;
  std::vector<std::int64_t> sourceWords;
  for (const jtqFinding& finding : findings) {
    (finding.inModeSource ? sourceWords : scriptWords).push_back(finding.word);
  }
  const std::vector<jtqWordPlace> scriptPlaces = findWordPlaces(fileName.c_str(), scriptWords);
  const std::vector<jtqWordPlace> sourcePlaces = findWordPlaces(kModeSourceFile, sourceWords);

  // Written whole at the end: standard error is unbuffered, and a line at a
  // time would cost a write each.
  std::string lines;
  std::size_t nextScript = 0;
  std::size_t nextSource = 0;
  for (const jtqFinding& finding : findings) {
    const jtqWordPlace place =
        finding.inModeSource ? sourcePlaces[nextSource++] : scriptPlaces[nextScript++];
    lines += finding.inModeSource ? std::string(kModeSourceFile) : fileName;
    if (place.found()) {
      lines += ':' + std::to_string(place.line) + ':' + std::to_string(place.column);
    } else if (finding.word >= 0) {
      // A word that a file no longer holds.
      lines += ":1:1";
    }
    lines += std::string(": ") + (finding.error ? "error" : "warning") + ": " + finding.text + '\n';
  }
  diagnostics.write(lines.data(), static_cast<std::streamsize>(lines.size()));
  diagnostics.flush();
}

}  // namespace

jtqCheckOutcome checkScript(const std::string& fileName, std::ostream& diagnostics) {
  jtqScript script;
  jtqMode mode;
  // As the entry's name buffer: a name too long for it stays empty.
  const std::string name =
      fileName.size() > static_cast<std::size_t>(kMaxScriptNameLength) ? std::string() : fileName;
  script.fileName = name.c_str();

  jtqCheckOutcome outcome;
  std::vector<jtqFinding> findings;
  jtqException fatal;
  {
    jtqReportLog log;
    try {
      loadScript(script, mode);
      findWarnings(jtqLoadView{script, mode}, findings);
    } catch (const jtqException& error) {
      outcome.refused = true;
      fatal = error;
      findings.push_back(refusalOf(jtqLoadView{script, mode}, log.lines, fileName));
    }
  }
  // As a run ends: the releases, then a refused load's FATAL line.
  releaseLoad(script, mode);
  releaseTokens(script.tokens);
  if (outcome.refused) writeReportLine(fatal, "FATAL ");
  std::cout.flush();
  for (const jtqFinding& finding : findings) outcome.warnings += finding.error ? 0 : 1;
  writeFindings(fileName, findings, diagnostics);
  return outcome;
}
