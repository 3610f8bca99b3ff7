/*
 * Asks the C runtime about terminals and the console API about width.
 */
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "console/terminal_stream.h"

bool standardErrorIsTerminal() { return _isatty(_fileno(stderr)) != 0; }

int standardErrorColumns() {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info) == 0) return 0;
  // Both edges are inclusive: Left 0 and Right 79 give 80.
  return info.srWindow.Right - info.srWindow.Left + 1;
}
bool standardOutputIsTerminal() { return _isatty(_fileno(stdout)) != 0; }
