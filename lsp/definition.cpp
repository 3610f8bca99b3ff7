#include "lsp/definition.h"

#include <optional>
#include <vector>

#include "lsp/editor_range.h"
#include "lsp/mode_source_outline.h"

nlohmann::json definitionAt(const jtqDocumentView& document, const jtqEditorPosition& position) {
  if (document.modeSource || document.modeSourceText == nullptr) return nullptr;
  std::optional<jtqTextLayout> ownLayout;
  std::optional<std::vector<jtqTextWord>> ownWords;
  if (document.layout == nullptr) ownLayout.emplace(document.text);
  const jtqTextLayout& layout = document.layout ? *document.layout : *ownLayout;
  if (document.words == nullptr) ownWords.emplace(layout.words());
  const std::vector<jtqTextWord>& words = document.words ? *document.words : *ownWords;
  if (jtqTextLayout::wordAt(words, layout.offsetOf(position)) != 2) return nullptr;
  const std::string name = document.text.substr(words[2].offset, words[2].length);

  const std::string& source = *document.modeSourceText;
  const jtqTextLayout sourceLayout(source);
  const std::vector<jtqTextWord> sourceWords = sourceLayout.words();
  const jtqModeSourceOutline outline = outlineModeSource(source, sourceWords);
  const jtqModeDefinition* definition = findModeDefinition(outline.definitions, name);
  if (definition == nullptr) return nullptr;
  const jtqTextWord& keyword = sourceWords[definition->keyword];
  const jtqTextWord& named = sourceWords[definition->keyword + 1];
  return {{"uri", document.modeSourceUri},
          {"range", rangeJson(sourceLayout.positionOf(keyword.offset),
                              sourceLayout.positionOf(named.offset + named.length))}};
}
