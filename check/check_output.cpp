#include "check/check_output.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <map>
#include <memory>
#include <ostream>
#include <string_view>
#include <thread>
#include <vector>

#include "check/compact_texts.h"
#include "check/ordered_blocks.h"
#include "check/finding_table.h"
#include "console/visible_text.h"
#include "text/display_width.h"
#include "text/source_lines.h"

namespace {

// The character set that `text` is shown in: bytes above 127 escaped too
// unless `keepHigh` (the locale's character set is UTF-8).
jtqCharset charsetOf(bool keepHigh) { return keepHigh ? jtqCharset::Utf8 : jtqCharset::Ascii; }

std::string escaped(const std::string& text, bool keepHigh) {
  return visibleText(text, charsetOf(keepHigh));
}

// A file name as the editor must find it again: only the controls escaped.
void appendName(std::string& out, const std::string& name) {
  appendVisibleText(out, name, jtqCharset::CodePage);
}

// The place of a finding or a note in its file.
jtqPlaceInFile placeInFile(const jtqSourcePlace& place) {
  return {place.line, place.column, place.length};
}

std::string shownLine(const std::string& line, bool utf8);

// The columns that the first `bytes` bytes of `line` take as shownLine
// shows it: as a terminal draws UTF-8 when `utf8` (wide characters two,
// combining marks none), else one for each byte.
std::size_t columnsOf(const std::string& line, std::size_t bytes, bool utf8) {
  const std::size_t kept = std::min(bytes, line.size());
  const std::size_t columns =
      utf8 ? static_cast<std::size_t>(displayWidth(shownLine(line, true), kept)) : kept;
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
  const auto ask = [&](const std::string& file, const jtqPlaceInFile& place) {
    if (place.length > 0 || place.line > 1 || place.column > 1) {
      asked[file].push_back(place.line);
    }
  };
  const jtqFindingList& findings = report.findings;
  jtqCompactFinding compact;
  jtqCheckFinding finding;
  for (std::size_t i = 0; i < findings.size(); ++i) {
    if (findings.getCompact(i, compact)) {
      ask(findings.compactFile(), compact.place);
      if (compactKindHasNote(compact.id)) ask(findings.compactFile(), compact.notePlace);
      continue;
    }
    findings.get(i, finding);
    ask(finding.place.file, placeInFile(finding.place));
    for (const jtqCheckNote& note : finding.notes) ask(note.place.file, placeInFile(note.place));
  }
  jtqLineTexts texts;
  for (const auto& [file, lines] : asked) {
    const std::vector<std::string> found = findSourceLines(jtqTextSource::file(file), lines);
    for (std::size_t i = 0; i < lines.size(); ++i) texts[{file, lines[i]}] = found[i];
  }
  return texts;
}

// The part of a shown line that an excerpt writes: its characters
// [first, last), with "..." before it when it does not begin the line and
// after it when it does not end it.
struct jtqExcerptWindow {
  std::size_t first = 0;
  std::size_t last = 0;
  bool cutBefore() const { return first > 0; }
};

// The lines of a report are written in blocks of about this many bytes,
// whole lines each: few writes on unbuffered standard error, and never
// the whole report held at once. A quarter of a pipe enlarged to a
// mebibyte, so that the next block finds room while the reader still
// reads the ones before.
constexpr std::size_t kWriteBlock = 1 << 18;

constexpr std::size_t kCutMarkColumns = 3;  // "..."
constexpr std::size_t kNarrowestWindow = 10;

// The window of a line that takes `count` columns that fits `width` columns,
// marks included, around the column `caret`: the whole line when it
// fits (or when `width` is 0), else a third of the window before the
// caret where the line has that much.
jtqExcerptWindow excerptWindow(std::size_t count, std::size_t caret, std::size_t width) {
  jtqExcerptWindow window{0, count};
  if (width == 0 || count <= width) return window;
  const std::size_t inner = std::max(width, kNarrowestWindow + 2 * kCutMarkColumns) - 2 * kCutMarkColumns;
  window.first = caret > inner / 3 ? caret - inner / 3 : 0;
  if (window.first == 0) {
    window.last = inner + kCutMarkColumns;
  } else if (window.first + inner >= count) {
    window.last = count;
    window.first = count - (inner + kCutMarkColumns);
  } else {
    window.last = window.first + inner;
  }
  return window;
}

// The source line of `place` in `file`, a caret line under it and, for
// `fix`, the text of each edit on that line under where it goes; on a
// terminal of `width` columns (0: any width), the line is cut to a window
// around the caret.
void appendSource(std::string& lines, const jtqLineTexts& texts, const std::string& file,
                  const jtqPlaceInFile& place, const std::vector<jtqFixEdit>& fix, bool utf8,
                  std::size_t width) {
  const auto found = texts.find({file, place.line});
  if (found == texts.end() || found->second.empty()) return;
  const std::string& source = found->second;
  const std::string number = std::to_string(place.line);
  const std::string gutter(std::max<std::size_t>(number.size(), 4), ' ');
  const std::string margin = gutter.substr(number.size()) + number + " | ";
  const std::string blank = gutter + " | ";
  // The shown line has a byte for each byte of the source; a character
  // begins at each of `starts`, in the column of the same index in
  // `startColumns` (as a terminal draws it), and the line takes `count`
  // columns. The window is cut at characters, never inside one.
  const std::string shown = shownLine(source, utf8);
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (!utf8 || (static_cast<unsigned char>(shown[i]) & 0xC0) != 0x80) starts.push_back(i);
  }
  std::vector<std::size_t> startColumns(starts.size());
  std::size_t count = 0;
  for (std::size_t k = 0; k < starts.size(); ++k) {
    startColumns[k] = count;
    const std::size_t next = k + 1 < starts.size() ? starts[k + 1] : shown.size();
    count += utf8 ? static_cast<std::size_t>(
                        displayWidth(shown.substr(starts[k], next - starts[k])))
                  : 1;
  }
  const auto columnOf = [&](std::int64_t column) {
    return columnsOf(source, static_cast<std::size_t>(column - 1), utf8);
  };
  const std::size_t caret = columnOf(place.column);
  const jtqExcerptWindow window =
      excerptWindow(count, caret, width > margin.size() ? width - margin.size() : width == 0 ? 0 : 1);
  const std::size_t lead = window.cutBefore() ? kCutMarkColumns : 0;
  // The byte where the first character at or after `column` begins.
  const auto byteOf = [&](std::size_t column) {
    const auto k = static_cast<std::size_t>(
        std::lower_bound(startColumns.begin(), startColumns.end(), column) - startColumns.begin());
    return k < starts.size() ? starts[k] : shown.size();
  };
  lines += margin + (window.cutBefore() ? "..." : "") +
           shown.substr(byteOf(window.first), byteOf(window.last) - byteOf(window.first)) +
           (window.last < count ? "..." : "") + '\n';
  // A column of the line as a column of the window, the marks counted;
  // one before the window is taken as its first.
  const auto at = [&](std::size_t character) {
    return std::string(lead + (character > window.first ? character - window.first : 0), ' ');
  };
  std::string caretLine = "^";
  const std::size_t end = std::min(columnOf(place.column + place.length), window.last);
  if (end > caret + 1) caretLine += std::string(end - caret - 1, '~');
  lines += blank + at(caret) + caretLine + '\n';
  for (const jtqFixEdit& edit : fix) {
    if (edit.place.file != file || edit.place.line != place.line) continue;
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
    std::string shownText = at(columnOf(column)) + escaped(text, utf8);
    // Cut as the line above is, at the same right edge.
    const std::size_t room = lead + (window.last - window.first) + kCutMarkColumns;
    if (width > 0 && window.last - window.first < count &&
        columnsOf(shownText, shownText.size(), utf8) > room) {
      std::size_t keep = 0;
      for (std::size_t columns = 0; keep < shownText.size(); ++keep) {
        if (utf8 && (static_cast<unsigned char>(shownText[keep]) & 0xC0) == 0x80) continue;
        if (columns++ == room - kCutMarkColumns) break;
      }
      shownText = shownText.substr(0, keep) + "...";
    }
    lines += blank + shownText + '\n';
  }
}

// The lines of a report as they are made: one buffer, handed on in
// blocks of whole lines, into which each text is made where it goes. The
// pieces that the report puts between the texts (the places, the words
// around a message, a line's end) are gathered first in a small array
// and enter the buffer together: an append costs more than its bytes.
class jtqReportLines {
 public:
  explicit jtqReportLines(bool utf8) : charset(charsetOf(utf8)) {
    lines.reserve(kWriteBlock + kWriteBlock / 4);
  }

  // Adds `bytes` after what was put or made before.
  void put(std::string_view bytes) {
    if (gathered + bytes.size() > sizeof pieces) {
      gather();
      if (bytes.size() > sizeof pieces) {
        lines.append(bytes);
        return;
      }
    }
    std::memcpy(pieces + gathered, bytes.data(), bytes.size());
    gathered += bytes.size();
  }
  void put(char byte) {
    if (gathered == sizeof pieces) gather();
    pieces[gathered++] = byte;
  }

  // Adds "FILE:LINE:COLUMN" of a place in `file`, the name's visible form
  // made once for the places of one file in a row.
  void put(const std::string& file, const jtqPlaceInFile& at) {
    if (file != shownFor || shownName.empty()) {
      shownFor = file;
      shownName.clear();
      appendName(shownName, file);
      shownName += ':';
    }
    put(std::string_view(shownName));
    putNumber(at.line);
    put(':');
    putNumber(at.column);
  }

  // The lines, all that was put into them included, for a text to be
  // appended to them.
  std::string& text() {
    gather();
    return lines;
  }

  // Adds a message or a note's text as `make(text)` appends it, made
  // visible where it lies.
  template <typename Make>
  void message(Make&& make) {
    std::string& out = text();
    const std::size_t from = out.size();
    make(out);
    makeVisibleFrom(out, from, charset);
  }

  // Whether the lines made so far fill a block.
  bool full() const { return lines.size() + gathered >= kWriteBlock; }

  // Hands the lines made so far to `give`, and starts again over the
  // memory it leaves.
  void handOn(const jtqBlockSink& give) {
    gather();
    give(lines);
    lines.clear();
    lines.reserve(kWriteBlock + kWriteBlock / 4);
  }

 private:
  void gather() {
    lines.append(pieces, gathered);
    gathered = 0;
  }

  void putNumber(std::int64_t n) {
    constexpr std::size_t kDigits = 20;  // a 64-bit number and its sign
    if (gathered + kDigits > sizeof pieces) gather();
    const auto made = std::to_chars(pieces + gathered, pieces + sizeof pieces, n);
    gathered = static_cast<std::size_t>(made.ptr - pieces);
  }

  jtqCharset charset;
  std::string lines;
  char pieces[256];
  std::size_t gathered = 0;
  std::string shownFor;
  std::string shownName;
};

// What every finding's lines are made from, shared by the threads that
// make them, read by all and changed by none.
struct jtqReportSources {
  const jtqFindingList& findings;
  const jtqCheckStyle& style;
  const jtqLineTexts& texts;
  const jtqFindingSet& ignored;
};

// Makes the lines of findings, one at a time, over memory of its own: one
// for each thread at work.
class jtqFindingLines {
 public:
  explicit jtqFindingLines(const jtqReportSources& from) : from(from) {}

  // Adds the lines of finding `i` to `lines` and counts it in `tally`;
  // nothing for a finding that the style silences.
  void add(std::size_t i, jtqReportLines& lines, jtqCheckTally& tally) {
    const jtqFindingList& findings = from.findings;
    const jtqCheckStyle& style = from.style;
    // A compact finding is written from its record, its texts made in the
    // lines; any other is made whole over the last one's memory.
    if (findings.getCompact(i, compact)) {
      if (from.ignored.has(compact.id)) return;
      const std::string& compactFile = findings.compactFile();
      const std::vector<std::string>& words = findings.compactWords();
      const jtqFindingRow& row = findingRow(compact.id);
      const bool error = row.level != jtqFindingLevel::Warning;
      (error ? tally.errors : tally.warnings) += 1;
      lines.put(compactFile, compact.place);
      lines.put(error ? ": error: " : ": warning: ");
      lines.message([&](std::string& to) { appendCompactMessage(compact.id, compact.words, words, to); });
      lines.put(" [");
      lines.put(row.code);
      lines.put("]\n");
      if (style.terminal) {
        appendSource(lines.text(), from.texts, compactFile, compact.place, {}, style.utf8,
                     style.columns);
      }
      if (compactKindHasNote(compact.id)) {
        lines.put(compactFile, compact.notePlace);
        lines.put(": note: ");
        lines.message([&](std::string& to) { appendCompactNote(compact.id, compact.words, words, to); });
        lines.put('\n');
        if (style.terminal) {
          appendSource(lines.text(), from.texts, compactFile, compact.notePlace, {}, style.utf8,
                       style.columns);
        }
      }
      return;
    }
    findings.get(i, finding);
    if (std::find(style.ignored.begin(), style.ignored.end(), finding.code) != style.ignored.end()) {
      return;
    }
    const bool error = finding.severity == jtqSeverity::Error;
    (error ? tally.errors : tally.warnings) += 1;
    lines.put(finding.place.file, placeInFile(finding.place));
    lines.put(error ? ": error: " : ": warning: ");
    lines.message([&](std::string& to) { to += finding.message; });
    lines.put(" [");
    lines.put(std::string_view(finding.code));
    lines.put("]\n");
    if (style.terminal) {
      appendSource(lines.text(), from.texts, finding.place.file, placeInFile(finding.place),
                   finding.fix, style.utf8, style.columns);
    }
    for (const jtqCheckNote& note : finding.notes) {
      lines.put(note.place.file, placeInFile(note.place));
      lines.put(": note: ");
      lines.message([&](std::string& to) { to += note.text; });
      lines.put('\n');
      if (style.terminal) {
        appendSource(lines.text(), from.texts, note.place.file, placeInFile(note.place), {},
                     style.utf8, style.columns);
      }
    }
  }

 private:
  const jtqReportSources& from;
  jtqCompactFinding compact;
  jtqCheckFinding finding;
};

// The findings are made in parts of this many, each by one thread.
constexpr std::size_t kFindingsPerPart = 1024;
// A report of fewer parts than this is made on the calling thread alone:
// a thread would cost more than it saves.
constexpr std::size_t kFewestPartsForThreads = 8;
// The threads worth starting to make the lines of `findings` findings.
std::size_t makersFor(std::size_t findings, std::size_t most) {
  const std::size_t parts = (findings + kFindingsPerPart - 1) / kFindingsPerPart;
  if (parts < kFewestPartsForThreads) return 0;
  const unsigned cores = std::thread::hardware_concurrency();
  const std::size_t makers = cores > 0 ? std::min<std::size_t>(most, cores - 1) : most;
  return makers > 1 ? makers : 0;
}

}  // namespace

jtqCheckTally writeCheckReport(const jtqCheckReport& report, const jtqCheckStyle& style,
                               std::ostream& out, std::ostream& diagnostics) {
  out << report.reportLines;
  out.flush();

  const jtqLineTexts texts = style.terminal ? sourceLinesOf(report) : jtqLineTexts();
  const jtqFindingSet ignored(style.ignored);
  const jtqFindingList& findings = report.findings;
  const jtqReportSources sources{findings, style, texts, ignored};
  // Written in blocks: standard error is unbuffered, and a line at a time
  // would cost a write each. A long report is made in parts by a few
  // threads, each with its own lines and tally, and written in order; a
  // short one part after part on this thread.
  const std::size_t makers = makersFor(findings.size(), style.threads);
  const std::size_t parts = (findings.size() + kFindingsPerPart - 1) / kFindingsPerPart;
  std::vector<jtqCheckTally> tallies(std::max<std::size_t>(makers, 1));
  // Each thread's makers of lines, made when it first makes a part.
  struct jtqMaking {
    jtqFindingLines findingLines;
    jtqReportLines lines;
  };
  std::vector<std::unique_ptr<jtqMaking>> making(tallies.size());
  const jtqPartMaker make = [&](std::size_t part, std::size_t maker, const jtqBlockSink& give) {
    if (!making[maker]) {
      making[maker] = std::make_unique<jtqMaking>(jtqMaking{jtqFindingLines(sources),
                                                            jtqReportLines(style.utf8)});
    }
    jtqFindingLines& each = making[maker]->findingLines;
    jtqReportLines& lines = making[maker]->lines;
    const std::size_t end = std::min(findings.size(), (part + 1) * kFindingsPerPart);
    // Counted apart from the other threads' tallies, which may share its
    // cache line, and added once the part is made.
    jtqCheckTally tally;
    for (std::size_t i = part * kFindingsPerPart; i < end; ++i) {
      each.add(i, lines, tally);
      if (lines.full()) lines.handOn(give);
    }
    lines.handOn(give);
    tallies[maker].errors += tally.errors;
    tallies[maker].warnings += tally.warnings;
  };
  const jtqBlockWriter write = [&](const std::string& block) {
    if (!block.empty()) diagnostics.write(block.data(), static_cast<std::streamsize>(block.size()));
  };
  makeInOrder(parts, makers, make, write, 2 * kWriteBlock);
  jtqCheckTally tally;
  for (const jtqCheckTally& each : tallies) {
    tally.errors += each.errors;
    tally.warnings += each.warnings;
  }
  if (report.capped && style.terminal && !findings.empty()) {
    // For a person, after the excerpts: said once more where it is read
    // last. An editor's reader has it in the note on the last error.
    std::string last;
    appendName(last, findings.front().place.file);
    last += ": stopped after " + std::to_string(tally.errors) +
            " errors; more may follow (see --max-errors)\n";
    write(last);
  }
  diagnostics.flush();
  return tally;
}
