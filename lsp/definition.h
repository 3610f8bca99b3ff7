#ifndef JTQ_LSP_DEFINITION_H_
#define JTQ_LSP_DEFINITION_H_

#include <nlohmann/json.hpp>

#include "lsp/document_view.h"
#include "lsp/text_layout.h"

// The definition (an LSP Location, or null for none) of the word at
// `position`: for the mode name of a script's header, the first
// "#modedef" of that name in the mode source beside it (where both of a
// run's passes begin to read it), from "#modedef" to the name.
nlohmann::json definitionAt(const jtqDocumentView& document, const jtqEditorPosition& position);

#endif  // JTQ_LSP_DEFINITION_H_
