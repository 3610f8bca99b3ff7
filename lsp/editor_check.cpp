#include "lsp/editor_check.h"

#include "check/mode_source_check.h"
#include "check/script_check.h"

jtqTextSource jtqEditorCheck::modeSourceOf(const std::string* editorText,
                                           const std::string& path) {
  return editorText ? jtqTextSource::memory(*editorText, path) : jtqTextSource::file(path);
}

jtqCheckReport jtqEditorCheck::checkScript(const std::string& text, const std::string& scriptName,
                                           const std::string* modeSourceText,
                                           const std::string& modeSourceName) {
  return ::checkScript(jtqTextSource::memory(text, scriptName), scriptName,
                       modeSourceOf(modeSourceText, modeSourceName), modeSourceName);
}

jtqCheckReport jtqEditorCheck::checkModeSource(const std::string& text, const std::string& name) {
  return ::checkModeSource(jtqTextSource::memory(text, name), name);
}

jtqPlaybackTimeline jtqEditorCheck::followScript(const std::string& text,
                                                 const std::string* modeSourceText,
                                                 const std::string& modeSourceName) {
  return followPlayback(jtqTextSource::memory(text),
                        modeSourceOf(modeSourceText, modeSourceName));
}
