/*
 * Supplies the header item names, indexed by item number.
 */
#include "playback/schedule_items.h"

const char* const kHeaderItemNames[kOpeningItem + 1] = {"",         "title",    "subtitle",
                                                        "start time", "end time", "opening text"};
