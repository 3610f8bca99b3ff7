#ifndef JTQ_CONSOLE_BINARY_STREAMS_H_
#define JTQ_CONSOLE_BINARY_STREAMS_H_

// Makes standard input and standard output carry bytes as they are, with
// no translation of line ends, for a protocol that counts its bytes. On
// POSIX systems they already do; on Windows both are switched out of text
// mode. Call it before anything is read or written.
void useBinaryStandardStreams();

// When standard input or output is a pipe, asks the system to let it hold
// kLargePipeBytes rather than its default (64 KiB on Linux), so that a
// message of many megabytes crosses it in fewer and larger reads. Where the
// system has no such request, or refuses it (a user over the limit of
// their pipes' memory), the pipe stays as it was; nothing else changes.
void enlargeStandardPipes();

// The same for standard error when it is a pipe: a report of many
// megabytes, such as `jtq --check`'s, crosses it while its reader reads,
// rather than a pipe's worth at a time.
void enlargeStandardErrorPipe();

constexpr int kLargePipeBytes = 1 << 20;

#endif  // JTQ_CONSOLE_BINARY_STREAMS_H_
