#include "lsp/diagnostics.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>

#include "console/visible_text.h"
#include "lsp/json_text.h"
#include "lsp/text_layout.h"

namespace {

// LSP's DiagnosticSeverity values.
constexpr int kSeverityError = 1;
constexpr int kSeverityWarning = 2;

void writePosition(jtqJsonWriter& out, const jtqEditorPosition& position) {
  out.raw("{\"character\":");
  out.number(position.character);
  out.raw(",\"line\":");
  out.number(position.line);
  out.raw('}');
}

void writeRange(jtqJsonWriter& out, const jtqEditorRange& range) {
  out.raw("{\"end\":");
  writePosition(out, range.end);
  out.raw(",\"start\":");
  writePosition(out, range.start);
  out.raw('}');
}

// The files of a check with their layouts, to turn places into ranges, and
// their URIs as JSON text, written once for all the places that name them.
class jtqPlaceMap {
 public:
  explicit jtqPlaceMap(const std::vector<jtqFindingFile>& files) : files(files) {
    for (const jtqFindingFile& file : files) {
      if (file.layout == nullptr && file.text != nullptr) {
        ownLayouts.push_back(std::make_unique<jtqTextLayout>(*file.text));
      }
      layouts.push_back(file.layout != nullptr ? file.layout
                        : file.text != nullptr ? ownLayouts.back().get()
                                               : nullptr);
      uris.emplace_back();
      appendJsonString(uris.back(), file.uri);
    }
  }

  // Makes the map read only: its places may then be asked for from
  // several threads at once.
  void shareBetweenThreads() const {
    for (const jtqTextLayout* layout : layouts) {
      if (layout != nullptr) layout->findEveryLine();
    }
  }

  // The index in `files` of the file that `place` names, or -1.
  int fileOf(const jtqSourcePlace& place) const {
    for (std::size_t i = 0; i < files.size(); ++i) {
      if (files[i].name == place.file) return static_cast<int>(i);
    }
    return -1;
  }

  // The editor's range of `place` in file `index`: its word, or an empty
  // range at the file's start for the file as a whole. Without the file's
  // text each byte counts as a character.
  jtqEditorRange range(const jtqSourcePlace& place, int index) const {
    const jtqTextLayout* layout = index >= 0 ? layouts[static_cast<std::size_t>(index)] : nullptr;
    if (layout == nullptr) {
      return {{place.line - 1, place.column - 1}, {place.line - 1, place.column - 1 + place.length}};
    }
    return layout->rangeOfPlace(place.line, place.column, place.length);
  }

  // An LSP Location of `place`; its URI is the file's own name when it is
  // none of `files`.
  void writeLocation(jtqJsonWriter& out, const jtqSourcePlace& place) const {
    const int index = fileOf(place);
    out.raw("{\"range\":");
    writeRange(out, range(place, index));
    out.raw(",\"uri\":");
    if (index >= 0) {
      out.raw(uris[static_cast<std::size_t>(index)]);
    } else {
      out.string(place.file);
    }
    out.raw('}');
  }

  nlohmann::json location(const jtqSourcePlace& place) const {
    jtqJsonBytes text;
    {
      jtqJsonWriter out(text);
      writeLocation(out, place);
    }
    return nlohmann::json::parse(text);
  }

  // "FILE:LINE:COLUMN", as the check writes a place.
  static std::string written(const jtqSourcePlace& place) {
    return place.file + ":" + std::to_string(place.line) + ":" + std::to_string(place.column);
  }

  const std::vector<jtqFindingFile>& files;

 private:
  std::vector<std::unique_ptr<jtqTextLayout>> ownLayouts;  // of the files given none
  std::vector<const jtqTextLayout*> layouts;                // of each file, or null
  std::vector<std::string> uris;
};

// A message as an editor shows it: the words it quotes from a script in
// their visible form, as the check writes them to a terminal. Most are
// visible as they are and are not copied; a changed one is kept in `held`.
const std::string& shownMessage(const std::string& text, std::string& held) {
  if (isVisibleText(text, jtqCharset::Utf8)) return text;
  held = visibleText(text, jtqCharset::Utf8);
  return held;
}

// Writes a message as a JSON string in the form shownMessage gives it:
// most are printable ASCII, written as they are in one look at each byte.
void writeShown(jtqJsonWriter& out, const std::string& text) {
  if (out.printableString(text)) return;
  std::string held;
  out.string(shownMessage(text, held));
}

void writeRelated(jtqJsonWriter& out, bool& first, const jtqPlaceMap& places,
                  const jtqSourcePlace& place, const std::string& message) {
  out.raw(first ? "[{\"location\":" : ",{\"location\":");
  first = false;
  places.writeLocation(out, place);
  out.raw(",\"message\":");
  writeShown(out, message);
  out.raw('}');
}

// The diagnostic of `finding`, whose range `range` is; its keys in the
// order that dump sorts them.
void writeDiagnostic(jtqJsonWriter& out, const jtqCheckFinding& finding, const jtqPlaceMap& places,
                     const jtqEditorRange& range, bool here) {
  out.raw("{\"code\":");
  out.string(finding.code);
  out.raw(",\"message\":");
  if (here) {
    writeShown(out, finding.message);
  } else {
    std::string held;
    out.string(jtqPlaceMap::written(finding.place) + ": " + shownMessage(finding.message, held));
  }
  out.raw(",\"range\":");
  writeRange(out, range);
  if (!here || !finding.notes.empty()) {
    out.raw(",\"relatedInformation\":");
    bool first = true;
    if (!here) writeRelated(out, first, places, finding.place, finding.message);
    for (const jtqCheckNote& note : finding.notes) {
      writeRelated(out, first, places, note.place, note.text);
    }
    out.raw(']');
  }
  out.raw(",\"severity\":");
  out.number(finding.severity == jtqSeverity::Error ? kSeverityError : kSeverityWarning);
  out.raw(",\"source\":\"jtq\"}");
}

// Where the diagnostic of `finding` is shown: at its word when it lies in
// the document, else at the document's start.
jtqEditorRange shownRange(const jtqCheckFinding& finding, const jtqPlaceMap& places, bool here) {
  return here ? places.range(finding.place, 0) : jtqEditorRange{};
}

// Whether two ranges meet (touching counts).
bool meets(const jtqEditorRange& a, const jtqEditorRange& b) {
  const auto key = [](const jtqEditorPosition& position) {
    return std::make_pair(position.line, position.character);
  };
  return !(key(a.end) < key(b.start) || key(b.end) < key(a.start));
}

// An edit's text as a title names it: without the blanks that part it
// from its neighbours.
std::string shownText(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return text;
  return text.substr(first, text.find_last_not_of(' ') + 1 - first);
}

// What a repair does, in a few words: "insert "#cend"", "replace with
// "#cat"", "insert a blank", or "delete".
std::string repairTitle(const std::vector<jtqFixEdit>& fix) {
  std::string title;
  for (const jtqFixEdit& edit : fix) {
    if (!title.empty()) title += "; ";
    const bool blanks = !edit.text.empty() && edit.text.find_first_not_of(' ') == std::string::npos;
    if (edit.place.length == 0 && blanks) {
      title += "insert a blank";
    } else if (edit.place.length == 0) {
      title += "insert \"" + visibleText(shownText(edit.text), jtqCharset::Utf8) + "\"";
    } else if (edit.text.empty()) {
      title += "delete";
    } else {
      title += "replace with \"" + visibleText(shownText(edit.text), jtqCharset::Utf8) + "\"";
    }
  }
  title[0] = static_cast<char>(title[0] - 'a' + 'A');
  return title;
}

}  // namespace

std::string diagnosticsText(const jtqCheckReport& report, const std::vector<jtqFindingFile>& files) {
  jtqJsonBytes out;
  writeDiagnosticsText(report, files, out);
  return jsonTextOf(out);
}

void writeDiagnosticsText(const jtqCheckReport& report, const std::vector<jtqFindingFile>& files,
                          jtqJsonBytes& out) {
  jtqJsonWriter writer(out, 0);
  writeDiagnostics(report, files, writer);
}

namespace {

// Writes the diagnostics of the findings [from, to) of `report`, each but
// the report's first led by a comma; the array's brackets are the
// caller's.
void writeDiagnosticRun(const jtqCheckReport& report, const jtqPlaceMap& places, std::size_t from,
                        std::size_t to, jtqJsonWriter& out) {
  // Room for the first few diagnostics, and once they are written for the
  // rest at their size and an eighth more: the text is made in memory
  // taken once, not moved as it grows, whatever the length of the URIs
  // that each note repeats.
  constexpr std::size_t kSampled = 64;
  const std::size_t count = to - from;
  const std::size_t start = out.size();
  out.room(2 + std::min(count, kSampled) * 512);
  // Each finding is made over the one before, so that its strings and
  // lists reuse their memory: most findings are made with no allocation.
  jtqCheckFinding finding;
  for (std::size_t i = from; i < to; ++i) {
    if (i - from == kSampled) {
      out.room((out.size() - start) / kSampled * (count - kSampled) / 8 * 9 + 2);
    }
    if (i != 0) out.raw(',');
    report.findings.get(i, finding);
    const bool here = places.fileOf(finding.place) == 0;
    writeDiagnostic(out, finding, places, shownRange(finding, places, here), here);
  }
}

// Threads that are joined when it goes, however it goes: none outlives the
// data it works on.
class jtqJoinedThreads {
 public:
  jtqJoinedThreads() = default;
  jtqJoinedThreads(const jtqJoinedThreads&) = delete;
  jtqJoinedThreads& operator=(const jtqJoinedThreads&) = delete;
  ~jtqJoinedThreads() {
    for (std::thread& thread : threads) thread.join();
  }

  // Runs `work` on a thread of its own.
  template <typename Work>
  void start(Work work) {
    threads.reserve(threads.size() + 1);
    threads.emplace_back(std::move(work));
  }

 private:
  std::vector<std::thread> threads;
};

// The fewest findings worth a thread of their own: below that, starting
// it costs more than it saves.
constexpr std::size_t kFindingsPerThread = 2048;

}  // namespace

void writeDiagnostics(const jtqCheckReport& report, const std::vector<jtqFindingFile>& files,
                      jtqJsonWriter& out) {
  const jtqPlaceMap places(files);
  out.raw('[');
  writeDiagnosticRun(report, places, 0, report.findings.size(), out);
  out.raw(']');
}

void writeDiagnosticSlices(const jtqCheckReport& report, const std::vector<jtqFindingFile>& files,
                           std::vector<jtqJsonBytes>& slices, unsigned threads) {
  if (slices.empty()) slices.resize(1);
  const std::size_t count = report.findings.size();
  const std::size_t runs = std::max<std::size_t>(
      1, std::min({static_cast<std::size_t>(threads), slices.size(), count / kFindingsPerThread}));
  const jtqPlaceMap places(files);
  if (runs > 1) places.shareBetweenThreads();
  // Run k writes slice k; the first opens the array, the last closes it,
  // and the slices after it are left empty.
  const auto writeSlice = [&](std::size_t k) {
    jtqJsonWriter out(slices[k], 0);
    if (k == 0) out.raw('[');
    writeDiagnosticRun(report, places, count * k / runs, count * (k + 1) / runs, out);
    if (k + 1 == runs) out.raw(']');
  };
  for (std::size_t k = runs; k < slices.size(); ++k) slices[k].clear();
  std::vector<std::exception_ptr> failed(runs);
  {
    jtqJoinedThreads workers;
    const auto run = [&](std::size_t k) {
      try {
        writeSlice(k);
      } catch (...) {
        failed[k] = std::current_exception();
      }
    };
    std::size_t started = 1;
    try {
      for (; started < runs; ++started) workers.start([&run, k = started] { run(k); });
    } catch (const std::system_error&) {
      // No more threads to be had: the runs left are the caller's.
    }
    for (std::size_t k = started; k < runs; ++k) run(k);
    run(0);
  }
  for (const std::exception_ptr& failure : failed) {
    if (failure) std::rethrow_exception(failure);
  }
}

nlohmann::json diagnosticsOf(const jtqCheckReport& report,
                             const std::vector<jtqFindingFile>& files) {
  return nlohmann::json::parse(diagnosticsText(report, files));
}

nlohmann::json quickFixesOf(const jtqCheckReport& report, const std::vector<jtqFindingFile>& files,
                            const nlohmann::json& range) {
  const auto positionOf = [](const nlohmann::json& position) {
    return jtqEditorPosition{position.at("line").get<std::int64_t>(),
                             position.at("character").get<std::int64_t>()};
  };
  const jtqEditorRange asked{positionOf(range.at("start")), positionOf(range.at("end"))};
  const jtqPlaceMap places(files);
  nlohmann::json actions = nlohmann::json::array();
  for (const jtqCheckFinding& finding : report.findings) {
    if (finding.fix.empty()) continue;
    const bool here = places.fileOf(finding.place) == 0;
    const jtqEditorRange shown = shownRange(finding, places, here);
    if (!meets(shown, asked)) continue;
    jtqJsonBytes diagnostic;
    {
      jtqJsonWriter out(diagnostic);
      writeDiagnostic(out, finding, places, shown, here);
    }
    nlohmann::json changes = nlohmann::json::object();
    for (const jtqFixEdit& edit : finding.fix) {
      const nlohmann::json location = places.location(edit.place);
      changes[location.at("uri").get<std::string>()].push_back(
          {{"range", location.at("range")}, {"newText", edit.text}});
    }
    actions.push_back({{"title", repairTitle(finding.fix)},
                       {"kind", "quickfix"},
                       {"diagnostics", nlohmann::json::array({nlohmann::json::parse(diagnostic)})},
                       {"isPreferred", true},
                       {"edit", {{"changes", changes}}}});
  }
  return actions;
}
