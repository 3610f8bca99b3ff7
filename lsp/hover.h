#ifndef JTQ_LSP_HOVER_H_
#define JTQ_LSP_HOVER_H_

#include <functional>

#include <nlohmann/json.hpp>

#include "lsp/document_view.h"
#include "lsp/playback_timeline.h"
#include "lsp/text_layout.h"

// The hover (an LSP Hover object, or null for none) at `position` of the
// document. In a script: on a word of an entry, when playback shows it and
// until when, or why it is never shown; on the header's mode name, the
// kinds of the mode as a run reads them. In a mode source: on a
// definition's "#modedef" or name, its kinds. `follow` loads the script
// and follows its playback; it is called only when a script's answer
// needs it.
nlohmann::json hoverAt(const jtqDocumentView& document, const jtqEditorPosition& position,
                       const std::function<jtqPlaybackTimeline()>& follow);

// The same with the stories of playback that `stories` gives, read off the
// check's load of this version, their words read from the document's
// text: a script's answer then costs a few binary searches and the one
// story it says.
nlohmann::json hoverAt(const jtqDocumentView& document, const jtqEditorPosition& position,
                       const std::function<const jtqPlaybackStories&()>& stories);

#endif  // JTQ_LSP_HOVER_H_
