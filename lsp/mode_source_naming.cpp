/*
 * Swaps a mode source's full path for its path from the script's folder in a report's texts,
 * matching the path together with its quotes.
 */
#include "lsp/mode_source_naming.h"

#include <filesystem>

#include "check/finding_words.h"

void nameModeSourceRelatively(jtqCheckReport& report, const std::string& scriptPath,
                              const std::string& modeSourcePath) {
  const std::filesystem::path folder = std::filesystem::path(scriptPath).parent_path();
  const std::filesystem::path relative =
      std::filesystem::path(modeSourcePath).lexically_relative(folder);
  // Empty means no relative path exists, as between two Windows drives; equal leaves nothing to
  // replace.
  if (relative.empty() || relative.string() == modeSourcePath) return;
  // The messages quote the name as they quote every word.
  const std::string full = quotedWord(modeSourcePath);
  const std::string shown = quotedWord(relative.string());
  report.findings.replaceInTexts(full, shown);
}
