/*
 * Compares the mark's bytes only after checking that enough are there.
 */
#include "text/byte_order_mark.h"

#include <cstring>

bool startsWithByteOrderMark(const char* data, std::size_t size) {
  return size >= kUtf8ByteOrderMarkSize &&
         std::memcmp(data, kUtf8ByteOrderMark, kUtf8ByteOrderMarkSize) == 0;
}
