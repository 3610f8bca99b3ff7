/*
 * Runs the script check, the mode source check and the playback load on texts held in memory. Each
 * text is wrapped as a jtqTextSource and given to the free function that does the work, and a
 * check's report then passes through addFileFindings. The overloads taking plain strings copy them
 * and forward to the shared-text ones. Nothing is kept between calls.
 */
#include "lsp/editor_check.h"

#include "check/file_findings.h"
#include "check/mode_source_check.h"
#include "check/script_check.h"
#include "lsp/mode_source_naming.h"

// The choice turns on the pointer, not the length: an open but empty mode source still stands in
// for the file on disk.
jtqTextSource jtqEditorCheck::modeSourceOf(const std::string* editorText,
                                           const std::string& path) {
  return editorText ? jtqTextSource::memory(*editorText, path) : jtqTextSource::file(path);
}

jtqCheckReport jtqEditorCheck::checkScript(const std::string& text, const std::string& scriptName,
                                           const std::string* modeSourceText,
                                           const std::string& modeSourceName) {
  // The null playback leaves both hooks unset, so this form gathers no stories.
  return checkScript(std::make_shared<const std::string>(text), scriptName,
                     modeSourceText ? std::make_shared<const std::string>(*modeSourceText) : nullptr,
                     modeSourceName, nullptr);
}

jtqCheckReport jtqEditorCheck::checkScript(std::shared_ptr<const std::string> text,
                                           const std::string& scriptName,
                                           std::shared_ptr<const std::string> modeSourceText,
                                           const std::string& modeSourceName,
                                           jtqPlaybackStories* playback) {
  const jtqTextSource modeSource =
      modeSourceText ? jtqTextSource::memory(std::move(modeSourceText), modeSourceName)
                     : jtqTextSource::file(modeSourceName);
  jtqCheckOptions options;
  // The hooks keep the raw pointer, so the stories must outlive the check. The first hook replaces
  // all that they held; a forecast taken before it would be lost.
  if (playback != nullptr) {
    // The stories take the forecast that the check's warnings make of the
    // same load, rather than make their own.
    options.firstLoad = [playback](const jtqScript& script, const jtqMode& mode, bool loaded) {
      *playback = jtqPlaybackStories::awaitingForecast(script, mode, loaded);
    };
    options.firstForecast = [playback](jtqPlaybackForecast& forecast) {
      playback->takeForecast(forecast);
    };
  }
  // `text` is moved from here on, so later steps must read `script`.
  const jtqTextSource script = jtqTextSource::memory(std::move(text), scriptName);
  // Without the leading `::` the name would find the member overloads, which hide the free
  // function.
  jtqCheckReport report = ::checkScript(script, scriptName, modeSource, modeSourceName, options);
  // Runs before addFileFindings, so it sees only what the check itself reported.
  nameModeSourceRelatively(report, scriptName, modeSourceName);
  addFileFindings(report, script, scriptName);
  return report;
}

jtqCheckReport jtqEditorCheck::checkModeSource(const std::string& text, const std::string& name) {
  return checkModeSource(std::make_shared<const std::string>(text), name);
}

jtqCheckReport jtqEditorCheck::checkModeSource(std::shared_ptr<const std::string> text,
                                               const std::string& name) {
  const jtqTextSource modeSource = jtqTextSource::memory(std::move(text), name);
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
