/*
 * Turns nineteen-character date-time texts into counts of seconds and back. Parse checks the
 * shape, then the digits, then the ranges and the calendar, and hands the numbers to FromParts;
 * Format splits a value into the same fields again. No state is shared between calls.
 */
#include "core/DateTime.h"

#include <cstdio>

namespace curator {

namespace {

// Reads `count` ASCII digits at `pos`; nothing else (no sign, no space) is accepted.
bool Digits(std::string_view text, size_t pos, size_t count, int& out) {
    // The caller has checked the length, so text[i] needs no bounds test. After a refusal out
    // holds only the digits read so far.
    out = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') return false;
        out = out * 10 + (c - '0');
    }
    return true;
}

} // namespace

std::optional<DateTime::Value> DateTime::Parse(std::string_view text) {
    // dd/MM/yyyy HH:mm:ss
    if (text.size() != 19) return std::nullopt;
    if (text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    int day, month, year, hour, minute, second;
    if (!Digits(text, 0, 2, day) || !Digits(text, 3, 2, month) || !Digits(text, 6, 4, year) ||
        !Digits(text, 11, 2, hour) || !Digits(text, 14, 2, minute) || !Digits(text, 17, 2, second))
        return std::nullopt;
    // The calendar check below would accept year 0, so it is refused here.
    if (hour > 23 || minute > 59 || second > 59 || year < 1) return std::nullopt;
    std::chrono::year_month_day date{std::chrono::year{year},
                                     std::chrono::month{static_cast<unsigned>(month)},
                                     std::chrono::day{static_cast<unsigned>(day)}};
    if (!date.ok()) return std::nullopt;
    return FromParts(year, month, day, hour, minute, second);
}

// Checks nothing: 31 April would come out as 1 May, which is why Parse tests the date first.
DateTime::Value DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
    using namespace std::chrono;
    local_days date{std::chrono::year{year} / static_cast<unsigned>(month) / static_cast<unsigned>(day)};
    return date + hours{hour} + minutes{minute} + seconds{second};
}

std::string DateTime::Format(Value value) {
    using namespace std::chrono;
    // Rounds down, not towards zero, so times before 1970 also keep a time of day from 00:00:00 to
    // 23:59:59.
    local_days date = floor<days>(value);
    year_month_day ymd{date};
    hh_mm_ss<seconds> time{value - date};
    char text[32];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d %02d:%02d:%02d", static_cast<unsigned>(ymd.day()),
                  static_cast<unsigned>(ymd.month()), static_cast<int>(ymd.year()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return text;
}

DateTime::Value DateTime::MinValue() {
    return FromParts(1, 1, 1, 0, 0, 0);
}

DateTime::Value DateTime::MaxValue() {
    return FromParts(9999, 12, 31, 23, 59, 59);
}

} // namespace curator
