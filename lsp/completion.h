#ifndef JTQ_LSP_COMPLETION_H_
#define JTQ_LSP_COMPLETION_H_

#include <nlohmann/json.hpp>

#include "lsp/document_view.h"
#include "lsp/text_layout.h"

// The completions (LSP CompletionItem objects) at `position` of the
// document: in a script, "#mode" as the first word, "standard" as the
// second, the mode names that the mode source defines as the third, and
// after the header the grouping keywords that can stand there ("#cat" and
// "#align" between groupings, "#cend" in a category, "#cat" and "#aend" in
// an alignment), and nothing once the groupings that the header's mode
// lists are closed (after the final "#aend"); in a mode source, "#modedef"
// and the kind words "cat" and "align", and nothing where a definition's
// name goes. Each replaces the part of the word before the position.
nlohmann::json completionsAt(const jtqDocumentView& document, const jtqEditorPosition& position);

#endif  // JTQ_LSP_COMPLETION_H_
