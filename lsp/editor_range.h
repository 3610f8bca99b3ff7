#ifndef JTQ_LSP_EDITOR_RANGE_H_
#define JTQ_LSP_EDITOR_RANGE_H_

#include <nlohmann/json.hpp>

#include "lsp/text_layout.h"

// The LSP Range from `start` to `end`: {"start", "end"}, each an LSP
// Position {"line", "character"}.
nlohmann::json rangeJson(const jtqEditorPosition& start, const jtqEditorPosition& end);

#endif  // JTQ_LSP_EDITOR_RANGE_H_
