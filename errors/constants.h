#ifndef JTQ_ERRORS_CONSTANTS_H_
#define JTQ_ERRORS_CONSTANTS_H_

#include <string>

// The program-wide constants of the mode source. There is no configuration:
// the mode source's name, its only accepted link name and its keywords are
// fixed here.
extern const std::string kModeSourceLinkName;  // "standard"
extern const char* const kModeSourceFile;      // "standard.jtq", relative
extern const std::string kModeDefKeyword;      // "#modedef"
extern const std::string kCategoryTag;         // "cat"
extern const std::string kAlignmentTag;        // "align"

#endif  // JTQ_ERRORS_CONSTANTS_H_
