#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zrspread_buffers.h"

namespace {

CharStarArray List(const std::vector<const char*>& texts) {
    CharStarArray list;
    for (const char* t : texts) list.AddString(t, -1);
    return list;
}

struct ListCellCase {
    std::vector<const char*> Items;
    const char* Select;
    const char* Stored;
    int MaxLength;
    const char* Selected;
};

TEST(zrTextSpreadTransferBuffer, ListCell_BuiltAndReadBack) {
    const ListCellCase cases[] = {
        {{"Alpha", "Beta", "Gamma"}, "Beta", "1Alpha\tBeta\tGamma", 20, "Beta"},
        {{"Alpha", "Beta", "Gamma"}, "Beta", "1Alpha\tBeta\tGamma", 2, "Be"},
        {{"Alpha", "Beta", "Gamma"}, "Alpha", "0Alpha\tBeta\tGamma", 20, "Alpha"},
        {{"Alpha", "Beta", "Gamma"}, "Gamma", "2Alpha\tBeta\tGamma", 20, "Gamma"},
        {{"Alpha", "Beta", "Gamma"}, "Delta", "/Alpha\tBeta\tGamma", 20, "Alpha"},
        {{"Alpha", "Beta", "Gamma"}, "beta", "/Alpha\tBeta\tGamma", 20, "Alpha"},
        {{"Alpha", "Beta", "Gamma"}, nullptr, "/Alpha\tBeta\tGamma", 20, "Alpha"},
        {{"x", "y", "x"}, "x", "2x\ty\tx", 20, "x"},
        {{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"},
         "j",
         "9a\tb\tc\td\te\tf\tg\th\ti\tj\tk",
         20,
         "j"},
        {{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"},
         "k",
         ":a\tb\tc\td\te\tf\tg\th\ti\tj\tk",
         20,
         "k"},
        {{"", "second"}, "second", "1\tsecond", 20, "second"},
        {{}, "any", "/", 20, ""},
    };
    for (const auto& c : cases) {
        zrTextSpreadTransferBuffer buffer;
        buffer.AllocateArrays(1, 1);
        buffer.SetText(0, 0, List(c.Items), c.Select);
        ASSERT_NE(buffer.GetText(0, 0), nullptr);
        EXPECT_EQ(std::string(buffer.GetText(0, 0)), c.Stored);
        char selected[32] = "junk";
        buffer.GetSelectedText(0, 0, selected, c.MaxLength);
        EXPECT_STREQ(selected, c.Selected) << c.Stored;
    }
}

struct SelectedCase {
    const char* Stored;
    const char* Selected;
};

// Cells rewritten by the grid, or by hand: a selection past the last item
// gives an empty text, one below 0 the first item.
TEST(zrTextSpreadTransferBuffer, GetSelectedText_ByHandTexts) {
    const SelectedCase cases[] = {
        {"3a\tb", ""}, {"1a\tb", "b"}, {"*a\tb", "a"}, {"0", ""}, {"1only", ""}, {"0\t\t", ""},
    };
    zrTextSpreadTransferBuffer buffer;
    buffer.AllocateArrays(1, 1);
    for (const auto& c : cases) {
        buffer.SetText(0, 0, c.Stored);
        char selected[16] = "junk";
        buffer.GetSelectedText(0, 0, selected, 15);
        EXPECT_STREQ(selected, c.Selected) << c.Stored;
    }
    char untouched[8] = "keep";
    buffer.SetText(0, 0, nullptr);
    buffer.GetSelectedText(0, 0, untouched, 0);
    EXPECT_STREQ(untouched, "keep") << "MaxLength 0 leaves an empty cell's text alone";
    buffer.GetSelectedText(0, 0, untouched, 4);
    EXPECT_STREQ(untouched, "");
    buffer.GetSelectedText(0, 0, nullptr, 4);
}

TEST(zrTextSpreadTransferBuffer, ListCell_CallersListUnchanged) {
    CharStarArray items = List({"one", "two"});
    zrTextSpreadTransferBuffer buffer;
    buffer.AllocateArrays(2, 2);
    buffer.SetText(1, 1, items, "two");
    EXPECT_EQ(items.Number, 2);
    EXPECT_STREQ(items.Pointers[1], "two");
    EXPECT_STREQ(buffer.GetText(1, 1), "1one\ttwo");
    EXPECT_EQ(buffer.GetText(0, 0), nullptr);
}

}  // namespace
