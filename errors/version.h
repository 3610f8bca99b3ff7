#ifndef JTQ_ERRORS_VERSION_H_
#define JTQ_ERRORS_VERSION_H_

// The program's version, as `jtq --version` shows it after "jtq " and as
// the language server names itself: the project's version in the build,
// set in one place (CMake's project()).
const char* programVersion();

#endif  // JTQ_ERRORS_VERSION_H_
