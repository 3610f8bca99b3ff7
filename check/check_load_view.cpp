/*
 * Words two phrases for messages: a grouping named by its number and mode, and the words that open
 * it.
 */
#include "check/check_load_view.h"

#include "check/finding_words.h"

std::string jtqLoadView::grouping(std::int32_t modeIndex) const {
  // Indexes start at 0 and messages count from 1: index 0 reads "grouping 1".
  return "grouping " + std::to_string(modeIndex + 1) + " of mode " + quotedWord(mode.modeName);
}

std::string jtqLoadView::opening(std::int64_t first) const {
  std::string text = word(first);
  // A word that ends the script is quoted alone, as reading one past it would leave the token
  // list.
  if (first + 1 < tokenCount()) text += " " + word(first + 1);
  return quotedWord(text);
}
