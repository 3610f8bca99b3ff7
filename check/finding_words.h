#ifndef JTQ_CHECK_FINDING_WORDS_H_
#define JTQ_CHECK_FINDING_WORDS_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "check/finding_table.h"
#include "errors/exception.h"

// The pieces that the findings' messages are written with: a word of a
// file quoted, a count with its noun, a report line quoted, a keyword
// written amiss.

// `word` in double quotes, safe to print on a terminal: its visible form
// for UTF-8 (control bytes, C1 controls and bytes that are not part of
// valid UTF-8 escaped as "\x" and two hex digits), the quote and the
// backslash escaped by a backslash, and a long word cut after 40 bytes
// (never inside a character) with "..." after it.
std::string quotedWord(const std::string& word);

// The same appended to `out`.
void appendQuotedWord(std::string& out, const std::string& word);

// The two words `first` and `second` with a blank between them, quoted as
// one word by appendQuotedWord, appended to `out`.
void appendQuotedWords(std::string& out, const std::string& first, const std::string& second);

// "1 word", "2 words".
std::string plural(std::int64_t n, const char* one, const char* many);

// How the run reports `error`: "message : code", quoted.
std::string reportOf(const jtqException& error);

// The message of a keyword written amiss, `word` for `keyword`: glued to
// another word at its byte `offset` (GluedKeyword), in another letter case
// (KeywordCase) or misspelled (MisspelledKeyword).
std::string keywordMistakeText(jtqFindingId id, const std::string& word,
                               const std::string& keyword, std::size_t offset);

#endif  // JTQ_CHECK_FINDING_WORDS_H_
