#ifndef JTQ_CONSOLE_TERMINAL_STREAM_H_
#define JTQ_CONSOLE_TERMINAL_STREAM_H_

// Whether the program's standard error is a terminal (a console on
// Windows), where a person reads it, rather than a file or a pipe that a
// program reads.
bool standardErrorIsTerminal();

// The same for standard output.
bool standardOutputIsTerminal();

// The width in columns of the terminal that standard error writes to, as
// the terminal says it; 0 when it is no terminal or does not say.
int standardErrorColumns();

#endif  // JTQ_CONSOLE_TERMINAL_STREAM_H_
