/*
 * Returns the version text that the build defines as a macro.
 */
#include "errors/version.h"

#ifndef JTQ_VERSION
#error "JTQ_VERSION is set by the build from the project's version"
#endif

const char* programVersion() { return JTQ_VERSION; }
