/*
 * Checks how rich-text markup becomes runs of equally styled text, and how those runs are
 * measured. A table of strings goes through the parser and is compared run by run, with malformed
 * tags expected to survive as literal text. Two further tests follow runs into line sizes and into
 * a label, whose own style is the base that tags override.
 */
#include "engine/widgets/RichText.h"
#include "engine/World.h"
#include "engine/widgets/Text.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

const Color kWhite{1, 1, 1, 1};

// The defaults equal the size 10 and white that the table test passes as the base style, so a row
// spells out just what its markup changes.
struct R {
    std::string text;
    float size = 10;
    Color color = kWhite;
    bool bold = false;
    bool italic = false;
};

std::vector<TextRun> Runs(std::initializer_list<R> rs) {
    std::vector<TextRun> out;
    for (const R& r : rs)
        out.push_back({r.text, r.size, r.color, r.bold, r.italic});
    return out;
}

TEST(RichTextTest, ParsesIntoStyledRuns) {
    struct Case {
        const char* markup;
        std::vector<TextRun> want;
    };
    const Color red{1, 0, 0, 1};
    // Tags may close out of order, each undoing its own attribute: in the size 5 row, b is 5 and
    // red, while c is back at 10 but still red. In an eight-digit colour the last pair is alpha,
    // so 80 is 128 / 255.
    const Case cases[] = {
        {"plain", Runs({{"plain"}})},
        {"", {}},
        {"{0}<size=42>/{1}</size>", Runs({{"{0}"}, {"/{1}", 42}})},
        {"<color=red>a</color>b", Runs({{"a", 10, red}, {"b"}})},
        {"<color=\"Red\">a</color>", Runs({{"a", 10, red}})},
        {"<color=#00ff0080>left open", Runs({{"left open", 10, {0, 1, 0, 128 / 255.0f}}})},
        {"<color=#f00>x", Runs({{"x", 10, red}})},
        {"<b>bold <i>both</i></b> none",
         Runs({{"bold ", 10, kWhite, true}, {"both", 10, kWhite, true, true}, {" none"}})},
        {"<size=10>a<size=20>b</size>c</size>d", Runs({{"ac" /*merged below*/}})},
        {"<size=5>a<color=red>b</size>c</color>", Runs({{"a", 5}, {"b", 5, red}, {"c", 10, red}})},
        // Not markup: stays as it is written.
        {"a</b>c", Runs({{"a</b>c"}})},
        {"<size=abc>x", Runs({{"<size=abc>x"}})},
        {"<color=nocolor>x", Runs({{"<color=nocolor>x"}})},
        {"<sprite=1>x", Runs({{"<sprite=1>x"}})},
        {"1 < 2 > 0", Runs({{"1 < 2 > 0"}})},
        {"<<b>x</b>", Runs({{"<"}, {"x", 10, kWhite, true}})},
        // A size must be a finite, positive number no larger than 10,000.
        {"<size=nan>x", Runs({{"<size=nan>x"}})},
        {"<size=inf>x", Runs({{"<size=inf>x"}})},
        {"<size=-inf>x", Runs({{"<size=-inf>x"}})},
        {"<size=1e39>x", Runs({{"<size=1e39>x"}})},
        {"<size=1e38>x", Runs({{"<size=1e38>x"}})},
        {"<size=10001>x", Runs({{"<size=10001>x"}})},
        {"<size=10000>x", Runs({{"x", 10000}})},
        {"<size=0>x", Runs({{"<size=0>x"}})},
        {"<size=-3>x", Runs({{"<size=-3>x"}})},
        {"<size=1e-3>x", Runs({{"x", 1e-3f}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        auto got = RichText::Parse(c.markup, 10, kWhite);
        // This row is compared here and not with its table entry. Closing size 20 returns to size
        // 10, which is also the base, so c and d have one style and join.
        if (std::string(c.markup) == "<size=10>a<size=20>b</size>c</size>d") {
            // Equal neighbours merge: "a" and "c" are both size 10 but not adjacent.
            EXPECT_EQ(got, Runs({{"a"}, {"b", 20}, {"cd"}}));
            continue;
        }
        EXPECT_EQ(got, c.want);
    }
    EXPECT_EQ(RichText::Strip("{0}<size=42>/{1}</size>"), "{0}/{1}");

    // A long run of '<' before a tag: each one is literal, the tag still applies.
    const std::string run(200000, '<');
    EXPECT_EQ(RichText::Parse(run + "<b>x</b>", 10, kWhite), Runs({{run.c_str()}, {"x", 10, kWhite, true}}));
    EXPECT_EQ(RichText::Strip(run + ">"), run + ">");
}

TEST(RichTextTest, MeasuresLinesByTheirLargestSize) {
    auto runs = RichText::Parse("ab\n<size=20>c</size>é", 10, kWhite);
    auto lines = RichText::Lines(runs);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0].width, 2 * 10 * 0.55f, 1e-4f);
    EXPECT_NEAR(lines[0].height, 12, 1e-4f);
    EXPECT_NEAR(lines[1].width, 20 * 0.55f + 10 * 0.55f, 1e-4f); // é is one character
    EXPECT_NEAR(lines[1].height, 24, 1e-4f);
    EXPECT_NEAR(RichText::Measure(runs).y, 36, 1e-4f);
    EXPECT_EQ(RichText::Measure({}), Vec2(0, 0));
}

TEST(RichTextTest, LabelUsesItsStyleAndCanTurnMarkupOff) {
    World world;
    auto* t = world.CreateObject("Label")->AddComponent<Text>();
    t->fontSize = 20;
    t->fontStyle = Text::FontStyle::Bold;
    t->text = "<size=40>9</size>/10";
    auto runs = t->Runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].size, 40);
    EXPECT_TRUE(runs[1].bold);
    // Bold widens a character to 0.6 of its size: the 9 at 40 plus three characters at 20 make
    // 100, so 60 in all.
    EXPECT_NEAR(t->preferredWidth(), (40 + 3 * 20) * 0.6f, 1e-3f);
    t->richText = false;
    ASSERT_EQ(t->Runs().size(), 1u);
    EXPECT_EQ(t->Runs()[0].text, "<size=40>9</size>/10");
}

} // namespace
