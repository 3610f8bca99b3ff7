/*
 * Runs the stages of a script load in a fixed order and stops at the first test that finds a
 * raised status. The try functions do the work and return the outcome; their namesakes pass it to
 * stopIfRefused, which turns false into a throw. Stages hand results on through the script and
 * mode objects, so each relies on what earlier ones stored there.
 */
#include "script/load_pipeline.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "errors/constants.h"
#include "errors/error_table.h"
#include "mode/mode.h"
#include "script/script.h"

namespace {
void stopIfRefused(bool loaded) {
  if (!loaded) throw errMainRoutine;
}
}  // namespace

void runLoadPipeline(jtqScript& script, jtqMode& mode) {
  runLoadPipeline(script, mode, jtqTextSource::file(kModeSourceFile));
}

void runLoadPipeline(jtqScript& script, jtqMode& mode, const jtqTextSource& modeSource) {
  stopIfRefused(tryRunLoadPipeline(script, mode, modeSource));
}

bool tryRunLoadPipeline(jtqScript& script, jtqMode& mode, const jtqTextSource& modeSource) {
  // A failed header read raises the mode's status too; the link check's
  // test catches it.
  script.readHeader(mode);
  // Runs even after a failed header read, so a header cut short gives two report lines, 21 and
  // then 30.
  mode.checkSourceLink();
  if (mode.status.raised) return false;
  // The accepted link has named "standard.jtq"; a run reads just that.
  mode.source = modeSource;
  mode.countKinds();
  if (mode.status.raised) return false;
  // Sized from the count pass just tested, so the array exists before readKinds runs.
  mode.kinds = std::vector<std::int32_t>(static_cast<std::size_t>(mode.kindCount), Category);
  mode.readKinds();
  if (mode.status.raised) return false;
  // The returned code is dropped because a failed build also raises the script's status, tested
  // next.
  script.buildGroupings(mode);
  return !script.status.raised;
}

void loadScript(jtqScript& script, jtqMode& mode) {
  loadScript(script, mode, jtqTextSource::file(kModeSourceFile));
}

void loadScript(jtqScript& script, jtqMode& mode, const jtqTextSource& modeSource,
                std::size_t spareWords) {
  stopIfRefused(tryLoadScript(script, mode, modeSource, spareWords));
}

bool tryLoadScript(jtqScript& script, jtqMode& mode, const jtqTextSource& modeSource,
                   std::size_t spareWords) {
  script.countTokens();
  if (script.status.raised) return false;
  const auto count = static_cast<std::size_t>(script.tokenCount);
  std::vector<std::string> tokens;
  // Reserving before resizing gets the spare room in one allocation, and the move below keeps it:
  // 19 words with 4 spare give size 19 and capacity of at least 23.
  tokens.reserve(count + spareWords);
  tokens.resize(count);
  script.tokens = std::move(tokens);
  // Each word inserted may open a category.
  script.spareCategories = static_cast<std::int32_t>(std::min<std::size_t>(
      spareWords, static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())));
  // No test after the read pass: its failure surfaces at a later stage's.
  script.readTokens();
  return tryRunLoadPipeline(script, mode, modeSource);
}

void resumeLoadPipeline(jtqScript& script, const jtqMode& mode, jtqBuildPoint point) {
  stopIfRefused(tryResumeLoadPipeline(script, mode, point));
}

bool tryResumeLoadPipeline(jtqScript& script, const jtqMode& mode, jtqBuildPoint point) {
  // Lowers the statuses raised by the earlier failure before reading on, so the test below judges
  // this attempt alone.
  script.resumeGroupings(mode, point);
  return !script.status.raised;
}

void releaseLoad(jtqScript& script, jtqMode& mode) {
  // The script's word array is not released here; releaseTokens does that separately.
  releaseCategories(script.categoryCount, script.categories);
  releaseAlignments(script.alignmentCount, script.alignments);
  releaseKinds(mode.kinds);
}
