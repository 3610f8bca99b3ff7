#include "lsp/editor_check.h"

#include "check/file_findings.h"
#include "check/mode_source_check.h"
#include "check/script_check.h"
#include "lsp/mode_source_naming.h"

jtqTextSource jtqEditorCheck::modeSourceOf(const std::string* editorText,
                                           const std::string& path) {
  return editorText ? jtqTextSource::memory(*editorText, path) : jtqTextSource::file(path);
}

jtqCheckReport jtqEditorCheck::checkScript(const std::string& text, const std::string& scriptName,
                                           const std::string* modeSourceText,
                                           const std::string& modeSourceName) {
  const jtqTextSource script = jtqTextSource::memory(text, scriptName);
  jtqCheckReport report = ::checkScript(script, scriptName,
                                        modeSourceOf(modeSourceText, modeSourceName), modeSourceName);
  nameModeSourceRelatively(report, scriptName, modeSourceName);
  addFileFindings(report, script, scriptName);
  return report;
}

jtqCheckReport jtqEditorCheck::checkModeSource(const std::string& text, const std::string& name) {
  const jtqTextSource modeSource = jtqTextSource::memory(text, name);
  jtqCheckReport report = ::checkModeSource(modeSource, name);
  addFileFindings(report, modeSource, name);
  return report;
}

jtqPlaybackTimeline jtqEditorCheck::followScript(const std::string& text,
                                                 const std::string* modeSourceText,
                                                 const std::string& modeSourceName) {
  return followPlayback(jtqTextSource::memory(text),
                        modeSourceOf(modeSourceText, modeSourceName));
}
