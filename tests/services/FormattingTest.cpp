/*
 * Pins down the text, number, rotation and random helpers of Extensions and Utility with fixed
 * inputs and expected results, without building a world. Several helpers depend on process-wide
 * state: the decimal separator override, the LC_ALL variable, the random seed and the asset
 * caches. Tests that rely on such state set it first, and the separator and LC_ALL are put back
 * afterwards so that later tests in the same process see the usual values.
 */
#include "engine/Random.h"
#include "services/Extensions.h"
#include "services/Utility.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <locale>
#include <set>

using namespace curator;

namespace {

struct Visit {
    static constexpr const char* kTypeName = "Visit";
    std::string painting;
    int visitors = 0;
    void Describe(engine::FieldVisitor& v) {
        v.Field("painting", painting);
        v.Field("visitors", visitors);
    }
};

// Differs from Visit in type name and fields, so text written from a Visit has to be refused when
// read as this type.
struct Other {
    static constexpr const char* kTypeName = "Other";
    int x = 0;
    void Describe(engine::FieldVisitor& v) { v.Field("x", x); }
};

TEST(XmlText, RoundTripNoneAndWrongType) {
    Visit visit{"P3", 120};
    std::string text = Extensions::Serialize(&visit);
    // With position 0, rfind can match only at the very start, so this asks whether the text
    // begins with the declaration.
    EXPECT_EQ(text.rfind("<?xml", 0), std::string::npos) << "no declaration";
    EXPECT_EQ(text.find('\n'), std::string::npos) << "no indentation";
    auto back = Extensions::Deserialize<Visit>(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->painting, "P3");
    EXPECT_EQ(back->visitors, 120);
    // A null object becomes empty text, and empty text reads back as no value, so absence survives
    // the round trip.
    EXPECT_EQ(Extensions::Serialize<Visit>(nullptr), "");
    EXPECT_FALSE(Extensions::Deserialize<Visit>("").has_value());
    std::string error;
    EXPECT_FALSE(Extensions::Deserialize<Other>(text, &error).has_value());
    EXPECT_FALSE(error.empty());
}

// Fixes the separator so that the expected texts do not depend on the machine's locale. The
// override is process-wide, hence its removal in TearDown.
struct PointSeparator : ::testing::Test {
    void SetUp() override { Extensions::SetDecimalSeparatorOverride("."); }
    void TearDown() override { Extensions::SetDecimalSeparatorOverride(std::nullopt); }
};

TEST_F(PointSeparator, FormatNumberBoundaries) {
    // The suffix is chosen before rounding: 999950 is 999.95 thousand, which rounds to 1000.0 and
    // prints as 1000k, not 1m. A zero decimal is dropped (1049 gives 1.0, so 1k) and halves go up
    // (1250000 gives 1.3m). Negative values are written out in full. The last row is the largest
    // 32-bit int.
    const std::pair<int, const char*> cases[] = {
        {0, "0"},         {-5, "-5"},         {-12000, "-12000"}, {999, "999"},
        {1000, "1k"},     {1049, "1k"},       {1050, "1.1k"},     {1500, "1.5k"},
        {12345, "12.3k"}, {999949, "999.9k"}, {999950, "1000k"},  {999999, "1000k"},
        {1000000, "1m"},  {2500000, "2.5m"},  {1250000, "1.3m"},  {2147483647, "2147.5m"},
    };
    for (auto [value, text] : cases)
        EXPECT_EQ(Extensions::FormatNumber(value), text) << value;
}

TEST(Formatting, FormatNumberUsesTheUsersDecimalSeparator) {
    Extensions::SetDecimalSeparatorOverride(",");
    EXPECT_EQ(Extensions::FormatNumber(1500), "1,5k");
    EXPECT_EQ(Extensions::FormatNumber(2000), "2k");
    Extensions::SetDecimalSeparatorOverride(std::nullopt);

    // With a real locale from the environment, when this machine has one with a comma.
    const char* previous = std::getenv("LC_ALL");
    // Copied because setenv below may invalidate the pointer getenv returned. From here on,
    // previous only tells whether the variable was set.
    std::string saved = previous ? previous : "";
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "nl_NL.UTF-8"}) {
        // Constructing a std::locale throws when the system lacks that name, so the probe finds an
        // installed one. With none of the three installed, this part checks nothing.
        try {
            std::locale probe(name);
        } catch (const std::runtime_error&) {
            continue;
        }
        // The override was cleared above, so the comma has to come from the environment.
        setenv("LC_ALL", name, 1);
        EXPECT_EQ(Extensions::FormatNumber(12345), "12,3k") << name;
        break;
    }
    // A variable that was unset is removed again, since an empty value is not the same state.
    if (previous)
        setenv("LC_ALL", saved.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

TEST(Formatting, PriceDurationAndCase) {
    EXPECT_EQ(Extensions::FormatPrice(2), "2.0");
    // 2.25 is exact in binary, so this is a true tie and shows that halves round up. Unlike
    // FormatNumber, a whole price keeps its zero decimal.
    EXPECT_EQ(Extensions::FormatPrice(2.25f), "2.3");
    EXPECT_EQ(Utility::FormatDuration(125), "02:05");
    // Minutes do not roll over into hours: 3600 / 60 gives 60 minutes and 0 seconds.
    EXPECT_EQ(Utility::FormatDuration(3600), "60:00");
    EXPECT_EQ(Utility::FormatDuration(0), "00:00");
    EXPECT_EQ(Extensions::ToUpperFirstLetter(std::nullopt), std::nullopt);
    EXPECT_EQ(Extensions::ToUpperFirstLetter(std::string("a")), "A");
    EXPECT_EQ(Extensions::ToUpperFirstLetter(std::string("mONA lisa")), "Mona lisa");
}

TEST(NumericLaws, ModLinearLawAndAngle) {
    // The C++ remainder keeps the sign of the dividend, so -1 % 4 is -1. Mod wraps that to 3,
    // while an exact multiple such as -8 has to give 0 and not 4.
    EXPECT_EQ(Utility::Mod(-1, 4), 3);
    EXPECT_EQ(Utility::Mod(5, 4), 1);
    EXPECT_EQ(Utility::Mod(-8, 4), 0);
    EXPECT_FLOAT_EQ(Utility::GetLinearLaw(5, {0, 0}, {10, 100}), 50);

    engine::Vec3 forward{0, 0, 1}, right{1, 0, 0};
    EXPECT_NEAR(Utility::Angle(forward, right), 90, 1e-3) << "+z to +x is a positive turn";
    EXPECT_NEAR(Utility::Angle(right, forward), -90, 1e-3);
    // Vectors that differ only in height: a magnitude, and no sign from that difference.
    float a = Utility::Angle({1, 0, 0}, {1, 1, 0});
    EXPECT_NEAR(a, 45, 1e-3);
    // A zero vector has no direction; the answer is exactly 0, not the NaN that dividing by its
    // length would give.
    EXPECT_EQ(Utility::Angle({0, 0, 0}, right), 0);
}

TEST(NumericLaws, ShortestRotationTakesTheShortWay) {
    engine::Quat a = engine::math::AngleAxis(30, {0, 1, 0});
    engine::Quat b = engine::math::AngleAxis(10, {0, 1, 0});
    engine::Quat flipped = Utility::MultiplyQuaternion(b, -1); // the same rotation, other hemisphere
    engine::Quat r = Utility::GetShortestRotation(a, flipped);
    // The w of a unit quaternion is the cosine of half the angle. From 10 to 30 degrees the turn
    // is 20, so w is cos 10. The long way, 340 degrees, has w = cos 170, which is the same size
    // but negative, so the sign check below is what tells the two apart.
    EXPECT_NEAR(std::abs(r.w), std::cos(engine::math::kDeg2Rad * 10), 1e-5) << "20 degrees, not 340";
    EXPECT_GT(r.w, 0);
}

TEST(RandomHelpers, UniqueStringsShuffleAndPick) {
    engine::Random::Seed(7);
    std::set<std::string> seen;
    for (int i = 0; i < 500; ++i) {
        std::string s = Utility::GetUniqueString();
        EXPECT_EQ(s.find_first_of("=+"), std::string::npos) << s;
        EXPECT_LE(s.size(), 22u);
        seen.insert(s);
    }
    // The set drops duplicates, so a size of 500 means that no string came up twice.
    EXPECT_EQ(seen.size(), 500u);

    EXPECT_TRUE(Extensions::Shuffle(std::vector<int>{}).empty());
    std::vector<int> three{1, 2, 3};
    // Asking for five out of three gives each element once, with no repeats and no error. The
    // result is sorted because its order is random.
    auto picked = Extensions::PickRandom(three, 5);
    std::sort(picked.begin(), picked.end());
    EXPECT_EQ(picked, three);
    EXPECT_EQ(three, (std::vector<int>{1, 2, 3})) << "the source is left alone";
    std::set<std::vector<int>> orders;
    for (int i = 0; i < 60; ++i)
        orders.insert(Extensions::Shuffle(three));
    // Three elements have 3! = 6 orders. If they are equally likely, 60 shuffles miss one or more
    // with a chance of about 0.01 percent, and the fixed seed makes the outcome repeatable.
    EXPECT_EQ(orders.size(), 6u) << "every order of three turns up";
    int one = Extensions::PickRandom(three);
    EXPECT_TRUE(one >= 1 && one <= 3);
}

TEST(RandomHelpers, UsernamesAndAvatarsComeFromTheAssets) {
    Utility::ClearCaches();
    engine::Random::Seed(3);
    std::string name = Utility::GetRandomUsername();
    EXPECT_FALSE(name.empty());
    // Catches a line ending left on the end of a name.
    EXPECT_EQ(name.find_first_of("\r\n"), std::string::npos);
    std::string avatar = Utility::GetRandomAvatar();
    ASSERT_FALSE(avatar.empty());
    EXPECT_NE(Utility::GetAvatar(avatar), nullptr);
    EXPECT_EQ(Utility::GetAvatar("no-such-avatar"), nullptr);
}

} // namespace
