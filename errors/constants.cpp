#include "errors/constants.h"

// Made in this order at start-up, destroyed in the reverse order at exit.
const std::string kModeSourceLinkName = "standard";
const char* const kModeSourceFile = "standard.jtq";
const std::string kModeDefKeyword = "#modedef";
const std::string kCategoryTag = "cat";
const std::string kAlignmentTag = "align";
