#include "check/check_record.h"

#include <algorithm>
#include <cstdio>

#include "text/word_places.h"

namespace {

// Longest part of a word that a line quotes.
constexpr std::size_t kQuotedBytes = 40;

// The length of the valid UTF-8 character at `i` of `text`, or 0 when the
// bytes there are not one (a lone continuation byte, a cut or overlong
// sequence, a surrogate or a value past U+10FFFF).
std::size_t utf8Length(const std::string& text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char c = byte(i);
  std::size_t n = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) low = 0xA0;
    if (c == 0xED) high = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) low = 0x90;
    if (c == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + n > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < n; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  }
  return n;
}

void appendEscape(std::string& text, unsigned char c) {
  char escape[5];
  std::snprintf(escape, sizeof escape, "\\x%02X", c);
  text += escape;
}

}  // namespace

std::string quotedWord(const std::string& word) {
  std::string text = "\"";
  std::size_t i = 0;
  while (i < word.size() && i < kQuotedBytes) {
    const auto c = static_cast<unsigned char>(word[i]);
    if (c == '"' || c == '\\') {
      text += '\\';
      text += static_cast<char>(c);
      ++i;
    } else if (c < 0x20 || c == 0x7f) {
      appendEscape(text, c);
      ++i;
    } else if (c < 0x80) {
      text += static_cast<char>(c);
      ++i;
    } else if (const std::size_t n = utf8Length(word, i); n > 0) {
      if (i + n > kQuotedBytes) break;
      text.append(word, i, n);
      i += n;
    } else {
      appendEscape(text, c);
      ++i;
    }
  }
  if (i < word.size()) text += "...";
  return text + "\"";
}

std::vector<jtqCheckFinding> placeFindings(std::vector<jtqPendingFinding> pending,
                                           const jtqTextSource& script,
                                           const std::string& scriptName,
                                           const jtqTextSource& modeSource,
                                           const std::string& modeSourceName) {
  std::stable_sort(pending.begin(), pending.end(),
                   [](const jtqPendingFinding& a, const jtqPendingFinding& b) {
                     if (a.at.inModeSource != b.at.inModeSource) return b.at.inModeSource;
                     if (a.at.word != b.at.word) return a.at.word < b.at.word;
                     return a.at.offset < b.at.offset;
                   });
  // Every word asked, one list a file.
  std::vector<std::int64_t> asked[2];
  const auto ask = [&](const jtqWordRef& ref) { asked[ref.inModeSource].push_back(ref.word); };
  for (const jtqPendingFinding& finding : pending) {
    ask(finding.at);
    for (const jtqPendingNote& note : finding.notes) ask(note.at);
    for (const jtqPendingNote& edit : finding.fix) ask(edit.at);
  }
  std::vector<jtqWordPlace> places[2];
  places[0] = findWordPlaces(script, asked[0]);
  if (!asked[1].empty()) places[1] = findWordPlaces(modeSource, asked[1]);

  std::size_t next[2] = {0, 0};
  const auto place = [&](const jtqWordRef& ref) {
    const jtqWordPlace& word = places[ref.inModeSource][next[ref.inModeSource]++];
    jtqSourcePlace at;
    at.file = ref.inModeSource ? modeSourceName : scriptName;
    if (ref.word < 0 || !word.found()) return at;
    const std::int64_t offset = std::min(ref.offset, word.length);
    const std::int64_t part =
        ref.length < 0 ? word.length - offset : std::min(ref.length, word.length - offset);
    at.line = word.line;
    at.column = word.column + offset + (ref.atEnd ? part : 0);
    at.length = ref.atEnd ? 0 : part;
    return at;
  };

  std::vector<jtqCheckFinding> findings;
  findings.reserve(pending.size());
  for (jtqPendingFinding& finding : pending) {
    const jtqFindingRow& row = findingRow(finding.id);
    jtqCheckFinding out;
    out.severity = row.level == jtqFindingLevel::Warning ? jtqSeverity::Warning : jtqSeverity::Error;
    out.code = row.code;
    out.place = place(finding.at);
    out.message = std::move(finding.message);
    for (jtqPendingNote& note : finding.notes) {
      out.notes.push_back({place(note.at), std::move(note.text)});
    }
    for (jtqPendingNote& edit : finding.fix) {
      out.fix.push_back({place(edit.at), std::move(edit.text)});
    }
    findings.push_back(std::move(out));
  }
  return findings;
}
