#ifndef JTQ_LSP_EDITOR_CHECK_H_
#define JTQ_LSP_EDITOR_CHECK_H_

#include <memory>
#include <string>

#include "check/check_findings.h"
#include "lsp/playback_timeline.h"
#include "text/text_source.h"

// The check and the load run on the texts that the editor holds, read from
// memory: nothing is written, no folder is made and the working directory
// is never changed. The mode source of a script is the editor's text of
// the `standard.jtq` beside it when that is open, else that file itself,
// read afresh by each pass as a run reads it; no other file is read.
class jtqEditorCheck {
 public:
  // Checks the script `text`, named `scriptName` in the findings, with the
  // mode source named `modeSourceName`: the editor's `modeSourceText` when
  // not null, else the file `modeSourceName` on disk.
  jtqCheckReport checkScript(const std::string& text, const std::string& scriptName,
                             const std::string* modeSourceText, const std::string& modeSourceName);

  // The same for texts shared with the editor's documents, read where they
  // are, without a copy. When `playback` is not null it is given the
  // stories of playback read off the check's own load of the script (see
  // jtqPlaybackStories), so that no answer needs a load of its own.
  jtqCheckReport checkScript(std::shared_ptr<const std::string> text, const std::string& scriptName,
                             std::shared_ptr<const std::string> modeSourceText,
                             const std::string& modeSourceName, jtqPlaybackStories* playback);

  // Checks the mode source `text`, named `name` in the findings.
  jtqCheckReport checkModeSource(const std::string& text, const std::string& name);
  jtqCheckReport checkModeSource(std::shared_ptr<const std::string> text, const std::string& name);

  // What playback makes of the script `text` with the mode source as for
  // checkScript (see followPlayback).
  jtqPlaybackTimeline followScript(const std::string& text, const std::string* modeSourceText,
                                   const std::string& modeSourceName);

  // The mode source as the check and the load read it: the editor's text
  // when not null, else the file `path`.
  static jtqTextSource modeSourceOf(const std::string* editorText, const std::string& path);
};

#endif  // JTQ_LSP_EDITOR_CHECK_H_
