#ifndef JTQ_TESTS_SUPPORT_SCRIPT_WORDS_H_
#define JTQ_TESTS_SUPPORT_SCRIPT_WORDS_H_

#include <cstdint>
#include <string>
#include <vector>

class jtqScript;
class jtqMode;

// The words of `text`, split at its blanks as the tests write them.
std::vector<std::string> wordsOf(const std::string& text);

// Makes `script` hold `words`, with its cursor at `cursor` (by default
// where the header's read leaves it, after "#mode standard NAME"), and
// `mode` list `kinds`: the two as the grouping build finds them.
void setUpBuild(jtqScript& script, jtqMode& mode, std::vector<std::string> words,
                const std::vector<std::int32_t>& kinds, std::int32_t cursor = 3);

#endif  // JTQ_TESTS_SUPPORT_SCRIPT_WORDS_H_
