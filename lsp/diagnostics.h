#ifndef JTQ_LSP_DIAGNOSTICS_H_
#define JTQ_LSP_DIAGNOSTICS_H_

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "check/check_findings.h"
#include "lsp/json_text.h"
#include "lsp/text_layout.h"

// A file that a check's places may name, as the editor knows it.
struct jtqFindingFile {
  std::string name;          // the name the check was given for it
  std::string uri;           // the editor's URI for it
  const std::string* text;   // its text, to count the editor's columns; null: unknown
  // The layout of `text` when the caller has made it already; null: the
  // diagnostics make their own.
  const jtqTextLayout* layout = nullptr;
};

// The editor's diagnostics (LSP Diagnostic objects) for the document
// `files[0]`, one for each finding of `report`: the range of the finding's
// word, its severity, its code, its message, and its notes as related
// information. A finding placed in another of `files` is shown at the
// document's start, its message led by that file's place, and its place
// given as related information.
nlohmann::json diagnosticsOf(const jtqCheckReport& report,
                             const std::vector<jtqFindingFile>& files);

// The same diagnostics as the text of a JSON array, written as
// writeFrame's dump would write diagnosticsOf, byte for byte, but made
// straight from the findings: what the server publishes. Costs the
// layouts of `files` and a few logarithmic look-ups for each place.
std::string diagnosticsText(const jtqCheckReport& report, const std::vector<jtqFindingFile>& files);

// The same, written over `out`: a caller that keeps `out` from one check to
// the next reuses its memory.
void writeDiagnosticsText(const jtqCheckReport& report, const std::vector<jtqFindingFile>& files,
                          jtqJsonBytes& out);

// The same, appended to `out`: a caller writes the diagnostics into the
// very message that carries them.
void writeDiagnostics(const jtqCheckReport& report, const std::vector<jtqFindingFile>& files,
                      jtqJsonWriter& out);

// The same diagnostics made by up to `threads` threads at once (the caller
// among them), each writing a run of the findings, in order, into bytes of
// its own: the JSON array is the bytes of `slices` one after another, as
// many as the caller gave (at least one), some of them empty. Their memory
// is kept for the next call. A report of few findings is written by the
// caller alone. Every thread is joined before it returns, also when one of
// them fails, and the first failure is thrown again here.
void writeDiagnosticSlices(const jtqCheckReport& report, const std::vector<jtqFindingFile>& files,
                           std::vector<jtqJsonBytes>& slices, unsigned threads);

// The quick fixes (LSP CodeAction objects, kind "quickfix") for the
// findings of `report` that carry a certain repair and whose range, as
// diagnosticsOf gives it, meets `range` (an LSP Range in `files[0]`): each
// the whole repair as a WorkspaceEdit, with the finding's diagnostic.
nlohmann::json quickFixesOf(const jtqCheckReport& report, const std::vector<jtqFindingFile>& files,
                            const nlohmann::json& range);

#endif  // JTQ_LSP_DIAGNOSTICS_H_
