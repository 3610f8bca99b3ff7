#ifndef JTQ_CHECK_COMPACT_TEXTS_H_
#define JTQ_CHECK_COMPACT_TEXTS_H_

#include <string>
#include <vector>

#include "check/finding_list.h"
#include "check/finding_table.h"

// The texts of the findings that the check keeps compact, as a kind and
// jtqFindingWords (a hidden entry), made from them and the script's words
// only when a finding is read: the one recipe of each such text.

// Whether findings of kind `id` are kept compact, their texts made here.
bool isCompactKind(jtqFindingId id);

// Makes over `message` the message of a compact finding of kind `id` with
// `words`, the script's words being `script`, and over `note` the text of
// its note; false, `note` left as it was, for a kind without a note.
bool makeCompactTexts(jtqFindingId id, const jtqFindingWords& words,
                      const std::vector<std::string>& script, std::string& message,
                      std::string& note);

#endif  // JTQ_CHECK_COMPACT_TEXTS_H_
