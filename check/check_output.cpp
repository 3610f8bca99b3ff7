#include "check/check_output.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <ostream>

#include "text/display_width.h"
#include "text/source_lines.h"

namespace {

void appendEscape(std::string& text, unsigned char c) {
  char escape[5];
  std::snprintf(escape, sizeof escape, "\\x%02X", c);
  text += escape;
}

// `text` with control bytes escaped, and bytes above 127 too unless
// `keepHigh`.
std::string escaped(const std::string& text, bool keepHigh) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f || (byte > 0x7f && !keepHigh)) {
      appendEscape(out, byte);
    } else {
      out += c;
    }
  }
  return out;
}

std::string shownLine(const std::string& line, bool utf8);

std::string placeText(const jtqSourcePlace& place) {
  return escaped(place.file, true) + ':' + std::to_string(place.line) + ':' +
         std::to_string(place.column);
}

// The columns that the first `bytes` bytes of `line` take as shownLine
// shows it: as a terminal draws UTF-8 when `utf8` (wide characters two,
// combining marks none), else one for each byte.
std::size_t columnsOf(const std::string& line, std::size_t bytes, bool utf8) {
  const std::size_t kept = std::min(bytes, line.size());
  const std::size_t columns = utf8 ? static_cast<std::size_t>(displayWidth(shownLine(line, true), kept))
                                   : kept;
  return columns + (bytes > line.size() ? bytes - line.size() : 0);
}

// A source line as shown: tabs as one blank each and other control bytes
// as "?", so that every byte before a place keeps its column.
std::string shownLine(const std::string& line, bool utf8) {
  std::string out;
  for (const char c : line) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\t') {
      out += ' ';
    } else if (byte < 0x20 || byte == 0x7f || (byte > 0x7f && !utf8)) {
      out += '?';
    } else {
      out += c;
    }
  }
  return out;
}

// The source lines of every place in `report`, by file and line.
using jtqLineTexts = std::map<std::pair<std::string, std::int64_t>, std::string>;

jtqLineTexts sourceLinesOf(const jtqCheckReport& report) {
  std::map<std::string, std::vector<std::int64_t>> asked;
  const auto ask = [&](const jtqSourcePlace& place) {
    if (place.length > 0 || place.line > 1 || place.column > 1) {
      asked[place.file].push_back(place.line);
    }
  };
  for (const jtqCheckFinding& finding : report.findings) {
    ask(finding.place);
    for (const jtqCheckNote& note : finding.notes) ask(note.place);
  }
  jtqLineTexts texts;
  for (const auto& [file, lines] : asked) {
    const std::vector<std::string> found = findSourceLines(jtqTextSource::file(file), lines);
    for (std::size_t i = 0; i < lines.size(); ++i) texts[{file, lines[i]}] = found[i];
  }
  return texts;
}

// The source line of `place`, a caret line under it and, for `fix`, the
// text of each edit on that line under where it goes.
void appendSource(std::string& lines, const jtqLineTexts& texts, const jtqSourcePlace& place,
                  const std::vector<jtqFixEdit>& fix, bool utf8) {
  const auto found = texts.find({place.file, place.line});
  if (found == texts.end() || found->second.empty()) return;
  const std::string& source = found->second;
  const std::string number = std::to_string(place.line);
  const std::string gutter(std::max<std::size_t>(number.size(), 4), ' ');
  const std::string margin = gutter.substr(number.size()) + number + " | ";
  const std::string blank = gutter + " | ";
  const auto at = [&](std::int64_t column) {
    return std::string(columnsOf(source, static_cast<std::size_t>(column - 1), utf8), ' ');
  };
  lines += margin + shownLine(source, utf8) + '\n';
  std::string caret = "^";
  const std::int64_t width = static_cast<std::int64_t>(
      columnsOf(source, static_cast<std::size_t>(place.column - 1 + place.length), utf8) -
      columnsOf(source, static_cast<std::size_t>(place.column - 1), utf8));
  if (width > 1) caret += std::string(static_cast<std::size_t>(width - 1), '~');
  lines += blank + at(place.column) + caret + '\n';
  for (const jtqFixEdit& edit : fix) {
    if (edit.place.file != place.file || edit.place.line != place.line) continue;
    std::int64_t column = edit.place.column;
    std::string text = edit.text;
    if (text.empty()) continue;  // a removal puts nothing there
    if (text.find_first_not_of(' ') == std::string::npos) {
      // A blank alone shows nothing: show the word as it becomes.
      const auto start = static_cast<std::size_t>(place.column - 1);
      const auto cut = static_cast<std::size_t>(edit.place.column - place.column);
      text = source.substr(start, cut) + text +
             source.substr(start + cut, static_cast<std::size_t>(place.length) - cut);
      column = place.column;
    }
    lines += blank + at(column) + escaped(text, utf8) + '\n';
  }
}

}  // namespace

jtqCheckTally writeCheckReport(const jtqCheckReport& report, const jtqCheckStyle& style,
                               std::ostream& out, std::ostream& diagnostics) {
  out << report.reportLines;
  out.flush();

  const jtqLineTexts texts = style.terminal ? sourceLinesOf(report) : jtqLineTexts();
  jtqCheckTally tally;
  // Written whole at the end: standard error is unbuffered, and a line at a
  // time would cost a write each.
  std::string lines;
  for (const jtqCheckFinding& finding : report.findings) {
    if (std::find(style.ignored.begin(), style.ignored.end(), finding.code) != style.ignored.end()) {
      continue;
    }
    const bool error = finding.severity == jtqSeverity::Error;
    (error ? tally.errors : tally.warnings) += 1;
    lines += placeText(finding.place) + (error ? ": error: " : ": warning: ") +
             escaped(finding.message, style.utf8) + " [" + finding.code + "]\n";
    if (style.terminal) appendSource(lines, texts, finding.place, finding.fix, style.utf8);
    for (const jtqCheckNote& note : finding.notes) {
      lines += placeText(note.place) + ": note: " + escaped(note.text, style.utf8) + '\n';
      if (style.terminal) appendSource(lines, texts, note.place, {}, style.utf8);
    }
  }
  diagnostics.write(lines.data(), static_cast<std::streamsize>(lines.size()));
  diagnostics.flush();
  return tally;
}
