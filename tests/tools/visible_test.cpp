// Texts for people: control characters and bytes that are not UTF-8 shown
// as visible escapes; values kept whole, a NUL among them shown and counted.
#include <gtest/gtest.h>

#include <string>

#include "visible.h"

namespace {

using namespace std::string_literals;

// Compares three ways of making raw bytes presentable. VisibleLine escapes line feeds and tabs
// along with other control characters, VisibleText lets those two through but still escapes a
// carriage return, and DataText leaves an escape character alone and reports the NULs it replaced.
// In the cases here, a byte that is not part of valid UTF-8 becomes U+FFFD.
TEST(VisibleText, HostileTexts_areShownNotActedOn) {
    struct Case {
        const char* name;
        std::string in;
        std::string line;  // VisibleLine
        std::string text;  // VisibleText
    };
    const Case cases[] = {
        {"plain", "Zürich 12", "Zürich 12", "Zürich 12"},
        {"title escape", "a\x1b]0;owned\x07z", "a\\x1b]0;owned\\x07z", "a\\x1b]0;owned\\x07z"},
        {"clear screen", "\x1b[2Jx", "\\x1b[2Jx", "\\x1b[2Jx"},
        {"line ends", "one\ntwo\r\tthree", "one\\x0atwo\\x0d\\x09three", "one\ntwo\\x0d\tthree"},
        {"NUL and DEL", "a\0b\x7f"s, "a\\x00b\\x7f", "a\\x00b\\x7f"},
        {"C1 control (CSI)",
         "x\xc2\x9b"
         "2J",
         "x\\u009b2J", "x\\u009b2J"},
        {"no-break space kept", "a\xc2\xa0z", "a\xc2\xa0z", "a\xc2\xa0z"},
        {"Latin-1 byte", "caf\xe9", "caf\xef\xbf\xbd", "caf\xef\xbf\xbd"},
        {"overlong slash", "\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd", "\xef\xbf\xbd\xef\xbf\xbd"},
        {"cut sequence", "\xe2\x82", "\xef\xbf\xbd\xef\xbf\xbd", "\xef\xbf\xbd\xef\xbf\xbd"},
    };
    // A cut or overlong sequence gives one replacement per byte, so the two bytes E2 82 turn into
    // two marks, not one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.line, zrimport::VisibleLine(c.in));
        EXPECT_EQ(c.text, zrimport::VisibleText(c.in));
    }
}

TEST(DataText, NulInsideAValue_isKeptVisibleAndCounted) {
    struct Case {
        std::string in;
        std::string out;
        unsigned long nuls;
    };
    const Case cases[] = {
        {"plain", "plain", 0},
        {"ab\0cd"s,
         "ab\xef\xbf\xbd"
         "cd",
         1},
        {"\0\0"s, "\xef\xbf\xbd\xef\xbf\xbd", 2},
        {"caf\xe9", "caf\xef\xbf\xbd", 0},
        // Data keeps control characters; only a terminal needs them escaped.
        {"a\x1b[2Jb", "a\x1b[2Jb", 0},
    };
    for (const Case& c : cases) {
        unsigned long nuls = 0;
        // The count comes back through the second argument; the stray byte E9 is replaced as well
        // but leaves it at 0, since it is not a NUL.
        EXPECT_EQ(c.out, zrimport::DataText(c.in, nuls)) << c.in;
        EXPECT_EQ(c.nuls, nuls) << c.in;
    }
}

TEST(IsTerminalOutput, FilesAndNullAreNotTerminals) {
    // /dev/null is a character device like a terminal, so being a device is not enough to count as
    // one.
    EXPECT_FALSE(zrimport::IsTerminalOutput("/dev/null"));
    EXPECT_FALSE(zrimport::IsTerminalOutput("/etc/hostname"));
    EXPECT_FALSE(zrimport::IsTerminalOutput("/no/such/file"));
}

}  // namespace
