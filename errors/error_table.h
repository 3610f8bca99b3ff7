#ifndef JTQ_ERRORS_ERROR_TABLE_H_
#define JTQ_ERRORS_ERROR_TABLE_H_

#include <cstddef>

#include "errors/exception.h"

// The nineteen predefined errors. Every failure the program detects is a
// copy of one of these, thrown by value; the objects themselves never
// change. Each is constant-initialised, so they exist before the entry runs.
extern const jtqException errBadStream;                 // 10
extern const jtqException errModeSourceBadStream;       // 11
extern const jtqException errQueriedIndexTooHigh;       // 20
extern const jtqException errCurrentObjectTooHigh;      // 21
extern const jtqException errNoCategoryTermination;     // 53
extern const jtqException errNoAlignmentTermination;    // 54
extern const jtqException errBadInitialPosition50;      // 50
extern const jtqException errBadInitialPosition51;      // 51
extern const jtqException errBadInitialPosition52;      // 52, reserved
extern const jtqException errBadModeSourceLink;         // 30
extern const jtqException errIncompleteOrNoneFound;     // 31
extern const jtqException errInvalidGroupingTag;        // 22
extern const jtqException errCorruptGroupingValue;      // 23
extern const jtqException errPoorAdherenceToMode;       // 80
extern const jtqException errCouldNotWriteData;         // 81, reserved
extern const jtqException errQueriedModeObjectTooHigh;  // 24
extern const jtqException errMainRoutine;               // 90
extern const jtqException errObjectInCategoryNotGiven;  // 82
extern const jtqException errCallTooSpecific;           // 83

// The table in its defining order, for whoever needs to walk it.
extern const jtqException* const kErrorTable[];
extern const std::size_t kErrorTableSize;

#endif  // JTQ_ERRORS_ERROR_TABLE_H_
