#ifndef JTQ_LSP_MODE_SOURCE_OUTLINE_H_
#define JTQ_LSP_MODE_SOURCE_OUTLINE_H_

#include <cstdint>
#include <string>
#include <vector>

#include "lsp/text_layout.h"

// One definition of a mode source's text: "#modedef", its name, then its
// kind words up to the next "#modedef" or the end.
struct jtqModeDefinition {
  std::size_t keyword;            // index of its "#modedef" among the words
  std::string name;               // empty when "#modedef" is the last word
  std::vector<std::string> kinds; // the words after the name
};

// The definitions of a mode source, read from its `text` and `words` (as
// jtqTextLayout gives them) the way the passes over "standard.jtq" find
// them: a definition begins at each "#modedef" word. Words before the first
// "#modedef" belong to none.
std::vector<jtqModeDefinition> outlineModeSource(const std::string& text,
                                                 const std::vector<jtqTextWord>& words);

// The first definition named `name`, which is the one a run uses, or null.
const jtqModeDefinition* findModeDefinition(const std::vector<jtqModeDefinition>& definitions,
                                            const std::string& name);

#endif  // JTQ_LSP_MODE_SOURCE_OUTLINE_H_
