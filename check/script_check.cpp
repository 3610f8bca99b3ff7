// The script check: a run's own load, then a reading of what it left behind.
//
// The load is the run's, so the check can never disagree with a run about
// whether a script loads. Where it stopped is read off the report lines it
// sent to its list and off the records it built: each record notes the
// word where its reading began, the mode source's stream counts the words
// it stored, and the script tells whether its build read to the last word.
// Words' lines and columns are found only at the end, by one more pass
// over the text that holds them. The texts are files or texts in memory
// alike.
//
// After a refusal, the repair of its mistake (repair/) is made in the
// load's own words, moved out of it into a word copy that knows where each
// came from, and back. A load whose grouping build failed then goes on,
// the run's build taken up again at the first reading that the repair
// reaches, over the same words and the records before it; a repair of
// what the stages before the build read makes the load again, over the
// same words. Each round gives one error, mapped back to the file's words,
// until a load passes, no repair is certain, or the rounds reach the most
// errors asked. The verdict is the first load's. A load that passes gets
// the warnings of playback_warnings, but for those of ignored codes, and an
// error for each keyword written amiss that keyword_mistakes names and a
// load of the repaired words confirms: what the load took the word for
// is then said in its notes, not as warnings of their own.
#include "check/script_check.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "check/check_load_view.h"
#include "check/check_record.h"
#include "check/file_finding.h"
#include "check/finding_table.h"
#include "check/finding_words.h"
#include "check/keyword_mistakes.h"
#include "check/missing_mode_name.h"
#include "check/playback_warnings.h"
#include "check/repair_rounds.h"
#include "check/report_text.h"
#include "errors/constants.h"
#include "errors/error_table.h"
#include "errors/report_line.h"
#include "mode/mode.h"
#include "mode/mode_definitions.h"
#include "playback/playback_forecast.h"
#include "repair/keyword_guess.h"
#include "repair/script_repair.h"
#include "repair/word_copy.h"
#include "script/grouping_place.h"
#include "script/load_pipeline.h"
#include "script/script.h"
#include "text/text_source.h"
#include "text/word_stream.h"

namespace {

// ---------------------------------------------------------------------------
// Refusals, as the run notices them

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
jtqPendingFinding topLevelRefusal(const jtqLoadView& load, std::int32_t code,
                                  jtqGroupingPlace place, std::int64_t first,
                                  const jtqGroupingWords& words) {
  const std::string grouping = load.grouping(modeIndexOf(load.mode, place));
  const std::string kind = std::string(words.article) + " " + words.noun;
  const bool isCategory = words.open == kCategoryWords.open;
  if (code == errCurrentObjectTooHigh.code) {
    return finding(jtqFindingId::MissingGrouping, scriptWord(load.lastWord()),
                   findingText(jtqFindingId::MissingGrouping,
                               {grouping, kind + " (\"" + words.open + "\" ... \"" + words.close +
                                              "\")"}));
  }
  if (code == errBadInitialPosition50.code || code == errBadInitialPosition51.code) {
    const jtqFindingId id =
        isCategory ? jtqFindingId::ExpectedCategory : jtqFindingId::ExpectedAlignment;
    return finding(id, scriptWord(first),
                   findingText(id, {grouping + " (" + kind + ")", quotedWord(load.word(first))}));
  }
  if (isCategory) {
    return finding(jtqFindingId::UnclosedCategory, scriptWord(first),
                   findingText(jtqFindingId::UnclosedCategory,
                               {load.opening(first), "the end of the script"}));
  }
  return finding(jtqFindingId::UnclosedAlignment, scriptWord(first),
                 findingText(jtqFindingId::UnclosedAlignment, {load.opening(first)}));
}

// A grouping of the build that failed: its report says what, the record
// with the raised status says where.
jtqPendingFinding buildRefusal(const jtqLoadView& load, const jtqException& cause) {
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
    // The failed category is the last of those read; when that one did not
    // fail, they are all searched.
    const std::vector<jtqCategory>& categories = alignment.categories;
    const std::size_t read = categoriesRead(alignment);
    const std::size_t from = read > 0 && categories[read - 1].status.raised ? read - 1 : 0;
    for (std::size_t i = from; i < categories.size(); ++i) {
      const jtqCategory& record = categories[i];
      if (!record.status.raised) continue;
      const std::int64_t p = record.firstWord;
      const std::string which = "category " + std::to_string(i + 1) + " of the alignment " +
                                quotedWord(alignment.name);
      if (code == errQueriedIndexTooHigh.code) {
        return finding(jtqFindingId::EntriesPastEnd, scriptWord(c),
                       findingText(jtqFindingId::EntriesPastEnd,
                                   {load.opening(c),
                                    plural(alignment.count, "category", "categories"), which}));
      }
      if (code == errBadInitialPosition50.code) {
        return finding(jtqFindingId::ExpectedCategory, scriptWord(p),
                       findingText(jtqFindingId::ExpectedCategory,
                                   {which, quotedWord(load.word(p))}));
      }
      // No "#cend" after it: name the "#aend" that it runs past, if any.
      // Looked for from the last word back, as an alignment's "#aend" is
      // near the end of the script: a round costs no pass over its words.
      bool closed = false;
      for (std::int64_t e = load.tokenCount() - 1; e > p && !closed; --e) {
        closed = load.word(e) == script.alignClose;
      }
      return finding(jtqFindingId::UnclosedCategory, scriptWord(p),
                     findingText(jtqFindingId::UnclosedCategory,
                                 {load.opening(p),
                                  closed ? "\"#aend\"" : "the end of the script"}));
    }
  }

  // Only a corrupt kinds entry fails a build before any grouping is read;
  // the mode source's passes never make one.
  return finding(jtqFindingId::CorruptKind, scriptWord(2),
                 findingText(jtqFindingId::CorruptKind, {quotedWord(load.mode.modeName)}));
}

// The names that the mode source defines, in file order, each once.
std::vector<std::string> definedModeNames(const jtqTextSource& modeSource) {
  std::vector<std::string> names;
  jtqWordStream input;
  if (!input.open(modeSource)) return names;
  std::vector<std::string> words;
  for (std::string word; input.next(word);) words.push_back(word);
  for (const jtqModeDefinition& definition : listModeDefinitions(words)) {
    if (!definition.named) continue;
    if (std::find(names.begin(), names.end(), definition.name) == names.end()) {
      names.push_back(definition.name);
    }
  }
  return names;
}

// The word `index` (from 0) of the mode source, or "" when it has fewer.
std::string wordOfModeSource(const jtqTextSource& modeSource, std::int64_t index) {
  jtqWordStream input;
  std::string word;
  if (index < 0 || !input.open(modeSource)) return word;
  for (std::int64_t i = 0; i <= index; ++i) {
    if (!input.next(word)) return std::string();
  }
  return word;
}

// "; it defines "a", "b" and "c"", with the nearest named.
std::string modeNamesText(const std::vector<std::string>& names, const std::string& nearest) {
  if (names.empty()) return "; it defines no mode";
  std::string text = "; it defines ";
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? " and " : ", ";
    text += quotedWord(names[i]);
  }
  if (!nearest.empty()) text += ", of which " + quotedWord(nearest) + " is the nearest";
  return text;
}

// What the check knows of the files beyond the load.
struct jtqCheckFiles {
  const jtqTextSource& script;
  const std::string& scriptName;
  const std::string& modeSourceName;
  const jtqTextSource& modeSource;
  std::vector<std::string> modeNames;
};

// Why the load stopped, from the first report line it wrote. `firstLoad`:
// the load of the file itself, not of a repaired copy of its words.
jtqPendingFinding refusalOf(const jtqLoadView& load, const std::vector<jtqException>& reported,
                            const jtqCheckFiles& files, bool firstLoad) {
  if (reported.empty()) {
    return finding(jtqFindingId::NoReport, kWholeFile, findingText(jtqFindingId::NoReport, {}));
  }
  const jtqException& first = reported.front();
  const std::int32_t code = first.code;
  const jtqMode& mode = load.mode;
  const bool built = std::any_of(reported.begin(), reported.end(), [](const jtqException& e) {
    return e.code == errPoorAdherenceToMode.code;
  });
  const std::string modeSource = quotedWord(files.modeSourceName);

  if (code == errBadStream.code && firstLoad) {
    // The count pass is the last stage when it fails; a failed read pass
    // shows at a later stage's report.
    if (reported.size() > 1) {
      return finding(jtqFindingId::ChangedScript, kWholeFile,
                     findingText(jtqFindingId::ChangedScript, {}));
    }
    const jtqFileFinding why = fileFindingOf(files.script);
    if (why.id != jtqFindingId::UnreadableFile) {
      return finding(why.id, kWholeFile, findingText(why.id, {why.kind}));
    }
    return finding(jtqFindingId::UnreadableFile, kWholeFile,
                   findingText(jtqFindingId::UnreadableFile, {"the script"}));
  }
  if (code == errCurrentObjectTooHigh.code && !built) {
    return finding(jtqFindingId::ShortHeader, scriptWord(load.lastWord()),
                   findingText(jtqFindingId::ShortHeader,
                               {plural(load.tokenCount(), "word", "words")}));
  }
  if (code == errBadModeSourceLink.code) {
    const std::string meant = load.tokenCount() >= 3 ? nearestName(mode.linkName, {kModeSourceLinkName}) : "";
    return finding(jtqFindingId::UnknownLink, scriptWord(1),
                   findingText(jtqFindingId::UnknownLink,
                               {quotedWord(mode.linkName),
                                meant.empty() ? "" : ", which was surely meant"}));
  }
  if (code == errModeSourceBadStream.code) {
    // The kinds array exists once the count pass has succeeded.
    const jtqFindingId id =
        mode.kinds.empty() ? jtqFindingId::NoModeSource : jtqFindingId::ChangedModeSource;
    const jtqFileFinding why = fileFindingOf(files.modeSource);
    if (id == jtqFindingId::NoModeSource && why.id == jtqFindingId::NotAFile) {
      return finding(jtqFindingId::ModeSourceNotAFile, scriptWord(1),
                     findingText(jtqFindingId::ModeSourceNotAFile, {modeSource, why.kind}));
    }
    return finding(id, scriptWord(1), findingText(id, {modeSource}));
  }
  if (code == errIncompleteOrNoneFound.code) {
    jtqPendingFinding missing = finding(jtqFindingId::NoReport, kWholeFile, "");
    if (missingModeNameFinding(load, files.modeNames, files.modeSourceName, missing)) {
      return missing;
    }
    return finding(jtqFindingId::UnknownMode, scriptWord(2),
                   findingText(jtqFindingId::UnknownMode,
                               {quotedWord(mode.modeName), modeSource,
                                modeNamesText(files.modeNames,
                                              nearestName(mode.modeName, files.modeNames))}));
  }
  if (code == errInvalidGroupingTag.code) {
    // The pass stopped at the word it could not take.
    jtqWordRef at;
    at.inModeSource = true;
    at.word = mode.input.wordsRead() - 1;
    // A kind in another case or one edit away is named; its repair lies
    // in the mode source, not in the script, and is that file's to make.
    const jtqKeywordGuess meant =
        guessKindWord(wordOfModeSource(files.modeSource, at.word));
    return finding(jtqFindingId::BadKindWord, at,
                   findingText(jtqFindingId::BadKindWord,
                               {quotedWord(mode.modeName), files.scriptName,
                                meant.kind == jtqKeywordGuess::Kind::None
                                    ? std::string()
                                    : ", and " + quotedWord(meant.keyword) +
                                          " was surely meant"}));
  }
  return buildRefusal(load, first);
}

// ---------------------------------------------------------------------------
// Where the mistake was made

// The error for the mistake that `repair` names, with the run's refusal as
// its note where the two lie apart, and the repair as its fix.
jtqPendingFinding mistakeFinding(const jtqLoadView& load, const jtqRepair& repair,
                                 jtqPendingFinding refusal) {
  using Mistake = jtqRepair::Mistake;
  const std::string found =
      repair.word >= 0 && repair.word < load.tokenCount() ? load.word(repair.word) : "";
  jtqWordRef at = scriptWord(repair.word);
  jtqPendingFinding mistake = finding(jtqFindingId::NoReport, at, "");
  switch (repair.mistake) {
    case Mistake::MissingCend:
    case Mistake::MissingAend: {
      at.atEnd = true;
      const bool category = repair.mistake == Mistake::MissingCend;
      const std::string to = repair.ranInto < 0 ? std::string("the end of the script")
                                                : quotedWord(load.word(repair.ranInto));
      mistake = category ? finding(jtqFindingId::MissingCend, at,
                                   findingText(jtqFindingId::MissingCend,
                                               {load.opening(repair.opened), to}))
                         : finding(jtqFindingId::MissingAend, at,
                                   findingText(jtqFindingId::MissingAend,
                                               {load.opening(repair.opened)}));
      mistake.fix.push_back({at, " " + repair.keyword});
      break;
    }
    case Mistake::GluedKeyword:
    case Mistake::KeywordCase:
    case Mistake::MisspelledKeyword:
      mistake = keywordMistakeFinding(load, repair);
      break;
    case Mistake::MissingHeader:
      mistake = finding(jtqFindingId::MissingHeader, at,
                        findingText(jtqFindingId::MissingHeader, {quotedWord(found)}));
      break;
    case Mistake::WrongName:
      // The refusal names the word itself; the repair is its fix.
      refusal.fix.push_back({refusal.at, repair.keyword});
      return refusal;
    case Mistake::None:
      return refusal;
  }
  // Where the run noticed it, when that is another place.
  const jtqWordRef& noticed = refusal.at;
  const bool samePlace = noticed.inModeSource == mistake.at.inModeSource &&
                         noticed.word == mistake.at.word && !mistake.at.atEnd &&
                         noticed.offset == mistake.at.offset;
  if (!samePlace) mistake.notes.push_back({noticed, std::move(refusal.message)});
  return mistake;
}

// ---------------------------------------------------------------------------
// The check

// One load of the check, the run's way, and what it reported: its script
// and mode report to its own list, never to the console.
struct jtqCheckLoad {
  jtqReportList reports;  // made first, so that it outlives the objects that report to it
  jtqScript script;
  jtqMode mode;
  bool refused = false;
  std::vector<jtqException> reported;  // the lines of the load itself

  jtqCheckLoad() {
    script.reports = &reports;
    mode.reports = &reports;
  }
  jtqCheckLoad(const jtqCheckLoad&) = delete;
  jtqCheckLoad& operator=(const jtqCheckLoad&) = delete;
  ~jtqCheckLoad() {
    releaseLoad(script, mode);
    releaseTokens(script.tokens);
  }
};

// A load of the script `script` the run's way, or, given `words`, of those
// words in place of the script's: they are moved into the load, which
// reads them where they are. `spareWords`: room in the word array for the
// words that repairs may insert, so that none moves it.
std::unique_ptr<jtqCheckLoad> checkLoad(const jtqTextSource& script,
                                        const jtqTextSource& modeSource,
                                        std::vector<std::string>* words,
                                        std::size_t spareWords = 0) {
  auto load = std::make_unique<jtqCheckLoad>();
  load->script.source = script;
  if (words == nullptr) {
    load->refused = !tryLoadScript(load->script, load->mode, modeSource, spareWords);
  } else {
    load->script.tokens = std::move(*words);
    load->script.tokenCount = static_cast<std::int32_t>(load->script.tokens.size());
    load->refused = !tryRunLoadPipeline(load->script, load->mode, modeSource);
  }
  load->reported = std::move(load->reports.lines);
  load->reports.lines.clear();
  return load;
}

// Takes `load`, whose grouping build failed, up again at `point` over
// `words`, its own words as a repair edited them: the run's build from
// there on, as a load of those words would make it.
void resumeCheckLoad(jtqCheckLoad& load, std::vector<std::string> words, jtqBuildPoint point) {
  load.script.tokens = std::move(words);
  load.script.tokenCount = static_cast<std::int32_t>(load.script.tokens.size());
  load.refused = !tryResumeLoadPipeline(load.script, load.mode, point);
  load.reported = std::move(load.reports.lines);
  load.reports.lines.clear();
}

// Whether the refused `load` ran its grouping build: every stage before it
// passed, so only the build's records and the words after the header speak
// of the mistake.
bool builtGroupings(const jtqCheckLoad& load) {
  return !load.mode.status.raised && !load.mode.kinds.empty();
}

// The header's words: a repair of one of them changes what the stages
// before the build read.
constexpr std::int64_t kHeaderWords = 3;

// A place in the repaired words as a place in the file's.
jtqWordRef original(const jtqWordCopy& copy, jtqWordRef ref) {
  if (ref.inModeSource || ref.word < 0) return ref;
  if (ref.word >= static_cast<std::int64_t>(copy.size())) return ref;
  const jtqWordOrigin origin = copy.origin(static_cast<std::size_t>(ref.word));
  jtqWordRef mapped;
  mapped.word = origin.word;
  if (origin.atEnd) {
    mapped.offset = origin.offset;
    mapped.length = origin.length;
    mapped.atEnd = true;
    return mapped;
  }
  mapped.offset = origin.offset + ref.offset;
  if (ref.length >= 0) {
    mapped.length = ref.length;
  } else if (origin.length >= 0) {
    mapped.length = std::max<std::int64_t>(origin.length - ref.offset, 0);
  }
  mapped.atEnd = ref.atEnd;
  return mapped;
}

void mapFinding(const jtqWordCopy& copy, jtqPendingFinding& finding) {
  finding.at = original(copy, finding.at);
  for (jtqPendingNote& note : finding.notes) note.at = original(copy, note.at);
  for (jtqPendingNote& edit : finding.fix) edit.at = original(copy, edit.at);
}

// Whether a refusal is one that a repair may follow: the script's words are
// at fault, not a file.
bool repairable(jtqFindingId id) {
  switch (id) {
    case jtqFindingId::NoSuchFile:
    case jtqFindingId::UnreadableFile:
    case jtqFindingId::DirectoryFile:
    case jtqFindingId::NotAFile:
    case jtqFindingId::ChangedScript:
    case jtqFindingId::NoModeSource:
    case jtqFindingId::ModeSourceNotAFile:
    case jtqFindingId::ChangedModeSource:
    case jtqFindingId::BadKindWord:
    case jtqFindingId::CorruptKind:
    case jtqFindingId::NoReport:
      return false;
    default:
      return true;
  }
}

// Drops the warnings of `ignored` kinds, those of `pending` from `first`
// on and those of `compact`, each compact one still after the same others.
void dropIgnored(std::vector<jtqPendingFinding>& pending, std::size_t first,
                 std::vector<jtqPendingCompact>& compact, const jtqFindingSet& ignored) {
  // keptBefore[k - first]: how many of pending[first, k) stay.
  std::vector<std::uint32_t> keptBefore(pending.size() - first + 1);
  std::size_t kept = first;
  for (std::size_t k = first; k < pending.size(); ++k) {
    keptBefore[k - first] = static_cast<std::uint32_t>(kept - first);
    if (ignored.has(pending[k].id)) continue;
    if (kept != k) pending[kept] = std::move(pending[k]);
    ++kept;
  }
  keptBefore.back() = static_cast<std::uint32_t>(kept - first);
  if (kept != pending.size()) {
    for (jtqPendingCompact& each : compact) {
      each.after = static_cast<std::uint32_t>(first) + keptBefore[each.after - first];
    }
  }
  pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(kept), pending.end());
  compact.erase(std::remove_if(compact.begin(), compact.end(),
                               [&](const jtqPendingCompact& each) { return ignored.has(each.id); }),
                compact.end());
}

std::string reportLinesOf(const std::vector<jtqException>& reported) {
  std::string lines;
  for (const jtqException& error : reported) {
    lines += reportLineText(error) + "\n";
  }
  return lines;
}

}  // namespace

jtqCheckReport checkScript(const jtqTextSource& script, const std::string& scriptName,
                           const jtqTextSource& modeSource, const std::string& modeSourceName,
                           const jtqCheckOptions& options) {
  jtqCheckReport report;
  jtqCheckFiles files{script, scriptName, modeSourceName, modeSource, {}};
  std::vector<jtqPendingFinding> pending;

  // Each round inserts at most one word.
  const std::size_t spareWords =
      options.maxErrors > 0 ? static_cast<std::size_t>(options.maxErrors) : 64;
  std::unique_ptr<jtqCheckLoad> load = checkLoad(script, modeSource, nullptr, spareWords);
  if (options.firstLoad) options.firstLoad(load->script, load->mode, !load->refused);
  report.refused = load->refused;
  report.reportLines = reportLinesOf(load->reported);
  if (report.refused) {
    report.reportLines += "FATAL " + reportLineText(errMainRoutine) + "\n";
  }

  // After a refusal: the repair of each error, loaded the run's way, until
  // a load passes or no repair is certain.
  // The words as repairs edit them: each load's own, moved from it to the
  // copy for the repair and back into the next load, never copied; a
  // script that loads costs no more than its load.
  jtqWordCopy copy(std::vector<std::string>{});
  bool copied = false;
  bool first = true;
  int errors = 0;
  bool namesRead = false;
  jtqRepairRounds rounds;
  // What the search for a category that ran on learnt of the records that
  // stand from round to round.
  jtqOverrunScan overrunScan;
  while (load->refused) {
    // Read once, when a load first stops at the mode's name.
    if (!namesRead && !load->reported.empty() &&
        load->reported.front().code == errIncompleteOrNoneFound.code) {
      namesRead = true;
      files.modeNames = definedModeNames(modeSource);
    }
    const jtqLoadView view{load->script, load->mode};
    jtqPendingFinding refusal = refusalOf(view, load->reported, files, first);
    const std::int32_t code = load->reported.empty() ? 0 : load->reported.front().code;
    // A grouping that ran on to the end leaves no word unread.
    const bool readToEnd = load->script.readToEnd;
    jtqRepair repair;
    // A mistake that a repair names is in the words too, so this holds of
    // the error below as well.
    const bool wordsAtFault = repairable(refusal.id);
    if (wordsAtFault) {
      repair = findRepair(load->script, load->mode, code, files.modeNames, &overrunScan);
    }
    const bool certain =
        repair.mistake != jtqRepair::Mistake::None && repair.mistake != jtqRepair::Mistake::MissingHeader;
    jtqPendingFinding error = mistakeFinding(view, repair, std::move(refusal));
    ++errors;
    // Said only where words follow that the check then leaves unread.
    if (wordsAtFault && !certain && error.fix.empty() && !readToEnd && error.at.word >= 0 &&
        error.at.word + 1 < load->script.tokenCount) {
      error.notes.push_back({error.at, findingText(jtqFindingId::NoteUncertain, {})});
    } else if (certain && errors == options.maxErrors) {
      error.notes.push_back({error.at, findingText(jtqFindingId::NoteTooManyErrors, {})});
      report.capped = true;
    }
    mapFinding(copy, error);
    // A repair that led back to an error already found made no progress:
    // the check stops rather than say it again.
    if (rounds.repeats(error)) break;
    rounds.note(error);
    pending.push_back(std::move(error));
    if (!certain || errors == options.maxErrors) break;

    // Read off the load's words and records before the repair is made.
    const jtqRepairReach reach = repairReach(repair, load->script);
    // The records that stand hold views of the words before the edit,
    // which stay where they are unless the array must grow.
    const std::vector<std::string>& words = load->script.tokens;
    const bool resume = builtGroupings(*load) && reach.firstChanged >= kHeaderWords &&
                        words.size() < words.capacity();
    jtqBuildPoint point =
        resume ? load->script.resumePointAfter(load->mode, reach.firstChanged, reach.countKept)
               : jtqBuildPoint{};
    // What the repair leaves after it, which the build may take over.
    point.keptFrom = reach.firstKept;
    point.shift = reach.shift;
    // The load's words are the copy's as the last repair left them (the
    // file's, before the first): the load reads them and changes none.
    if (!copied) {
      copy = jtqWordCopy(std::move(load->script.tokens));
      copied = true;
    } else {
      copy.giveBack(std::move(load->script.tokens));
    }
    if (resume) {
      // The load goes on from the first reading that the repair reaches,
      // over the same words and records: those before it stand.
      applyRepair(repair, copy);
      resumeCheckLoad(*load, copy.lend(), point);
      overrunScan.keepBefore(load->mode, point);
    } else {
      // A repair of the header, or of what the mode's stages read: the
      // load is made again, over the same words. The last load goes first,
      // one at a time.
      load.reset();
      overrunScan = jtqOverrunScan();
      applyRepair(repair, copy);
      std::vector<std::string> words = copy.lend();
      load = checkLoad(script, modeSource, &words);
    }
    first = false;
  }
  std::vector<jtqPendingCompact> compact;
  std::shared_ptr<const std::vector<std::string>> words;
  if (!load->refused) {
    // Playback's queries are not run, but what a warning asks of the
    // records would report to the load's list, not to the console.
    // Added to the errors where they are: one list of findings, never two.
    const jtqFindingSet ignored(options.ignored);
    const std::size_t errorCount = pending.size();
    jtqPendingFindings found{std::move(pending), {}};
    // The warnings of the first load read its forecast, which a reader of
    // that load may take over.
    const bool handOver = options.firstForecast && !report.refused;
    jtqPlaybackForecast forecast;
    findPlaybackWarnings(jtqLoadView{load->script, load->mode}, found, ignored,
                         handOver ? &forecast : nullptr);
    if (handOver) options.firstForecast(forecast);
    pending = std::move(found.whole);
    compact = std::move(found.compact);
    // With no code ignored there is nothing to drop: no pass over them.
    if (!ignored.empty()) dropIgnored(pending, errorCount, compact, ignored);
    // The errors of the rounds and these together are at most the most
    // errors asked.
    const std::size_t most =
        options.maxErrors > 0 ? static_cast<std::size_t>(std::max(options.maxErrors - errors, 0))
                              : std::numeric_limits<std::size_t>::max();
    addKeywordMistakes(load->script, load->mode, modeSource, most, pending, errorCount);
    if (report.refused) {
      for (std::size_t k = errorCount; k < pending.size(); ++k) mapFinding(copy, pending[k]);
    }
    // The compact findings' texts are made from the load's words when
    // read: they are kept, the rest of the load goes.
    if (!compact.empty()) {
      words = std::make_shared<const std::vector<std::string>>(std::move(load->script.tokens));
    }
  }
  load.reset();
  jtqWordMapping toFile;
  if (report.refused && !compact.empty()) {
    toFile.place = [&copy](const jtqWordRef& ref) { return original(copy, ref); };
    toFile.runFrom = [&copy](std::int64_t word) -> std::int64_t {
      if (word < 0 || word >= static_cast<std::int64_t>(copy.size())) return 0;
      return static_cast<std::int64_t>(copy.runFrom(static_cast<std::size_t>(word)));
    };
  }
  report.findings = placeFindings(std::move(pending), std::move(compact), std::move(words), toFile,
                                  script, scriptName, modeSource, modeSourceName);
  return report;
}
