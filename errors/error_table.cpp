/*
 * Defines the error records and a table of pointers to them. The table holds addresses, not
 * copies, so an entry and the name it comes from are the same object. The header must come first:
 * its extern declarations give these constants external linkage, which a const object at namespace
 * scope otherwise lacks.
 */
#include "errors/error_table.h"

// The messages and codes live here and nowhere else.
constexpr jtqException errBadStream("bad stream", 10);
constexpr jtqException errModeSourceBadStream("mode source bad stream", 11);
constexpr jtqException errQueriedIndexTooHigh("queried index is too high", 20);
constexpr jtqException errCurrentObjectTooHigh("current object is too high", 21);
constexpr jtqException errNoCategoryTermination("no category termination", 53);
constexpr jtqException errNoAlignmentTermination("no alignment termination", 54);
// These three share one text, so only the code tells their report lines apart, as in "bad initial
// position : 50".
constexpr jtqException errBadInitialPosition50("bad initial position", 50);
constexpr jtqException errBadInitialPosition51("bad initial position", 51);
constexpr jtqException errBadInitialPosition52("bad initial position", 52);
constexpr jtqException errBadModeSourceLink("bad mode source link", 30);
constexpr jtqException errIncompleteOrNoneFound("incomplete or none found", 31);
constexpr jtqException errInvalidGroupingTag("invalid data grouping tag", 22);
constexpr jtqException errCorruptGroupingValue("corrupt data grouping value", 23);
constexpr jtqException errPoorAdherenceToMode("poor adherence to mode possible", 80);
constexpr jtqException errCouldNotWriteData("could not write data to memory", 81);
constexpr jtqException errQueriedModeObjectTooHigh("queried mode object is too high", 24);
constexpr jtqException errMainRoutine("error in main routine", 90);
constexpr jtqException errObjectInCategoryNotGiven("object in category not given", 82);
constexpr jtqException errCallTooSpecific("call too specific", 83);

// A new error needs an entry here as well as its definition and its declaration in the header. The
// test compares the entries position by position, so the order matters.
const jtqException* const kErrorTable[] = {
    &errBadStream,           &errModeSourceBadStream,    &errQueriedIndexTooHigh,
    &errCurrentObjectTooHigh, &errNoCategoryTermination, &errNoAlignmentTermination,
    &errBadInitialPosition50, &errBadInitialPosition51,  &errBadInitialPosition52,
    &errBadModeSourceLink,   &errIncompleteOrNoneFound,  &errInvalidGroupingTag,
    &errCorruptGroupingValue, &errPoorAdherenceToMode,   &errCouldNotWriteData,
    &errQueriedModeObjectTooHigh, &errMainRoutine,       &errObjectInCategoryNotGiven,
    &errCallTooSpecific,
};
// Counted here because the header declares the array without a bound, so sizeof cannot be applied
// to it elsewhere.
const std::size_t kErrorTableSize = sizeof(kErrorTable) / sizeof(kErrorTable[0]);
