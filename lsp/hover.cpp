#include "lsp/hover.h"

#include <string>
#include <vector>

#include "errors/constants.h"
#include "lsp/editor_range.h"
#include "lsp/mode_source_outline.h"

namespace {

// "cat align: a category, then an alignment", for a mode's kind words.
std::string kindsText(const std::vector<std::string>& kinds) {
  if (kinds.empty()) return "no kind words";
  std::string words;
  std::string said;
  for (const std::string& kind : kinds) {
    words += (words.empty() ? "" : " ") + kind;
    const std::string one = kind == kCategoryTag    ? "a category"
                            : kind == kAlignmentTag ? "an alignment"
                                                    : "\"" + kind + "\" (no kind)";
    said += (said.empty() ? "" : ", then ") + one;
  }
  return words + ": " + said;
}

nlohmann::json hoverOf(const std::string& text, const jtqTextLayout& layout, const jtqTextWord& from,
                       const jtqTextWord& to) {
  return {{"contents", {{"kind", "plaintext"}, {"value", text}}},
          {"range",
           rangeJson(layout.positionOf(from.offset), layout.positionOf(to.offset + to.length))}};
}

}  // namespace

nlohmann::json hoverAt(const jtqDocumentView& document, const jtqEditorPosition& position,
                       const std::function<jtqPlaybackTimeline()>& follow) {
  const jtqTextLayout layout(document.text);
  const std::vector<jtqTextWord> words = layout.words();
  const std::int64_t at = jtqTextLayout::wordAt(words, layout.offsetOf(position));
  if (at < 0) return nullptr;
  const auto index = static_cast<std::size_t>(at);

  if (document.modeSource) {
    const std::vector<jtqModeDefinition> definitions = outlineModeSource(document.text, words);
    for (const jtqModeDefinition& definition : definitions) {
      if (index != definition.keyword && index != definition.keyword + 1) continue;
      if (definition.name.empty()) return nullptr;
      const bool first = findModeDefinition(definitions, definition.name) == &definition;
      return hoverOf("mode \"" + definition.name + "\": " + kindsText(definition.kinds) +
                         (first ? "" : " (defined before: only the first definition is used)"),
                     layout, words[definition.keyword], words[index]);
    }
    return nullptr;
  }

  if (index < 2) return nullptr;
  const jtqPlaybackTimeline timeline = follow();
  if (index == 2) {
    const std::string name = document.text.substr(words[2].offset, words[2].length);
    const std::string text =
        timeline.kinds.empty()
            ? "mode \"" + name + "\": no definition with kind words in " + kModeSourceFile
            : "mode \"" + name + "\": " + kindsText(timeline.kinds);
    return hoverOf(text, layout, words[2], words[2]);
  }
  for (const jtqEntryStory& entry : timeline.entries) {
    if (static_cast<std::int64_t>(index) < entry.firstWord ||
        static_cast<std::int64_t>(index) > entry.lastWord) {
      continue;
    }
    const auto last = static_cast<std::size_t>(entry.lastWord);
    return hoverOf(entry.text, layout, words[static_cast<std::size_t>(entry.firstWord)],
                   words[last < words.size() ? last : words.size() - 1]);
  }
  if (!timeline.loaded) {
    return hoverOf("a run refuses this script, so nothing of it is played", layout, words[index],
                   words[index]);
  }
  return nullptr;
}
