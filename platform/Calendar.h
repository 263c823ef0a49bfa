// The player's own calendar: which day it is where the player is, and how long until the next
// day begins. Daily things (a gift) go by it; tests put a calendar of their own in its place.
#pragma once

class Calendar {
public:
    virtual ~Calendar() = default;
    // Today in local time as YYYYMMDD (20270103).
    virtual int Today() const = 0;
    // Seconds from now until the next local midnight (1 .. 86400, longer on a clock change day).
    virtual int SecondsToNextDay() const = 0;
};

// The system clock read in the local time zone.
class SystemCalendar final : public Calendar {
public:
    int Today() const override;
    int SecondsToNextDay() const override;
    static const SystemCalendar& Instance();
};

// A calendar that says what it is told (tests and scripted runs).
class FixedCalendar final : public Calendar {
public:
    int today = 20270101;
    int secondsToNextDay = 12 * 3600;
    int Today() const override { return today; }
    int SecondsToNextDay() const override { return secondsToNextDay; }
};
