/*
 * Answers from the descriptors themselves at each call, keeping no state.
 */
#include <sys/ioctl.h>
#include <unistd.h>

#include "console/terminal_stream.h"

bool standardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

int standardErrorColumns() {
  winsize size{};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0) return 0;
  // Still 0 when the terminal has no size set.
  return size.ws_col;
}
bool standardOutputIsTerminal() { return isatty(STDOUT_FILENO) == 1; }
