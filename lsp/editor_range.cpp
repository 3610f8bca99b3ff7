/*
 * Builds LSP ranges as JSON from editor positions; line and character numbers pass through
 * unchanged and unchecked.
 */
#include "lsp/editor_range.h"

namespace {

nlohmann::json positionJson(const jtqEditorPosition& position) {
  return {{"line", position.line}, {"character", position.character}};
}

}  // namespace

nlohmann::json rangeJson(const jtqEditorPosition& start, const jtqEditorPosition& end) {
  return {{"start", positionJson(start)}, {"end", positionJson(end)}};
}
