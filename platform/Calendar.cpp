/*
 * Each question reads the system clock once, converts it to local time, and derives its answer
 * from that one reading.
 */
#include "platform/Calendar.h"

#include <ctime>

namespace {
bool LocalNow(std::time_t& now, std::tm& local) {
    now = std::time(nullptr);
    return localtime_r(&now, &local) != nullptr;
}
} // namespace

int SystemCalendar::Today() const {
    std::time_t now;
    std::tm local{};
    if (!LocalNow(now, local)) return 0;
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

int SystemCalendar::SecondsToNextDay() const {
    std::time_t now;
    std::tm local{};
    // With no readable clock the wait is a plain day of 86400 seconds.
    if (!LocalNow(now, local)) return 24 * 3600;
    std::tm midnight = local;
    midnight.tm_mday += 1; // normalised by mktime, across months and years
    midnight.tm_hour = midnight.tm_min = midnight.tm_sec = 0;
    // With -1, mktime decides whether daylight saving holds at that midnight; today's flag could
    // shift it by an hour.
    midnight.tm_isdst = -1;
    std::time_t next = std::mktime(&midnight);
    if (next == static_cast<std::time_t>(-1) || next <= now) return 24 * 3600;
    return static_cast<int>(next - now);
}

const SystemCalendar& SystemCalendar::Instance() {
    static const SystemCalendar calendar;
    return calendar;
}
