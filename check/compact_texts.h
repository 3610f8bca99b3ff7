#ifndef JTQ_CHECK_COMPACT_TEXTS_H_
#define JTQ_CHECK_COMPACT_TEXTS_H_

#include <string>
#include <vector>

#include "check/finding_list.h"
#include "check/finding_table.h"

// The texts of the findings that the check keeps compact, as a kind and
// jtqFindingWords, made from them and the script's words only when a
// finding is read: the one recipe of each such text. The kinds are those
// that can come once an entry of the schedule: a hidden entry (`word` its
// text, `other` the text of the entry shown after it, the clock time of
// their minute), and an entry's time not in digits (odd-time), an entry
// without time and text (empty-entry) or without text (no-entry-text),
// each at `word` with `other` the entry's time and the clock time read
// from it.

// Whether a compact finding of kind `id` has a note, which stands at its
// `other` word.
bool compactKindHasNote(jtqFindingId id);

// Appends to `out` the message of a compact finding of kind `id` with
// `words`, the script's words being `script`: made straight where it
// goes, such as the buffer of a report's lines.
void appendCompactMessage(jtqFindingId id, const jtqFindingWords& words,
                          const std::vector<std::string>& script, std::string& out);

// Appends to `out` the text of the note of a compact finding of kind `id`
// with `words`; nothing for a kind without a note.
void appendCompactNote(jtqFindingId id, const jtqFindingWords& words,
                       const std::vector<std::string>& script, std::string& out);

// Makes over `message` the message of a compact finding of kind `id` with
// `words`, the script's words being `script`, and over `note` the text of
// its note; false, `note` left as it was, for a kind without a note.
bool makeCompactTexts(jtqFindingId id, const jtqFindingWords& words,
                      const std::vector<std::string>& script, std::string& message,
                      std::string& note);

#endif  // JTQ_CHECK_COMPACT_TEXTS_H_
