#include "textcolumn.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zrimport::TextColumn;

// Values of every length, empty ones among them, read back across the
// blocks their ends are counted in.
TEST(TextColumn, ValuesAcrossBlocks_ReadBackAsAppended) {
    const unsigned long n = 3 * TextColumn::kBlock + 5;
    auto value = [](unsigned long r) {
        return r % 7 == 0 ? std::string() : std::string(r % 300, char('a' + r % 26));
    };
    TextColumn column;
    column.reserve(n / 2, 0);  // room for fewer than are appended
    for (unsigned long r = 0; r < n; ++r) column.push_back(value(r));
    ASSERT_EQ(column.size(), n);
    for (unsigned long r : {0ul, 1ul, TextColumn::kBlock - 1, TextColumn::kBlock,
                            TextColumn::kBlock + 1, 2 * TextColumn::kBlock, n - 1})
        EXPECT_EQ(column[r], value(r)) << r;
    const std::vector<std::string> all = column.Strings();
    for (unsigned long r = 0; r < n; ++r) ASSERT_EQ(all[r], value(r)) << r;
}

TEST(TextColumn, EmptyColumnAndNulsInside) {
    TextColumn column;
    EXPECT_TRUE(column.empty());
    EXPECT_TRUE(column.Strings().empty());
    column.push_back(std::string_view("a\0b", 3));
    column.push_back("");
    EXPECT_EQ(column[0], std::string_view("a\0b", 3));
    EXPECT_EQ(column[1], "");
}

}  // namespace
