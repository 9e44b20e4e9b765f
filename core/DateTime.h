#pragma once
// The game's one date-time text form, "dd/MM/yyyy HH:mm:ss", used on the wire and in the store. Times
// are local wall-clock times with no zone attached; nothing converts them.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace curator {

class DateTime {
public:
    using Value = std::chrono::local_seconds;

    // Exactly the form above, nothing before or after it; the date must exist (no 31 April).
    static std::optional<Value> Parse(std::string_view text);
    static std::string Format(Value value);
    // 1 January of year 1, 00:00:00: what a read of no stored time gives.
    static Value MinValue();
    // 31 December 9999, 23:59:59: the last time the four-digit form can hold.
    static Value MaxValue();
    static Value FromParts(int year, int month, int day, int hour, int minute, int second);
};

} // namespace curator
