#ifndef JTQ_TEXT_RELEASE_ARRAY_H_
#define JTQ_TEXT_RELEASE_ARRAY_H_

#include <vector>

// Releases an owned array: destroys its elements from the last to the first,
// then frees the storage itself. An array that is already empty is left as
// it is.
template <typename T>
void releaseArray(std::vector<T>& array) {
  while (!array.empty()) array.pop_back();
  array.shrink_to_fit();
}

#endif  // JTQ_TEXT_RELEASE_ARRAY_H_
