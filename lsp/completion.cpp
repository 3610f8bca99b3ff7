#include "lsp/completion.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "errors/constants.h"
#include "lsp/editor_range.h"
#include "lsp/mode_source_outline.h"
#include "mode/grouping_kind.h"

namespace {

// LSP's CompletionItemKind values.
constexpr int kKindKeyword = 14;
constexpr int kKindModule = 9;

// One candidate before it becomes JSON; `label` is both what the list shows and the text the edit
// inserts.
struct jtqCompletion {
  std::string label;
  int kind;
  std::string detail;
};

// Where a script's words stand, read from its start.
enum class jtqNesting { Between, InCategory, InAlignment, InEntry };

// The keywords that fit after the header words `words[3..count)`. Between
// groupings, none once the script's groupings are all closed: when the
// mode's kinds are known (`kinds` not null), as many as it lists; else
// after an alignment's "#aend", since the load reads nothing after the
// schedule's alignment in any mode that has one last.
std::vector<jtqCompletion> groupingKeywords(const std::string& text,
                                            const std::vector<jtqTextWord>& words,
                                            std::size_t count,
                                            const std::vector<std::int32_t>* kinds) {
  jtqNesting nesting = jtqNesting::Between;
  std::size_t closed = 0;  // top-level groupings closed
  bool lastWasAlignment = false;
  for (std::size_t i = 3; i < count; ++i) {
    const std::string_view word(text.data() + words[i].offset, words[i].length);
    switch (nesting) {
      case jtqNesting::Between:
        if (word == "#cat") nesting = jtqNesting::InCategory;
        if (word == "#align") nesting = jtqNesting::InAlignment;
        break;
      case jtqNesting::InCategory:
        if (word == "#cend") {
          nesting = jtqNesting::Between;
          ++closed;
          lastWasAlignment = false;
        }
        break;
      case jtqNesting::InAlignment:
        if (word == "#cat") nesting = jtqNesting::InEntry;
        if (word == "#aend") {
          nesting = jtqNesting::Between;
          ++closed;
          lastWasAlignment = true;
        }
        break;
      case jtqNesting::InEntry:
        if (word == "#cend") nesting = jtqNesting::InAlignment;
        break;
    }
  }
  switch (nesting) {
    case jtqNesting::Between:
      if (kinds != nullptr ? closed >= kinds->size() : lastWasAlignment) return {};
      return {{"#cat", kKindKeyword, "a category: #cat NAME WORDS... #cend"},
              {"#align", kKindKeyword, "an alignment: #align NAME, categories, #aend"}};
    case jtqNesting::InCategory:
    case jtqNesting::InEntry:
      return {{"#cend", kKindKeyword, "ends the category"}};
    case jtqNesting::InAlignment:
      return {{"#cat", kKindKeyword, "an entry: #cat hh:mm TEXT #cend"},
              {"#aend", kKindKeyword, "ends the alignment"}};
  }
  return {};
}

}  // namespace

nlohmann::json completionsAt(const jtqDocumentView& document, const jtqEditorPosition& position) {
  const jtqViewWords view(document);
  const jtqTextLayout& layout = view.layout();
  const std::vector<jtqTextWord>& words = view.words();
  const std::size_t offset = layout.offsetOf(position);
  // The word being typed, if any, and how many words stand before it.
  const std::int64_t at = jtqTextLayout::wordAt(words, offset);
  std::size_t before = 0;
  std::size_t start = offset;
  if (at >= 0) {
    before = static_cast<std::size_t>(at);
    start = words[before].offset;
  } else {
    // The words that begin before the offset.
    before = static_cast<std::size_t>(
        std::lower_bound(words.begin(), words.end(), offset,
                         [](const jtqTextWord& w, std::size_t at) { return w.offset < at; }) -
        words.begin());
  }

  std::vector<jtqCompletion> completions;
  if (document.modeSource) {
    const bool nameGoesHere =
        before > 0 && document.text.substr(words[before - 1].offset, words[before - 1].length) ==
                          kModeDefKeyword;
    if (!nameGoesHere) {
      completions = {{kModeDefKeyword, kKindKeyword, "a mode definition: #modedef NAME KINDS..."},
                     {kCategoryTag, kKindKeyword, "a category (#cat ... #cend)"},
                     {kAlignmentTag, kKindKeyword, "an alignment (#align ... #aend)"}};
    }
  } else if (before == 0) {
    completions = {{"#mode", kKindKeyword, "the header: #mode standard NAME"}};
  } else if (before == 1) {
    completions = {{kModeSourceLinkName, kKindKeyword, "the mode-source link, standard.jtq"}};
  } else if (before == 2) {
    if (document.modeSourceText) {
      const jtqTextLayout source(*document.modeSourceText);
      const jtqModeSourceOutline outline = outlineModeSource(*document.modeSourceText, source.words());
      // How many times each name is defined, counted in one pass: a name
      // defined again is offered once, at its first definition, with what
      // a run takes for it.
      std::unordered_map<std::string, std::size_t> times;
      for (const jtqModeDefinition& definition : outline.definitions) ++times[definition.name];
      std::unordered_set<std::string> offered;
      for (const jtqModeDefinition& definition : outline.definitions) {
        if (!offered.insert(definition.name).second) continue;
        std::string kinds;
        if (times[definition.name] < 2) {
          for (const std::string& kind : definition.kinds) kinds += (kinds.empty() ? "" : " ") + kind;
        } else {
          const jtqModeTaken taken = outline.take(definition.name);
          for (const std::int32_t kind : taken.kinds) {
            kinds += (kinds.empty() ? "" : " ") + (kind == Alignment ? kAlignmentTag : kCategoryTag);
          }
          if (taken.refusal != nullptr) kinds = std::string("refused (") + taken.refusal->message + ")";
        }
        completions.push_back({definition.name, kKindModule, "mode: " + kinds});
      }
    }
  } else {
    // The kinds of the header's mode, when the mode source gives a run
    // some for it.
    std::optional<jtqModeTaken> taken;
    if (document.modeSourceText && words.size() > 2) {
      const jtqTextLayout source(*document.modeSourceText);
      const std::string name = document.text.substr(words[2].offset, words[2].length);
      taken = outlineModeSource(*document.modeSourceText, source.words()).take(name);
      if (taken->refusal != nullptr) taken.reset();
    }
    completions = groupingKeywords(document.text, words, before, taken ? &taken->kinds : nullptr);
  }

  const nlohmann::json range = rangeJson(layout.positionOf(start), layout.positionOf(offset));
  nlohmann::json items = nlohmann::json::array();
  for (const jtqCompletion& completion : completions) {
    items.push_back({{"label", completion.label},
                     {"kind", completion.kind},
                     {"detail", completion.detail},
                     {"textEdit", {{"range", range}, {"newText", completion.label}}}});
  }
  return items;
}
