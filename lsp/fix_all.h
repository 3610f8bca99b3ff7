#ifndef JTQ_LSP_FIX_ALL_H_
#define JTQ_LSP_FIX_ALL_H_

#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "check/fix_rounds.h"

// The editor's "fix all": the repairs that `jtq --fix` makes in a file,
// made on the text that the editor holds, as one code action.

// The LSP code action kind of it.
extern const char kFixAllKind[];

// The part of `before` that `after` replaces: the bytes from `start` up to
// `beforeEnd` of `before` become those from `start` up to `afterEnd` of
// `after`. The parts before and after it are the longest that the two
// texts share, cut back to whole UTF-8 characters and never between a CR
// and its LF, so that the editor can place both ends.
struct jtqChangedSpan {
  std::size_t start = 0;
  std::size_t beforeEnd = 0;
  std::size_t afterEnd = 0;
};
jtqChangedSpan changedSpan(const std::string& before, const std::string& after);

// The code action of kind kFixAllKind for the document `uri`, whose text
// is `text`: the repairs of `rounds`, made on `text`, as a WorkspaceEdit of
// one TextEdit over their changed span. Null when the repairs change
// nothing or may not be used (see jtqFixRounds::usable), as `jtq --fix`
// then leaves the file as it is.
nlohmann::json fixAllActionOf(const std::string& uri, const std::string& text,
                              const jtqFixRounds& rounds);

#endif  // JTQ_LSP_FIX_ALL_H_
