#ifndef JTQ_SCRIPT_LOAD_PIPELINE_H_
#define JTQ_SCRIPT_LOAD_PIPELINE_H_

#include <cstddef>

#include "script/script.h"
#include "text/text_source.h"

class jtqMode;

// Loads a script whose words have been read: the header, the link check,
// the mode's count pass, the kinds array (all Category), the kinds pass and
// the grouping build, in that order. Each stage reports its own failure to
// its owner's sink; the status flags are tested between stages, and a
// raised one throws a copy of errMainRoutine at once, so no later stage
// runs. Returns only when the load is complete. The mode source is the file
// "standard.jtq" of the working directory, read by both passes.
void runLoadPipeline(jtqScript& script, jtqMode& mode);

// runLoadPipeline with `modeSource` read in place of "standard.jtq", once
// the link has named it: for the check, which may be given another file,
// and the language server, which reads the editor's text. Everything else
// is the same.
void runLoadPipeline(jtqScript& script, jtqMode& mode, const jtqTextSource& modeSource);

// The whole load of the script whose `source` is set: the count pass and
// its test (a raised status throws errMainRoutine), the word array of
// `tokenCount` empty strings, the read pass, then runLoadPipeline. Returns
// only when the load is complete.
void loadScript(jtqScript& script, jtqMode& mode);

// loadScript with `modeSource` as the mode source, as runLoadPipeline with
// that argument. `spareWords`: room made at once in the word array for that
// many words beyond `tokenCount`, so that words inserted later move the
// array to no new storage; it holds `tokenCount` words all the same. Each
// alignment's array of categories gets room for as many more categories
// (jtqScript::spareCategories), since each word inserted may open one.
void loadScript(jtqScript& script, jtqMode& mode, const jtqTextSource& modeSource,
                std::size_t spareWords = 0);

// The last stage of a load whose grouping build failed, taken up again at
// `point` once the script's words have been edited (see
// jtqScript::resumePointAfter): the build from there on, then its test, a
// raised status throwing errMainRoutine. The stages before the build are
// not run again: they read only the header, which the edit left as it was.
// Returns only when the load is complete.
void resumeLoadPipeline(jtqScript& script, const jtqMode& mode, jtqBuildPoint point);

// The same loads for a caller that tests their outcome rather than catches
// it: the check's trial loads and those of its repairs, which load scripts
// with mistakes as often as not. The same stages run in the same order with
// the same reports and statuses; each gives true when the load is complete
// and false when a stage's status was raised (no later stage ran), where
// the function of the same name without "try" throws errMainRoutine. No
// exception is thrown for a refused load, so that a check that meets a
// mistake maps no unwind tables that a valid one would not.
bool tryRunLoadPipeline(jtqScript& script, jtqMode& mode, const jtqTextSource& modeSource);
bool tryLoadScript(jtqScript& script, jtqMode& mode, const jtqTextSource& modeSource,
                   std::size_t spareWords = 0);
bool tryResumeLoadPipeline(jtqScript& script, const jtqMode& mode, jtqBuildPoint point);

// Releases what the load made, each only if it exists: the categories, the
// alignments, then the mode's kinds array.
void releaseLoad(jtqScript& script, jtqMode& mode);

#endif  // JTQ_SCRIPT_LOAD_PIPELINE_H_
