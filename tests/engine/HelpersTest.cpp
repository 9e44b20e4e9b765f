/*
 * Checks GUID creation, Base64 coding, and writing and reading fields as XML. GUIDs and Base64 are
 * held against a fixed pattern and known pairs, and then used together, as 16 GUID bytes turned
 * into text. The XML tests use two local structs whose Describe method names each field once;
 * Write and Read both go through it, so it decides the element names and their order. A real
 * component takes the same route, with its type name as the root element.
 */
#include "engine/Base64.h"
#include "engine/Guid.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/XmlFields.h"
#include "tests/support/TestComponents.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>

using namespace engine;

namespace {

TEST(GuidTest, NewGuidsAreLowercaseVersion4AndDistinct) {
    // The third group starts with the version digit 4. The fourth starts with 8, 9, a or b,
    // because the top two bits of that byte are fixed to 10 and only the lower two of the digit
    // vary.
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        std::string g = Guid::NewString();
        ASSERT_TRUE(std::regex_match(g, form)) << g;
        seen.insert(g);
        std::string seeded = Guid::ToString(Guid::FromRandom());
        ASSERT_TRUE(std::regex_match(seeded, form)) << seeded;
    }
    // Only the strings from NewString go into the set, so the count speaks for them and not for
    // the seeded ones.
    EXPECT_EQ(seen.size(), 100u);

    Random::Seed(7);
    Guid::Bytes a = Guid::FromRandom();
    Random::Seed(7);
    EXPECT_EQ(Guid::FromRandom(), a); // a seeded run draws the same keys
}

// The game's short unique strings: a GUID's 16 bytes in Base64, without "=" and "+".
TEST(GuidTest, UniqueStringFromGuidBytes) {
    // Whether "+" turns up depends on the random bytes, so one GUID would prove little.
    for (int i = 0; i < 200; ++i) {
        Guid::Bytes g = Guid::New();
        std::string text = Base64::Encode(g);
        // Fifteen bytes make five groups of four characters; the sixteenth makes two more and
        // "==", so 20 + 4 = 24. Without the padding at most 22 remain, fewer for each "+" removed.
        // A "/" is left in.
        ASSERT_EQ(text.size(), 24u);
        EXPECT_EQ(text.substr(22), "==");
        std::erase_if(text, [](char c) { return c == '=' || c == '+'; });
        EXPECT_LE(text.size(), 22u);
        // Decodes a fresh encoding, since text has lost characters by now and can no longer be
        // turned back.
        auto back = Base64::DecodeBytes(Base64::Encode(g));
        ASSERT_TRUE(back);
        EXPECT_TRUE(std::equal(back->begin(), back->end(), g.begin(), g.end()));
    }
}

TEST(Base64Test, KnownVectorsAndAllBytes) {
    // Lengths 0 to 6 go through each padding case twice or more. The last pair reaches the end of
    // the alphabet: bytes fb ff split into the six-bit values 62, 63 and 60, which are "+", "/"
    // and "8".
    const std::pair<const char*, const char*> vectors[] = {{"", ""},
                                                           {"f", "Zg=="},
                                                           {"fo", "Zm8="},
                                                           {"foo", "Zm9v"},
                                                           {"foob", "Zm9vYg=="},
                                                           {"fooba", "Zm9vYmE="},
                                                           {"foobar", "Zm9vYmFy"},
                                                           {"\xfb\xff", "+/8="}};
    for (auto [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::Encode(std::string_view(plain)), encoded);
        EXPECT_EQ(Base64::Decode(encoded), std::string(plain));
    }
    // The pairs above are C strings and cannot hold a zero byte, so this run through all 256
    // values covers it.
    std::vector<uint8_t> all(256);
    for (int i = 0; i < 256; ++i)
        all[static_cast<size_t>(i)] = static_cast<uint8_t>(i);
    EXPECT_EQ(Base64::DecodeBytes(Base64::Encode(all)), all);
}

TEST(Base64Test, DecodeRejectsBadInput) {
    // Covers padding that is absent, short, too long, misplaced or followed by more data, then
    // whitespace and foreign characters. "Zh==" and "Zm9=" look well formed, but their last
    // character carries bits that fit no whole byte: h is 33, binary 100001, and its low four bits
    // must be zero, as in "Zg==". "Zm-_" uses the URL alphabet.
    for (const char* bad : {"Zg", "Zg=", "Z===", "====", "=Zg=", "Zg==Zg==", "Zm9v\n", "Zm 9v", "Zm9*",
                            "Zh==", "Zm9=", "Zm-_"}) {
        EXPECT_FALSE(Base64::Decode(bad)) << bad;
    }
}

} // namespace

namespace helpers_test {
enum class Rarity { Normal, Rare, Epic, Legendary };
}
// The names follow the order of the enumerators, which ties text to value. Reading also takes the
// number, so both "Epic" and "2" give Epic.
ENGINE_ENUM_NAMES(helpers_test::Rarity, "Normal", "Rare", "Epic", "Legendary")

namespace {

using helpers_test::Rarity;

// Serves as a nested value and as a list element. The default style is not empty, so a test can
// tell an empty string that was read from a field that was skipped.
struct Frame {
    Vec2 size{1, 2};
    std::string style = "gold";
    void Describe(FieldVisitor& v) {
        v.Field("size", size);
        v.Field("style", style);
    }
};

// Holds one field for each kind the XML code is tested with. A new member takes part only once
// Describe names it, and the round trip must then set and compare it too.
struct Exhibit {
    int visitors = 0;
    float price = 0;
    bool dirty = false;
    std::string title;
    Vec3 position{};
    Quat rotation{1, 0, 0, 0};
    Vec4 tint{1, 1, 1, 1};
    Rarity rarity = Rarity::Normal;
    TemplateRef pickup;
    std::vector<int> history;
    Frame frame;
    std::vector<Frame> spares;
    void Describe(FieldVisitor& v) {
        v.Field("visitors", visitors);
        v.Field("price", price);
        v.Field("dirty", dirty);
        v.Field("title", title);
        v.Field("position", position);
        v.Field("rotation", rotation);
        v.Field("tint", tint);
        v.Field("rarity", rarity);
        v.Field("pickup", pickup);
        v.Field("history", history);
        v.Field("frame", frame);
        v.Field("spares", spares);
    }
};

TEST(XmlFieldsTest, RoundTripOfEveryKindOfField) {
    Exhibit e;
    e.visitors = -17;
    e.price = 0.1f;
    e.dirty = true;
    // Puts what XML text easily loses into one string: outer spaces, markup characters, both
    // quotes, a non-ASCII letter, a CR LF pair and a tab.
    e.title = "  <Mona> & \"Lisa\" 'é'\r\n\tend ";
    e.position = {1.5f, -2.25f, 1e-7f};
    e.rotation = math::Euler({10, 20, 30});
    e.tint = {0.25f, 0.5f, 0.75f, 1};
    e.rarity = Rarity::Legendary;
    e.pickup.name = "banknote";
    e.history = {3, 1, 4};
    e.frame = {{3, 4}, ""};
    e.spares = {{{5, 6}, "oak"}, {{7, 8}, " "}};
    std::string xml = XmlFields::Write("Exhibit", e);
    EXPECT_EQ(xml.find("<?xml"), std::string::npos);
    // An indented layout would put a line break before the title's and fail here. If there were no
    // break at all, npos + 1 wraps to 0 and the check fails as well.
    EXPECT_EQ(xml.find('\n'), xml.find("\r\n") + 1) << "only the title's own line break: " << xml;
    // The float is written in its short form, not as 0.100000001, and must still read back as
    // exactly 0.1f.
    EXPECT_NE(xml.find("<price>0.1</price>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<rarity>Legendary</rarity>"), std::string::npos) << xml;

    Exhibit back;
    std::string error;
    ASSERT_EQ(XmlFields::Read(xml, "Exhibit", back, &error), XmlFields::Result::Read) << error;
    EXPECT_EQ(back.visitors, -17);
    EXPECT_EQ(back.price, 0.1f);
    EXPECT_TRUE(back.dirty);
    EXPECT_EQ(back.title, e.title);
    EXPECT_EQ(back.position, e.position);
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1 instead of the parts one by one.
    EXPECT_NEAR(std::abs(glm::dot(back.rotation, e.rotation)), 1.0f, 1e-5f);
    EXPECT_EQ(back.tint, e.tint);
    EXPECT_EQ(back.rarity, Rarity::Legendary);
    EXPECT_EQ(back.pickup.name, "banknote");
    EXPECT_EQ(back.history, e.history);
    EXPECT_EQ(back.frame.size, Vec2(3, 4));
    EXPECT_EQ(back.frame.style, "");
    ASSERT_EQ(back.spares.size(), 2u);
    EXPECT_EQ(back.spares[0].style, "oak");
    EXPECT_EQ(back.spares[1].size, Vec2(7, 8));
    // Text made only of spaces must survive, though a parser may drop it as layout.
    EXPECT_EQ(back.spares[1].style, " ");
}

TEST(XmlFieldsTest, CompactLayoutAndComponentsByTypeName) {
    Frame f{{1, 0.5f}, "a<b"};
    EXPECT_EQ(XmlFields::Write("Frame", f),
              "<Frame><size><x>1</x><y>0.5</y></size><style>a&lt;b</style></Frame>");

    World world;
    auto* rec = world.CreateObject("R")->AddComponent<testing_support::Recorder>();
    rec->label = "guide";
    rec->numbers = {2, 4};
    // The handle is set on purpose: the expected text below has no element for it. It does have
    // speed, which was never set here, so values left at their default are written too.
    rec->target = Handle<GameObject>(world.CreateObject("T"));
    std::string xml = XmlFields::Write(*rec);
    EXPECT_EQ(xml,
              "<Recorder><label>guide</label><speed>1</speed><numbers><item>2</item><item>4</item></numbers>"
              "</Recorder>");
    auto* copy = world.CreateObject("C")->AddComponent<testing_support::Recorder>();
    ASSERT_EQ(XmlFields::Read(xml, *copy), XmlFields::Result::Read);
    EXPECT_EQ(copy->label, "guide");
    EXPECT_EQ(copy->numbers, rec->numbers);
}

TEST(XmlFieldsTest, ReadingBadOrForeignText) {
    // An empty errorPart is found in any string, so for the Empty and Read rows the message is not
    // checked.
    struct Case {
        const char* text;
        XmlFields::Result result;
        const char* errorPart;
    } cases[] = {
        {"", XmlFields::Result::Empty, ""},
        {"  \n", XmlFields::Result::Empty, ""},
        {"<Exhibit><visitors>3</visitors>", XmlFields::Result::Failed, "malformed XML"},
        {"<Visitor><visitors>3</visitors></Visitor>", XmlFields::Result::Failed, "<Visitor>"},
        {"<Exhibit><visitors>3.5</visitors></Exhibit>", XmlFields::Result::Failed, "3.5"},
        {"<Exhibit><dirty>yes</dirty></Exhibit>", XmlFields::Result::Failed, "yes"},
        {"<Exhibit><rarity>Mythic</rarity></Exhibit>", XmlFields::Result::Failed, "Mythic"},
        {"<Exhibit><price>1,5</price></Exhibit>", XmlFields::Result::Failed, "1,5"},
        {"<Exhibit><visitors> 8 </visitors><rarity>2</rarity></Exhibit>", XmlFields::Result::Read, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Exhibit e;
        e.title = "kept";
        std::string error;
        EXPECT_EQ(XmlFields::Read(c.text, "Exhibit", e, &error), c.result);
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        EXPECT_EQ(e.title, "kept"); // fields the text does not mention stay as they were
    }
    // Repeats the last row, because the loop's object is gone before its numbers can be checked.
    // Spaces around a number are ignored, unlike those in a string.
    Exhibit e;
    ASSERT_EQ(XmlFields::Read("<Exhibit><visitors> 8 </visitors><rarity>2</rarity></Exhibit>", "Exhibit", e),
              XmlFields::Result::Read);
    EXPECT_EQ(e.visitors, 8);
    EXPECT_EQ(e.rarity, Rarity::Epic);
}

} // namespace
