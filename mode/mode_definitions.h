#ifndef JTQ_MODE_MODE_DEFINITIONS_H_
#define JTQ_MODE_MODE_DEFINITIONS_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "errors/exception.h"

// Gives the next word of a mode source in `word` and returns true, or
// returns false at its end.
using jtqNextWord = std::function<bool(std::string& word)>;

// The scan of the count pass over a mode source's words, from its first
// word to its end: the number of words of the last definition of
// `modeName` that it examines, 0 when it examines none or that one has no
// words. The "#modedef" that ends a counted definition is used up, so a
// definition right after it is not examined. jtqMode::countKinds is this
// scan on its file.
std::int32_t scanKindCount(const std::string& modeName, const jtqNextWord& next);

// The scan of the read pass: for every definition of `modeName` that it
// meets, reads exactly `kindCount` words into `kinds` from entry 0 on
// ("cat" is Category, "align" Alignment), never past `kinds`' size; the
// entries not reached keep what they held. Returns false at the first word
// that is no kind, the entries before it kept. jtqMode::readKinds is this
// scan on its file.
bool scanKinds(const std::string& modeName, std::int32_t kindCount, std::vector<std::int32_t>& kinds,
               const jtqNextWord& next);

// One definition as a mode source's words hold it: "#modedef", its name
// (the word right after it, whatever it says), and the words after the name
// up to the next "#modedef" or the end.
struct jtqModeDefinition {
  std::size_t keyword;              // the index of its "#modedef" among the words
  std::string name;                 // empty when "#modedef" is the last word
  bool named;                       // false when "#modedef" is the last word
  std::vector<std::string> kinds;   // the words after the name
};

// The definitions of a mode source, in the order of its words. Words
// before the first "#modedef" belong to none.
std::vector<jtqModeDefinition> listModeDefinitions(const std::vector<std::string>& words);

// What a run takes for the mode `modeName` from a mode source of `words`:
// the kinds that its two passes leave, or the error that refuses a script
// naming it ("incomplete or none found" or "invalid data grouping tag").
struct jtqModeTaken {
  const jtqException* refusal = nullptr;  // null when a run takes `kinds`
  std::vector<std::int32_t> kinds;
};
jtqModeTaken takeMode(const std::vector<std::string>& words, const std::string& modeName);

// The first definition named `name`, where both passes start reading it,
// or null.
const jtqModeDefinition* findModeDefinition(const std::vector<jtqModeDefinition>& definitions,
                                            const std::string& name);

// How many definitions are named `name`.
std::size_t countModeDefinitions(const std::vector<jtqModeDefinition>& definitions,
                                 const std::string& name);

#endif  // JTQ_MODE_MODE_DEFINITIONS_H_
