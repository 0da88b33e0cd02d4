#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>
#include <vector>

#include "ZRSPREAD.h"

namespace {

TEST(CellKinds, IsOfType_ownClassAndBases) {
    const std::type_info* types[] = {&typeid(zrSpreadCellData),   &typeid(zrIntCellData),
                                     &typeid(zrCheckBoxCellData), &typeid(zrDoubleCellData),
                                     &typeid(zrDateCellData),     &typeid(zrTextCellData),
                                     &typeid(zrButtonCellData),   &typeid(zrComboCellData)};
    struct Row {
        std::unique_ptr<zrSpreadCellData> Kind;
        std::vector<bool> Accepts;  // in the order of types
    };
    Row rows[8];
    rows[0] = {std::make_unique<zrSpreadCellData>(), {1, 0, 0, 0, 0, 0, 0, 0}};
    rows[1] = {std::make_unique<zrIntCellData>(1), {1, 1, 0, 0, 0, 0, 0, 0}};
    rows[2] = {std::make_unique<zrCheckBoxCellData>(1), {1, 1, 1, 0, 0, 0, 0, 0}};
    rows[3] = {std::make_unique<zrDoubleCellData>(1.0), {1, 0, 0, 1, 0, 0, 0, 0}};
    rows[4] = {std::make_unique<zrDateCellData>(zrDate(1, 1, 2000)), {1, 0, 0, 0, 1, 0, 0, 0}};
    rows[5] = {std::make_unique<zrTextCellData>("t"), {1, 0, 0, 0, 0, 1, 0, 0}};
    rows[6] = {std::make_unique<zrButtonCellData>("b"), {1, 0, 0, 0, 0, 1, 1, 0}};
    rows[7] = {std::make_unique<zrComboCellData>("0a"), {1, 0, 0, 0, 0, 1, 0, 1}};
    for (int r = 0; r < 8; ++r)
        for (int t = 0; t < 8; ++t)
            EXPECT_EQ(rows[r].Accepts[t], rows[r].Kind->IsOfType(*types[t]))
                << "kind " << r << " type " << types[t]->name();
}

TEST(CellKinds, Copy_sameKindAndValueOwnText) {
    zrDateCellData date(zrDate(4, 7, 1998));
    std::unique_ptr<zrSpreadCellData> d(date.Copy());
    ASSERT_EQ(typeid(zrDateCellData), typeid(*d));
    EXPECT_EQ(zrDate(4, 7, 1998), static_cast<zrDateCellData*>(d.get())->Date);

    zrCheckBoxCellData check(1);
    std::unique_ptr<zrSpreadCellData> c(check.Copy());
    ASSERT_EQ(typeid(zrCheckBoxCellData), typeid(*c));
    EXPECT_EQ(1, static_cast<zrCheckBoxCellData*>(c.get())->Value);

    zrComboCellData combo("1Alpha\tBeta");
    std::unique_ptr<zrSpreadCellData> l(combo.Copy());
    auto* lc = dynamic_cast<zrComboCellData*>(l.get());
    ASSERT_NE(nullptr, lc);
    EXPECT_STREQ("1Alpha\tBeta", lc->Text);
    EXPECT_NE(combo.Text, lc->Text);
}

TEST(CellKinds, Copy_buttonTakesConstructorLook) {
    zrButtonCellData button("Go");
    EXPECT_EQ(1, button.Style);
    EXPECT_EQ(0, button.Type);
    EXPECT_EQ(1, button.ShadowSize);
    EXPECT_EQ(0xEEEEEEu, button.Color.Color);
    EXPECT_EQ(0x888888u, button.Color.ColorShadow);
    EXPECT_EQ(0x444444u, button.Color.ColorHighlight);
    button.Style = 5;
    button.ShadowSize = 3;
    button.Color.Color = 0x123456;
    std::unique_ptr<zrSpreadCellData> copy(button.Copy());
    auto* b = dynamic_cast<zrButtonCellData*>(copy.get());
    ASSERT_NE(nullptr, b);
    EXPECT_STREQ("Go", b->Text);
    EXPECT_EQ(1, b->Style);
    EXPECT_EQ(1, b->ShadowSize);
    EXPECT_EQ(0xEEEEEEu, b->Color.Color);
}

TEST(CellKinds, Text_setTextCopiesAndEmptyIsNull) {
    zrTextCellData text;
    EXPECT_EQ(nullptr, text.Text);
    char source[] = "abc";
    text.SetText(source);
    source[0] = 'x';
    EXPECT_STREQ("abc", text.Text);
    text.SetText("");
    EXPECT_EQ(nullptr, text.Text);
    zrTextCellData named("n");
    zrTextCellData copied(named);
    copied = copied;
    EXPECT_STREQ("n", copied.Text);
    EXPECT_NE(named.Text, copied.Text);
    zrTextCellData assigned;
    assigned = named;
    EXPECT_STREQ("n", assigned.Text);
    EXPECT_EQ(nullptr, zrTextCellData("").Text);
}

TEST(CellKinds, Transfer_withoutGridDoesNothing) {
    zrIntCellData i(3);
    zrDoubleCellData d(2.0);
    zrComboCellData c(nullptr);
    i.Transfer(nullptr, 0, 0, tdGetData);
    d.Transfer(nullptr, 0, 0, tdSetData);
    c.Transfer(nullptr, 0, 0, tdGetData);
    EXPECT_EQ(3, i.Value);
    EXPECT_DOUBLE_EQ(2.0, d.Value);
}

}  // namespace
