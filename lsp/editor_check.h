#ifndef JTQ_LSP_EDITOR_CHECK_H_
#define JTQ_LSP_EDITOR_CHECK_H_

#include <filesystem>
#include <string>

#include "check/check_findings.h"
#include "lsp/playback_timeline.h"

// The check and the load run on the texts that the editor holds, not on
// the files on disk. The texts are written into a private folder that
// lives as long as this object; the check is told the real names, so its
// places name the editor's files.
class jtqEditorCheck {
 public:
  // Makes the private folder (owner only) under the system's temporary
  // folder; throws std::filesystem::filesystem_error when it cannot.
  jtqEditorCheck();
  // Removes the folder and all it holds.
  ~jtqEditorCheck();
  jtqEditorCheck(const jtqEditorCheck&) = delete;
  jtqEditorCheck& operator=(const jtqEditorCheck&) = delete;

  // Checks the script `text`, named `scriptName` in the findings, with the
  // mode source named `modeSourceName`: the editor's `modeSourceText` when
  // not null, else the file `modeSourceName` on disk.
  jtqCheckReport checkScript(const std::string& text, const std::string& scriptName,
                             const std::string* modeSourceText, const std::string& modeSourceName);

  // Checks the mode source `text`, named `name` in the findings.
  jtqCheckReport checkModeSource(const std::string& text, const std::string& name);

  // What playback makes of the script `text` with the mode source as for
  // checkScript (see followPlayback). The working directory is the private
  // folder, or the mode source's own, while the load runs, and then what
  // it was before.
  jtqPlaybackTimeline followScript(const std::string& text, const std::string* modeSourceText,
                                   const std::string& modeSourceName);

 private:
  // Writes `text` into the private folder as `name`, replacing what was
  // there, and gives its path.
  std::string write(const char* name, const std::string& text);

  std::filesystem::path folder;
};

#endif  // JTQ_LSP_EDITOR_CHECK_H_
