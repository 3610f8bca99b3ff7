#include "check/check_output.h"

#include <algorithm>
#include <map>
#include <ostream>

#include "console/visible_text.h"
#include "text/source_lines.h"

namespace {

// `text` in its visible form; bytes above 127 escaped too unless
// `keepHigh` (the locale's character set is UTF-8).
std::string escaped(const std::string& text, bool keepHigh) {
  return visibleText(text, keepHigh ? jtqCharset::Utf8 : jtqCharset::Ascii);
}

// A file name as the editor must find it again: only the controls escaped.
std::string escapedName(const std::string& name) { return visibleText(name, jtqCharset::CodePage); }

std::string placeText(const jtqSourcePlace& place) {
  return escapedName(place.file) + ':' + std::to_string(place.line) + ':' +
         std::to_string(place.column);
}

// The columns that the first `bytes` bytes of `line` take as shownLine
// shows it: one for each character, continuation bytes of UTF-8 taking
// none when `utf8`, else one for each byte.
std::size_t columnsOf(const std::string& line, std::size_t bytes, bool utf8) {
  std::size_t columns = 0;
  for (std::size_t i = 0; i < bytes && i < line.size(); ++i) {
    if (!utf8 || (static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++columns;
  }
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
