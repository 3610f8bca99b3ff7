/*
 * Gives views that show no word one static empty string to refer to.
 */
#include "script/word_view.h"

const std::string& jtqWordView::none() {
  static const std::string empty;
  return empty;
}

void releaseWords(jtqWordSpan& words) { words = jtqWordSpan(); }
