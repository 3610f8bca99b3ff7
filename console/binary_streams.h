#ifndef JTQ_CONSOLE_BINARY_STREAMS_H_
#define JTQ_CONSOLE_BINARY_STREAMS_H_

// Makes standard input and standard output carry bytes as they are, with
// no translation of line ends, for a protocol that counts its bytes. On
// POSIX systems they already do; on Windows both are switched out of text
// mode. Call it before anything is read or written.
void useBinaryStandardStreams();

#endif  // JTQ_CONSOLE_BINARY_STREAMS_H_
