#include "lsp/diagnostics.h"

#include <memory>

#include "console/visible_text.h"
#include "lsp/json_text.h"
#include "lsp/text_layout.h"

namespace {

// LSP's DiagnosticSeverity values.
constexpr int kSeverityError = 1;
constexpr int kSeverityWarning = 2;

// A range of the editor's positions.
struct jtqEditorRange {
  jtqEditorPosition start;
  jtqEditorPosition end;
};

void appendPosition(std::string& out, const jtqEditorPosition& position) {
  out += "{\"character\":";
  appendJsonNumber(out, position.character);
  out += ",\"line\":";
  appendJsonNumber(out, position.line);
  out += '}';
}

void appendRange(std::string& out, const jtqEditorRange& range) {
  out += "{\"end\":";
  appendPosition(out, range.end);
  out += ",\"start\":";
  appendPosition(out, range.start);
  out += '}';
}

// The files of a check with their layouts, to turn places into ranges.
class jtqPlaceMap {
 public:
  explicit jtqPlaceMap(const std::vector<jtqFindingFile>& files) : files(files) {
    for (const jtqFindingFile& file : files) {
      layouts.push_back(file.text ? std::make_unique<jtqTextLayout>(*file.text) : nullptr);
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
    const jtqTextLayout* layout = index >= 0 ? layouts[static_cast<std::size_t>(index)].get() : nullptr;
    if (layout == nullptr) {
      return {{place.line - 1, place.column - 1}, {place.line - 1, place.column - 1 + place.length}};
    }
    const std::size_t begin = layout->offsetOfPlace(place.line, place.column);
    const std::size_t end = begin + static_cast<std::size_t>(place.length > 0 ? place.length : 0);
    return {layout->positionOf(begin), layout->positionOf(end)};
  }

  // The editor's URI of the file of `place`: the file's own name when it
  // is none of `files`.
  const std::string& uriOf(const jtqSourcePlace& place, int index) const {
    return index >= 0 ? files[static_cast<std::size_t>(index)].uri : place.file;
  }

  // An LSP Location of `place`.
  void appendLocation(std::string& out, const jtqSourcePlace& place) const {
    const int index = fileOf(place);
    out += "{\"range\":";
    appendRange(out, range(place, index));
    out += ",\"uri\":";
    appendJsonString(out, uriOf(place, index));
    out += '}';
  }

  nlohmann::json location(const jtqSourcePlace& place) const {
    std::string text;
    appendLocation(text, place);
    return nlohmann::json::parse(text);
  }

  // "FILE:LINE:COLUMN", as the check writes a place.
  static std::string written(const jtqSourcePlace& place) {
    return place.file + ":" + std::to_string(place.line) + ":" + std::to_string(place.column);
  }

  const std::vector<jtqFindingFile>& files;

 private:
  std::vector<std::unique_ptr<jtqTextLayout>> layouts;
};

// A message as an editor shows it: the words it quotes from a script in
// their visible form, as the check writes them to a terminal. Most are
// visible as they are and are not copied; a changed one is kept in `held`.
const std::string& shownMessage(const std::string& text, std::string& held) {
  if (isVisibleText(text, jtqCharset::Utf8)) return text;
  held = visibleText(text, jtqCharset::Utf8);
  return held;
}

void appendRelated(std::string& out, bool& first, const jtqPlaceMap& places,
                   const jtqSourcePlace& place, const std::string& message) {
  out += first ? "[" : ",";
  first = false;
  out += "{\"location\":";
  places.appendLocation(out, place);
  out += ",\"message\":";
  appendJsonString(out, message);
  out += '}';
}

// The diagnostic of `finding`, whose range `range` is; its keys in the
// order that dump sorts them.
void appendDiagnostic(std::string& out, const jtqCheckFinding& finding, const jtqPlaceMap& places,
                      const jtqEditorRange& range, bool here) {
  out += "{\"code\":";
  appendJsonString(out, finding.code);
  out += ",\"message\":";
  std::string held;
  const std::string& message = shownMessage(finding.message, held);
  appendJsonString(out, here ? message : jtqPlaceMap::written(finding.place) + ": " + message);
  out += ",\"range\":";
  appendRange(out, range);
  if (!here || !finding.notes.empty()) {
    out += ",\"relatedInformation\":";
    bool first = true;
    if (!here) appendRelated(out, first, places, finding.place, message);
    for (const jtqCheckNote& note : finding.notes) {
      std::string noteHeld;
      appendRelated(out, first, places, note.place, shownMessage(note.text, noteHeld));
    }
    out += ']';
  }
  out += ",\"severity\":";
  appendJsonNumber(out, finding.severity == jtqSeverity::Error ? kSeverityError : kSeverityWarning);
  out += ",\"source\":\"jtq\"}";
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
  std::string out;
  writeDiagnosticsText(report, files, out);
  return out;
}

void writeDiagnosticsText(const jtqCheckReport& report, const std::vector<jtqFindingFile>& files,
                          std::string& out) {
  const jtqPlaceMap places(files);
  out.assign(1, '[');
  // Room for a diagnostic of a warning with a note, most of them are no
  // larger: the text is seldom moved as it grows.
  out.reserve(2 + report.findings.size() * 256);
  for (const jtqCheckFinding& finding : report.findings) {
    if (out.size() > 1) out += ',';
    const bool here = places.fileOf(finding.place) == 0;
    appendDiagnostic(out, finding, places, shownRange(finding, places, here), here);
  }
  out += ']';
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
    std::string diagnostic;
    appendDiagnostic(diagnostic, finding, places, shown, here);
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
