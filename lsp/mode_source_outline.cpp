/*
 * Cuts each word out of the text by its layout, then lists the definitions over those same words.
 */
#include "lsp/mode_source_outline.h"

jtqModeSourceOutline outlineModeSource(const std::string& text, const std::vector<jtqTextWord>& layout) {
  jtqModeSourceOutline outline;
  outline.words.reserve(layout.size());
  for (const jtqTextWord& word : layout) outline.words.push_back(text.substr(word.offset, word.length));
  outline.definitions = listModeDefinitions(outline.words);
  return outline;
}
