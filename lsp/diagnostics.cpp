#include "lsp/diagnostics.h"

#include <memory>

#include "console/visible_text.h"
#include "lsp/editor_range.h"
#include "lsp/text_layout.h"

namespace {

// LSP's DiagnosticSeverity values.
constexpr int kSeverityError = 1;
constexpr int kSeverityWarning = 2;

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

  // The LSP Range of `place` in file `index`: its word, or an empty range
  // at the file's start for the file as a whole. Without the file's text
  // each byte counts as a character.
  nlohmann::json range(const jtqSourcePlace& place, int index) const {
    const jtqTextLayout* layout = index >= 0 ? layouts[static_cast<std::size_t>(index)].get() : nullptr;
    if (layout == nullptr) {
      return rangeJson({place.line - 1, place.column - 1},
                       {place.line - 1, place.column - 1 + place.length});
    }
    const std::size_t begin = layout->offsetOfPlace(place.line, place.column);
    const std::size_t end = begin + static_cast<std::size_t>(place.length > 0 ? place.length : 0);
    return rangeJson(layout->positionOf(begin), layout->positionOf(end));
  }

  // An LSP Location of `place`; the file's own name as a URI when it is
  // none of `files`.
  nlohmann::json location(const jtqSourcePlace& place) const {
    const int index = fileOf(place);
    const std::string uri = index >= 0 ? files[static_cast<std::size_t>(index)].uri : place.file;
    return {{"uri", uri}, {"range", range(place, index)}};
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
// their visible form, as the check writes them to a terminal.
std::string shownMessage(const std::string& text) { return visibleText(text, jtqCharset::Utf8); }

nlohmann::json diagnosticOf(const jtqCheckFinding& finding, const jtqPlaceMap& places) {
  const bool here = places.fileOf(finding.place) == 0;
  nlohmann::json related = nlohmann::json::array();
  std::string message = shownMessage(finding.message);
  nlohmann::json range;
  if (here) {
    range = places.range(finding.place, 0);
  } else {
    range = rangeJson({0, 0}, {0, 0});
    message = jtqPlaceMap::written(finding.place) + ": " + message;
    related.push_back(
        {{"location", places.location(finding.place)}, {"message", shownMessage(finding.message)}});
  }
  for (const jtqCheckNote& note : finding.notes) {
    related.push_back({{"location", places.location(note.place)}, {"message", shownMessage(note.text)}});
  }
  nlohmann::json diagnostic = {
      {"range", range},
      {"severity", finding.severity == jtqSeverity::Error ? kSeverityError : kSeverityWarning},
      {"code", finding.code},
      {"source", "jtq"},
      {"message", message},
  };
  if (!related.empty()) diagnostic["relatedInformation"] = related;
  return diagnostic;
}

// Whether two LSP ranges meet (touching counts).
bool meets(const nlohmann::json& a, const nlohmann::json& b) {
  const auto key = [](const nlohmann::json& position) {
    return std::make_pair(position.at("line").get<std::int64_t>(),
                          position.at("character").get<std::int64_t>());
  };
  return !(key(a.at("end")) < key(b.at("start")) || key(b.at("end")) < key(a.at("start")));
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
      title += "insert \"" + shownMessage(shownText(edit.text)) + "\"";
    } else if (edit.text.empty()) {
      title += "delete";
    } else {
      title += "replace with \"" + shownMessage(shownText(edit.text)) + "\"";
    }
  }
  title[0] = static_cast<char>(title[0] - 'a' + 'A');
  return title;
}

}  // namespace

nlohmann::json diagnosticsOf(const jtqCheckReport& report,
                             const std::vector<jtqFindingFile>& files) {
  const jtqPlaceMap places(files);
  nlohmann::json diagnostics = nlohmann::json::array();
  for (const jtqCheckFinding& finding : report.findings) {
    diagnostics.push_back(diagnosticOf(finding, places));
  }
  return diagnostics;
}

nlohmann::json quickFixesOf(const jtqCheckReport& report, const std::vector<jtqFindingFile>& files,
                            const nlohmann::json& range) {
  const jtqPlaceMap places(files);
  nlohmann::json actions = nlohmann::json::array();
  for (const jtqCheckFinding& finding : report.findings) {
    if (finding.fix.empty()) continue;
    const nlohmann::json diagnostic = diagnosticOf(finding, places);
    if (!meets(diagnostic.at("range"), range)) continue;
    nlohmann::json changes = nlohmann::json::object();
    for (const jtqFixEdit& edit : finding.fix) {
      const nlohmann::json location = places.location(edit.place);
      changes[location.at("uri").get<std::string>()].push_back(
          {{"range", location.at("range")}, {"newText", edit.text}});
    }
    actions.push_back({{"title", repairTitle(finding.fix)},
                       {"kind", "quickfix"},
                       {"diagnostics", nlohmann::json::array({diagnostic})},
                       {"isPreferred", true},
                       {"edit", {{"changes", changes}}}});
  }
  return actions;
}
