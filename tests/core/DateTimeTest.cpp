/*
 * Pins one text form for DateTime in both directions: day, month, four-digit year and 24-hour
 * time, zero-padded.
 */
#include "core/DateTime.h"

#include <gtest/gtest.h>

using curator::DateTime;

TEST(DateTime, ParsesOnlyTheExactForm) {
    EXPECT_EQ(DateTime::Parse("25/12/2023 18:30:00"), DateTime::FromParts(2023, 12, 25, 18, 30, 0));
    EXPECT_EQ(DateTime::Parse("29/02/2024 00:00:59"), DateTime::FromParts(2024, 2, 29, 0, 0, 59));
    // Wrong shapes and impossible dates both give no value: 29/02 parses above for leap year 2024
    // but fails here for 2023.
    for (const char* bad :
         {"", "25/12/2023 18:30:00\n", " 25/12/2023 18:30:00", "25/12/2023T18:30:00", "2023-12-25 18:30:00",
          "5/12/2023 18:30:00", "25/12/2023 24:00:00", "25/12/2023 18:60:00", "29/02/2023 10:00:00",
          "31/04/2023 10:00:00", "00/01/2023 10:00:00", "25/13/2023 10:00:00", "25/12/+023 10:00:00",
          "25.12.2023 18:30:00", "25/12/2023 18:30:0x"})
        EXPECT_FALSE(DateTime::Parse(bad).has_value()) << '"' << bad << '"';
}

TEST(DateTime, FormatsWithLeadingZerosAndRollsOver) {
    // The added second carries through every field up to the year.
    auto t = DateTime::FromParts(2023, 12, 31, 23, 59, 59) + std::chrono::seconds{1};
    EXPECT_EQ(DateTime::Format(t), "01/01/2024 00:00:00");
    EXPECT_EQ(DateTime::Format(DateTime::MinValue()), "01/01/0001 00:00:00");
}
