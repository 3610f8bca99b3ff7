#include <io.h>

#include <cstdio>

#include "console/terminal_stream.h"

bool standardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

bool standardOutputIsTerminal() { return _isatty(_fileno(stdout)) != 0; }
