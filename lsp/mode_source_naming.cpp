#include "lsp/mode_source_naming.h"

#include <algorithm>
#include <filesystem>
#include <functional>

#include "check/finding_words.h"

namespace {

// Replaces each `from` in texts by `to`, looking for it with a searcher
// made once: a message that holds no `from` costs a few looks at it, not
// one at each of its quotes.
class jtqReplacer {
 public:
  jtqReplacer(const std::string& from, const std::string& to)
      : from(from), to(to), searcher(from.begin(), from.end()) {}

  void replaceAll(std::string& text) const {
    for (std::size_t at = find(text, 0); at != std::string::npos; at = find(text, at + to.size())) {
      text.replace(at, from.size(), to);
    }
  }

 private:
  std::size_t find(const std::string& text, std::size_t start) const {
    const auto found = std::search(text.begin() + static_cast<std::ptrdiff_t>(start), text.end(), searcher);
    return found == text.end() ? std::string::npos : static_cast<std::size_t>(found - text.begin());
  }

  const std::string& from;
  const std::string& to;
  std::boyer_moore_horspool_searcher<std::string::const_iterator> searcher;
};

}  // namespace

void nameModeSourceRelatively(jtqCheckReport& report, const std::string& scriptPath,
                              const std::string& modeSourcePath) {
  const std::filesystem::path folder = std::filesystem::path(scriptPath).parent_path();
  const std::filesystem::path relative =
      std::filesystem::path(modeSourcePath).lexically_relative(folder);
  if (relative.empty() || relative.string() == modeSourcePath) return;
  // The messages quote the name as they quote every word.
  const std::string full = quotedWord(modeSourcePath);
  const std::string shown = quotedWord(relative.string());
  const jtqReplacer replacer(full, shown);
  for (jtqCheckFinding& finding : report.findings) {
    replacer.replaceAll(finding.message);
    for (jtqCheckNote& note : finding.notes) replacer.replaceAll(note.text);
  }
}
