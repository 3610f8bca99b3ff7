#ifndef JTQ_CHECK_CHECK_LOAD_VIEW_H_
#define JTQ_CHECK_CHECK_LOAD_VIEW_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "mode/mode.h"
#include "script/script.h"

// What one load of the check left behind, as the refusals and the warnings
// read it: the load's script and mode, read-only.
struct jtqLoadView {
  const jtqScript& script;
  const jtqMode& mode;

  std::int32_t tokenCount() const { return script.tokenCount; }
  const std::string& word(std::int64_t index) const {
    return script.tokens[static_cast<std::size_t>(index)];
  }
  // The last word of the script, or -1 when it has none: the place of a
  // script that ends too early.
  std::int64_t lastWord() const { return static_cast<std::int64_t>(script.tokens.size()) - 1; }

  // "grouping N of mode "NAME"", for the grouping at `modeIndex`.
  std::string grouping(std::int32_t modeIndex) const;
  // The opening word at `first` and the name word after it, quoted.
  std::string opening(std::int64_t first) const;
};

#endif  // JTQ_CHECK_CHECK_LOAD_VIEW_H_
