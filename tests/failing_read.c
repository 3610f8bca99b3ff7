/* A read() that fails part way through one file, for the end-to-end tests:
 * preloaded into jtq, it gives the file named by JTQ_FAIL_READ_NAME (its
 * last path component) only its first JTQ_FAIL_READ_AFTER bytes, then
 * fails every further read of it with EIO, as a failing disk or a vanished
 * network share would. Every other read goes to the C library's read().
 *
 * With JTQ_GONE_NAME set instead, the file of that name (its last path
 * component) is removed once JTQ_GONE_AFTER passes have read it to its end:
 * the next pass finds no file of that name, or, with JTQ_GONE_AS_FIFO set,
 * a named pipe in its place. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

static int is_target(int fd, const char *name) {
  char link[64];
  char path[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  ssize_t n = readlink(link, path, sizeof path - 1);
  if (n < 0) return 0;
  path[n] = '\0';
  const char *base = strrchr(path, '/');
  return strcmp(base != NULL ? base + 1 : path, name) == 0;
}

ssize_t read(int fd, void *buf, size_t count) {
  static ssize_t (*real_read)(int, void *, size_t);
  if (real_read == NULL) {
    *(void **)&real_read = dlsym(RTLD_NEXT, "read");
  }
  const char *name = getenv("JTQ_FAIL_READ_NAME");
  const char *after = getenv("JTQ_FAIL_READ_AFTER");
  if (name != NULL && after != NULL && is_target(fd, name)) {
    const off_t limit = (off_t)strtoll(after, NULL, 10);
    const off_t at = lseek(fd, 0, SEEK_CUR);
    if (at < 0 || at >= limit) {
      errno = EIO;
      return -1;
    }
    if ((off_t)count > limit - at) count = (size_t)(limit - at);
  }
  const char *gone = getenv("JTQ_GONE_NAME");
  const char *passes = getenv("JTQ_GONE_AFTER");
  if (gone != NULL && passes != NULL && is_target(fd, gone)) {
    static long ends;
    const ssize_t n = real_read(fd, buf, count);
    if (n == 0 && ++ends == strtol(passes, NULL, 10)) {
      char link[64];
      char path[4096];
      snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
      const ssize_t length = readlink(link, path, sizeof path - 1);
      if (length > 0) {
        path[length] = '\0';
        unlink(path);
        if (getenv("JTQ_GONE_AS_FIFO") != NULL) mkfifo(path, 0600);
      }
    }
    return n;
  }
  return real_read(fd, buf, count);
}
