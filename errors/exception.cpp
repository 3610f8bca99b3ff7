// jtqException is defined entirely in its header: its constructors are
// constexpr so that the error table is made before any other static object
// can look at it.
#include "errors/exception.h"
