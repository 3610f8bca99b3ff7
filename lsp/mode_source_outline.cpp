#include "lsp/mode_source_outline.h"

#include "errors/constants.h"

std::vector<jtqModeDefinition> outlineModeSource(const std::string& text,
                                                 const std::vector<jtqTextWord>& words) {
  std::vector<jtqModeDefinition> definitions;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string word = text.substr(words[i].offset, words[i].length);
    if (word == kModeDefKeyword) {
      definitions.push_back({i, {}, {}});
      if (i + 1 < words.size()) {
        ++i;
        definitions.back().name = text.substr(words[i].offset, words[i].length);
      }
    } else if (!definitions.empty()) {
      definitions.back().kinds.push_back(word);
    }
  }
  return definitions;
}

const jtqModeDefinition* findModeDefinition(const std::vector<jtqModeDefinition>& definitions,
                                            const std::string& name) {
  for (const jtqModeDefinition& definition : definitions) {
    if (definition.name == name) return &definition;
  }
  return nullptr;
}
