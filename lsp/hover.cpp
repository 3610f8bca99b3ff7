#include "lsp/hover.h"

#include <optional>
#include <string>
#include <vector>

#include "errors/constants.h"
#include "lsp/editor_range.h"
#include "lsp/mode_source_outline.h"
#include "mode/grouping_kind.h"

namespace {

// "cat align: a category, then an alignment", for a mode's kind words.
std::string kindsText(const std::vector<std::string>& kinds) {
  if (kinds.empty()) return "no kind words";
  std::string words;
  std::string said;
  for (const std::string& kind : kinds) {
    words += (words.empty() ? "" : " ") + kind;
    // An unknown word is kept and marked: "cat x" gives `cat x: a category, then "x" (no kind)`.
    const std::string one = kind == kCategoryTag    ? "a category"
                            : kind == kAlignmentTag ? "an alignment"
                                                    : "\"" + kind + "\" (no kind)";
    said += (said.empty() ? "" : ", then ") + one;
  }
  return words + ": " + said;
}

// "cat align: a category, then an alignment", for the kinds that a run
// takes.
std::string takenText(const std::vector<std::int32_t>& kinds) {
  std::vector<std::string> words;
  // Turns the numbers back into tag words so that kindsText can describe them; a value other than
  // Alignment is shown as a category.
  for (const std::int32_t kind : kinds) words.push_back(kind == Alignment ? kAlignmentTag : kCategoryTag);
  return kindsText(words);
}

// What a definition gives the mode it names. Of a name defined once, its
// kind words. Of a name defined more than once, what a run's two passes
// take: the count of the last definition that the count pass examines,
// and that many words read from every definition of the name in turn.
std::string definitionText(const jtqModeSourceOutline& outline, const jtqModeDefinition& definition) {
  const std::string mode = "mode \"" + definition.name + "\"";
  const std::size_t times = countModeDefinitions(outline.definitions, definition.name);
  // With a single definition its own words are the whole answer, so the outline's take is not
  // needed.
  if (times < 2) return mode + ": " + kindsText(definition.kinds);
  const jtqModeTaken taken = outline.take(definition.name);
  const std::string defined = mode + ", defined " + std::to_string(times) + " times: ";
  // A refusal is reported before the kinds are used, with its message and code in the form
  // "message : code".
  if (taken.refusal != nullptr) {
    return defined + "a run refuses a script that names it (" + taken.refusal->message + " : " +
           std::to_string(taken.refusal->code) + ")";
  }
  return defined + "a run takes " + takenText(taken.kinds) +
         " (the count of the last definition that its count pass examines, the words read from "
         "each definition in turn)";
}

// The range runs from the start of `from` to just past the end of `to`, as an LSP range excludes
// its end. Both words must come from the text that `layout` describes.
nlohmann::json hoverOf(const std::string& text, const jtqTextLayout& layout, const jtqTextWord& from,
                       const jtqTextWord& to) {
  return {{"contents", {{"kind", "plaintext"}, {"value", text}}},
          {"range",
           rangeJson(layout.positionOf(from.offset), layout.positionOf(to.offset + to.length))}};
}

// What a script's hover asks of playback, from a whole timeline or from
// the stories of a version's model.
const std::vector<std::string>& kindsOf(const jtqPlaybackTimeline& timeline) { return timeline.kinds; }
const std::vector<std::string>& kindsOf(const jtqPlaybackStories& stories) { return stories.kinds(); }
bool loadedOf(const jtqPlaybackTimeline& timeline) { return timeline.loaded; }
bool loadedOf(const jtqPlaybackStories& stories) { return stories.loaded(); }

std::optional<jtqEntryStory> storyAt(const jtqPlaybackTimeline& timeline, std::int64_t word,
                                     const jtqScriptWordText&) {
  for (const jtqEntryStory& entry : timeline.entries) {
    if (word >= entry.firstWord && word <= entry.lastWord) return entry;
  }
  return std::nullopt;
}

std::optional<jtqEntryStory> storyAt(const jtqPlaybackStories& stories, std::int64_t word,
                                     const jtqScriptWordText& text) {
  const std::int64_t entry = stories.entryAt(word);
  if (entry < 0) return std::nullopt;
  return stories.story(static_cast<std::size_t>(entry), text);
}

template <typename Playback>
nlohmann::json hoverIn(const jtqDocumentView& document, const jtqEditorPosition& position,
                       const std::function<Playback()>& follow) {
  const jtqViewWords view(document);
  const jtqTextLayout& layout = view.layout();
  const std::vector<jtqTextWord>& words = view.words();
  const std::int64_t at = jtqTextLayout::wordAt(words, layout.offsetOf(position));
  if (at < 0) return nullptr;
  const auto index = static_cast<std::size_t>(at);

  if (document.modeSource) {
    const jtqModeSourceOutline outline = outlineModeSource(document.text, words);
    for (const jtqModeDefinition& definition : outline.definitions) {
      if (index != definition.keyword && index != definition.keyword + 1) continue;
      if (!definition.named) return nullptr;
      return hoverOf(definitionText(outline, definition), layout, words[definition.keyword],
                     words[index]);
    }
    return nullptr;
  }

  if (index < 2) return nullptr;
  const Playback playback = follow();
  const std::vector<std::string>& kinds = kindsOf(playback);
  if (index == 2) {
    const std::string name = document.text.substr(words[2].offset, words[2].length);
    const std::string text =
        kinds.empty() ? "mode \"" + name + "\": no definition with kind words in " + kModeSourceFile
                      : "mode \"" + name + "\": " + kindsText(kinds);
    return hoverOf(text, layout, words[2], words[2]);
  }
  // The stories read their words from the text that the check loaded,
  // the document's, whose words the layout finds as the load does.
  const jtqScriptWordText wordText = [&document, &words](std::int64_t i) {
    const auto at = static_cast<std::size_t>(i);
    return at < words.size() ? document.text.substr(words[at].offset, words[at].length)
                             : std::string();
  };
  if (const std::optional<jtqEntryStory> entry =
          storyAt(playback, static_cast<std::int64_t>(index), wordText)) {
    const auto last = static_cast<std::size_t>(entry->lastWord);
    return hoverOf(entry->text, layout, words[static_cast<std::size_t>(entry->firstWord)],
                   words[last < words.size() ? last : words.size() - 1]);
  }
  if (!loadedOf(playback)) {
    return hoverOf("a run refuses this script, so nothing of it is played", layout, words[index],
                   words[index]);
  }
  return nullptr;
}

}  // namespace

nlohmann::json hoverAt(const jtqDocumentView& document, const jtqEditorPosition& position,
                       const std::function<jtqPlaybackTimeline()>& follow) {
  return hoverIn<jtqPlaybackTimeline>(document, position, follow);
}

nlohmann::json hoverAt(const jtqDocumentView& document, const jtqEditorPosition& position,
                       const std::function<const jtqPlaybackStories&()>& stories) {
  // The template argument is written out with its reference, so that the stories are read in
  // place.
  return hoverIn<const jtqPlaybackStories&>(document, position, stories);
}
