/*
 * Resolves the mode name in a script's header to its definition by laying out two texts: the
 * script, to find which word the position is on, and the mode source, to find the definition and
 * express its range. Each failed step returns JSON null.
 */
#include "lsp/definition.h"

#include <vector>

#include "lsp/editor_range.h"
#include "lsp/mode_source_outline.h"

nlohmann::json definitionAt(const jtqDocumentView& document, const jtqEditorPosition& position) {
  if (document.modeSource || document.modeSourceText == nullptr) return nullptr;
  const jtqViewWords view(document);
  const jtqTextLayout& layout = view.layout();
  const std::vector<jtqTextWord>& words = view.words();
  // Also rejects a position on no word; past this check words[2] exists.
  if (jtqTextLayout::wordAt(words, layout.offsetOf(position)) != 2) return nullptr;
  const std::string name = document.text.substr(words[2].offset, words[2].length);

  const std::string& source = *document.modeSourceText;
  const jtqTextLayout sourceLayout(source);
  const std::vector<jtqTextWord> sourceWords = sourceLayout.words();
  const jtqModeSourceOutline outline = outlineModeSource(source, sourceWords);
  // The result points into `outline`, which must outlive its use below.
  const jtqModeDefinition* definition = findModeDefinition(outline.definitions, name);
  if (definition == nullptr) return nullptr;
  const jtqTextWord& keyword = sourceWords[definition->keyword];
  // The name is the word right after the keyword. For "#modedef day" at the start of the source,
  // the range runs from offset 0 to 9 + 3 = 12.
  const jtqTextWord& named = sourceWords[definition->keyword + 1];
  return {{"uri", document.modeSourceUri},
          {"range", rangeJson(sourceLayout.positionOf(keyword.offset),
                              sourceLayout.positionOf(named.offset + named.length))}};
}
