/*
 * Checks the reader that turns script text into a list of commands, or into one error carrying
 * file name and line number. The text is passed in directly together with a name used in messages,
 * and a single test goes through load to cover a file that cannot be read. Targets of tap and drag
 * come out either as a point or as text naming a node.
 */
#include "app/Script.h"

#include <gtest/gtest.h>

namespace nubo {
namespace {

using Kind = ScriptCommand::Kind;

TEST(Script, ReadsEveryCommandWithItsLine) {
    // Twelve lines yield ten commands, as the comment and the blank line produce none but still
    // count for line numbers. A hash followed by a space starts a comment, whereas step#2 and #3
    // keep theirs as part of the target. One line ends in \r\n to show that the carriage return is
    // dropped.
    Script::Parsed parsed = Script::parse(
        "# a comment line\n"
        "wait 0.5\n"
        "\n"
        "tap 100,200.5\n"
        "tap tool/tool2/maojin   # trailing comment\n"
        "drag ditu.csb/step#2 #3\n"
        "drag 1,2 3,4 1.5\r\n"
        "key back\n"
        "host applist a,b,c\n"
        "shot shots/home.png\n"
        "expect log demo: button tapped\n"
        "expect setting yinsi_agree true\n",
        "t.txt");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const auto& c = parsed.script.commands();
    ASSERT_EQ(c.size(), 10u);

    EXPECT_EQ(c[0].kind, Kind::Wait);
    EXPECT_EQ(c[0].line, 2);
    EXPECT_FLOAT_EQ(c[0].seconds, 0.5f);

    EXPECT_EQ(c[1].kind, Kind::Tap);
    // The point is optional, so its presence is asserted before it is dereferenced.
    ASSERT_TRUE(c[1].from.point);
    EXPECT_EQ(*c[1].from.point, Vec2(100, 200.5f));

    EXPECT_EQ(c[2].line, 5);
    // A target that is not a pair of numbers leaves the point unset and is kept as text.
    EXPECT_FALSE(c[2].from.point);
    EXPECT_EQ(c[2].from.text, "tool/tool2/maojin");

    EXPECT_EQ(c[3].kind, Kind::Drag);
    EXPECT_EQ(c[3].from.text, "ditu.csb/step#2");
    EXPECT_EQ(c[3].to.text, "#3");
    // This drag gives no duration and gets the default; the next one states 1.5.
    EXPECT_FLOAT_EQ(c[3].seconds, Script::kDefaultDragSeconds);
    EXPECT_FLOAT_EQ(c[4].seconds, 1.5f);
    EXPECT_EQ(*c[4].to.point, Vec2(3, 4));

    EXPECT_EQ(c[5].kind, Kind::Key);
    EXPECT_EQ(c[6].kind, Kind::Host);
    EXPECT_EQ(c[6].name, "applist");
    EXPECT_EQ(c[6].text, "a,b,c");
    EXPECT_EQ(c[7].kind, Kind::Shot);
    EXPECT_EQ(c[7].name, "shots/home.png");

    EXPECT_EQ(c[8].kind, Kind::Expect);
    EXPECT_EQ(c[8].name, "log");
    // The rest of the line is kept as one text with its spaces, while args holds the same kind of
    // text split into words.
    EXPECT_EQ(c[8].text, "demo: button tapped");
    EXPECT_EQ(c[9].args, (std::vector<std::string>{"yinsi_agree", "true"}));
}

TEST(Script, AnErrorNamesTheFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"wait 1\nwat 2\n", "s.txt:2: unknown command 'wat'"},
        {"wait\n", "s.txt:1: wait needs"},
        {"wait -1\n", "s.txt:1: wait needs"},
        {"wait soon\n", "s.txt:1: wait needs"},
        {"wait 1e9\n", "s.txt:1: wait needs"},
        {"\n\ntap\n", "s.txt:3: tap needs"},
        {"tap a b\n", "s.txt:1: tap needs"},
        {"drag a\n", "s.txt:1: drag needs"},
        {"drag a b 0\n", "s.txt:1: drag seconds"},
        {"drag a b c d\n", "s.txt:1: drag needs"},
        {"key home\n", "s.txt:1: key knows only"},
        {"host\n", "s.txt:1: host needs a name"},
        {"expect\n", "s.txt:1: expect needs a name"},
        {"shot\n", "s.txt:1: shot needs"},
        {"shot ../../etc/x.png\n", "s.txt:1: shot file must stay"},
        {"shot /tmp/x.png\n", "s.txt:1: shot file must stay"},
    };
    for (const Case& c : cases) {
        Script::Parsed parsed = Script::parse(c.text, "s.txt");
        EXPECT_FALSE(parsed.ok()) << c.text;
        // Tests the beginning of the message only, so its ending may be reworded.
        EXPECT_EQ(parsed.error.rfind(c.error, 0), 0u) << c.text << " gave: " << parsed.error;
        // An error discards everything, even the valid wait 1 read before the unknown command.
        EXPECT_TRUE(parsed.script.commands().empty());
    }
}

TEST(Script, AMissingFileIsAnError) {
    Script::Parsed parsed = Script::load("/no/such/script.txt");
    EXPECT_FALSE(parsed.ok());
    EXPECT_NE(parsed.error.find("/no/such/script.txt"), std::string::npos);
}

}  // namespace
}  // namespace nubo
