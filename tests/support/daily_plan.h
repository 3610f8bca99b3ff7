#ifndef JTQ_TESTS_SUPPORT_DAILY_PLAN_H_
#define JTQ_TESTS_SUPPORT_DAILY_PLAN_H_

// The script of the usual example, for the tests that play it or serve it
// as it stands: mode "day", the header "Daily Plan" from 08:00 to 08:05
// with the opening text "waiting", and the entries "Breakfast" at 08:01
// and "Walk" at 08:03, one grouping a line.
inline constexpr char kDailyPlan[] =
    "#mode standard day\n"
    "#cat Daily Plan 08:00 08:05 waiting #cend\n"
    "#align plan\n"
    "  #cat 08:01 Breakfast #cend\n"
    "  #cat 08:03 Walk #cend\n"
    "#aend\n";

#endif  // JTQ_TESTS_SUPPORT_DAILY_PLAN_H_
