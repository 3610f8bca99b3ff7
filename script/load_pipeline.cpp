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
void stopIfRaised(const jtqException& status) {
  if (status.raised) throw errMainRoutine;
}
}  // namespace

void runLoadPipeline(jtqScript& script, jtqMode& mode) {
  runLoadPipeline(script, mode, jtqTextSource::file(kModeSourceFile));
}

void runLoadPipeline(jtqScript& script, jtqMode& mode, const jtqTextSource& modeSource) {
  // A failed header read raises the mode's status too; the link check's
  // test catches it.
  script.readHeader(mode);
  mode.checkSourceLink();
  stopIfRaised(mode.status);
  // The accepted link has named "standard.jtq"; a run reads just that.
  mode.source = modeSource;
  mode.countKinds();
  stopIfRaised(mode.status);
  mode.kinds = std::vector<std::int32_t>(static_cast<std::size_t>(mode.kindCount), Category);
  mode.readKinds();
  stopIfRaised(mode.status);
  script.buildGroupings(mode);
  stopIfRaised(script.status);
}

void loadScript(jtqScript& script, jtqMode& mode) {
  loadScript(script, mode, jtqTextSource::file(kModeSourceFile));
}

void loadScript(jtqScript& script, jtqMode& mode, const jtqTextSource& modeSource,
                std::size_t spareWords) {
  script.countTokens();
  stopIfRaised(script.status);
  const auto count = static_cast<std::size_t>(script.tokenCount);
  std::vector<std::string> tokens;
  tokens.reserve(count + spareWords);
  tokens.resize(count);
  script.tokens = std::move(tokens);
  // Each word inserted may open a category.
  script.spareCategories = static_cast<std::int32_t>(std::min<std::size_t>(
      spareWords, static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())));
  // No test after the read pass: its failure surfaces at a later stage's.
  script.readTokens();
  runLoadPipeline(script, mode, modeSource);
}

void resumeLoadPipeline(jtqScript& script, const jtqMode& mode, jtqBuildPoint point) {
  script.resumeGroupings(mode, point);
  stopIfRaised(script.status);
}

void releaseLoad(jtqScript& script, jtqMode& mode) {
  releaseCategories(script.categoryCount, script.categories);
  releaseAlignments(script.alignmentCount, script.alignments);
  releaseKinds(mode.kinds);
}
