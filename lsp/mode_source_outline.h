#ifndef JTQ_LSP_MODE_SOURCE_OUTLINE_H_
#define JTQ_LSP_MODE_SOURCE_OUTLINE_H_

#include <string>
#include <vector>

#include "lsp/text_layout.h"
#include "mode/mode_definitions.h"

// A mode source as the editor holds it: its words, and its definitions as
// the mode's own reader finds them, each "#modedef" at the index of its
// word in `words`.
struct jtqModeSourceOutline {
  std::vector<std::string> words;
  std::vector<jtqModeDefinition> definitions;

  // What a run takes for the mode `name`, by the run's own passes over
  // these words.
  jtqModeTaken take(const std::string& name) const { return takeMode(words, name); }
};

// The outline of the mode source `text`, whose words `layout` gives.
jtqModeSourceOutline outlineModeSource(const std::string& text, const std::vector<jtqTextWord>& layout);

#endif  // JTQ_LSP_MODE_SOURCE_OUTLINE_H_
