#include <io.h>

#include <cstdio>

#include "console/terminal_stream.h"

bool standardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }
