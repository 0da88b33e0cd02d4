#include <gtest/gtest.h>

#include <cstring>
#include <typeinfo>
#include <vector>

#include "graphobj.h"

namespace {

TEST(GraphObj, InlineOperations_AsDeclared) {
    LFloatPoint pts[3] = {{1, 2}, {4, -2}, {2, 5}};
    TPolyline line(nullptr, pts, 3, 7, nullptr);
    EXPECT_EQ(line.GetID(), 7);
    line.SetID(9);
    EXPECT_EQ(line.GetID(), 9);
    line.SetROPMode(13);
    EXPECT_EQ(line.ROPMode, 13);
    line.SetScale(3);
    EXPECT_EQ(line.GetXScale(), 3);
    EXPECT_EQ(line.GetYScale(), 3);
    EXPECT_FALSE(line.Scale(2));
    EXPECT_FALSE(line.Scale(2, 3));
    line.ShowPointsSize = 5;
    line.SetShowPointsSize(4);
    EXPECT_EQ(line.ShowPointsSize, 0);

    EXPECT_EQ(line.BoundingRect, LFloatRect(1, -2, 4, 5));
    line.CalcAreaAndLength();
    EXPECT_EQ(line.GetArea(), 3.0 * 7.0);
    EXPECT_EQ(line.GetLength(), 2 * (3.0 + 7.0));

    EXPECT_TRUE(line.IsOfType(typeid(TGraphObj)));
    EXPECT_TRUE(line.IsOfType(typeid(TPolyline)));
    EXPECT_FALSE(line.IsOfType(typeid(TPolygon)));
    EXPECT_FALSE(line.IsClosedObject());
    TGraphObj& base = line;
    EXPECT_TRUE(base.IsOfType(typeid(TPtGraphObj)));
}

TEST(GraphObj, Constructors_CopyPointsPenAndBrush) {
    LFloatPoint pts[2] = {{1, 1}, {2, 3}};
    Pen pen(0x112233, 4, Pen::psDash);
    Brush brush(0x445566, Brush::bsHollow);
    TPolygon poly(nullptr, pts, 2, 0, &pen, &brush, 1);
    pts[0] = LFloatPoint(9, 9);
    pen.Width = 1;
    brush.Colour = 0;
    EXPECT_EQ(poly.Points[0], LFloatPoint(1, 1));
    EXPECT_EQ(poly.ThePen.Width, 4);
    EXPECT_EQ(poly.ThePen.Style, Pen::psDash);
    EXPECT_EQ(poly.TheBrush.Colour, 0x445566u);
    EXPECT_EQ(poly.FillMode, TPolygon::fmAlternate);
    EXPECT_TRUE(poly.IsClosedObject());

    TPolygon defaults(nullptr, nullptr, 5, 0, nullptr, nullptr, 7);
    EXPECT_EQ(defaults.GetNumPoints(), 0);
    EXPECT_EQ(defaults.GetPoints(), nullptr);
    EXPECT_EQ(defaults.ThePen.Colour, 0u);
    EXPECT_EQ(defaults.ThePen.Width, 1);
    EXPECT_EQ(defaults.TheBrush.Colour, 0xffffffu);
    EXPECT_EQ(defaults.TheBrush.Style, Brush::bsSolid);
    EXPECT_EQ(defaults.FillMode, TPolygon::fmAlternate);
    EXPECT_EQ(defaults.BoundingRect, LFloatRect());
    TPolyline negative(nullptr, pts, -3, 0, nullptr);
    EXPECT_EQ(negative.GetNumPoints(), 0);
    EXPECT_EQ(negative.TheBrush.Style, Brush::bsHollow);
    EXPECT_EQ(LFloatPoint(), LFloatPoint(0, 0));
}

TEST(MapWindow, KeepsAndOwnsObjects) {
    TLWindow window;
    LFloatPoint a[2] = {{0, 0}, {2, 1}};
    LFloatPoint b[2] = {{-1, 3}, {1, 4}};
    auto* first = new TPolyline(&window, a, 2, 1, nullptr);
    auto* second = new TPolygon(&window, b, 2, 2, nullptr, nullptr, 2);
    auto* empty = new TPolyline(&window, nullptr, 0, 3, nullptr);
    window.AddObject(first);
    window.AddObject(second);
    window.AddObject(first);
    window.AddObject(nullptr);
    window.AddObject(empty);
    ASSERT_EQ(window.GetNumObjects(), 3);
    EXPECT_EQ(window.GetObject(0), first);
    EXPECT_EQ(window.GetObject(1), second);
    EXPECT_EQ(window.GetObject(3), nullptr);
    EXPECT_EQ(window.GetObject(-1), nullptr);
    EXPECT_EQ(window.GetExtent(), LFloatRect(-1, 0, 2, 4));

    EXPECT_EQ(window.RemoveObject(second), second);
    EXPECT_EQ(window.RemoveObject(second), nullptr);
    delete second;
    EXPECT_EQ(window.GetExtent(), LFloatRect(0, 0, 2, 1));
    window.Clear();
    EXPECT_EQ(window.GetNumObjects(), 0);
    EXPECT_EQ(window.GetExtent(), LFloatRect());
    window.AddObject(new TPolyline(&window, a, 2, 4, nullptr));  // released with the window
}

// An object taken back may be added again, and goes to the end; every other
// repeat is ignored however many objects the window holds.
TEST(MapWindow, AddObject_IgnoresRepeatsAmongMany) {
    TLWindow window;
    LFloatPoint a[1] = {{0, 0}};
    std::vector<TGraphObj*> made;
    for (int i = 0; i < 5000; ++i) made.push_back(new TPolyline(&window, a, 1, i, nullptr));
    for (TGraphObj* obj : made) window.AddObject(obj);
    for (auto it = made.rbegin(); it != made.rend(); ++it) window.AddObject(*it);
    ASSERT_EQ(window.GetNumObjects(), 5000);
    EXPECT_EQ(window.GetObject(0), made.front());
    EXPECT_EQ(window.GetObject(4999), made.back());

    EXPECT_EQ(window.RemoveObject(made[10]), made[10]);
    EXPECT_EQ(window.RemoveObject(nullptr), nullptr);
    EXPECT_EQ(window.GetObject(10), made[11]);
    window.AddObject(made[10]);
    window.AddObject(made[10]);
    ASSERT_EQ(window.GetNumObjects(), 5000);
    EXPECT_EQ(window.GetObject(4999), made[10]);

    window.Clear();
    auto* fresh = new TPolyline(&window, a, 1, 0, nullptr);
    window.AddObject(fresh);
    window.AddObject(fresh);
    EXPECT_EQ(window.GetNumObjects(), 1);
}

// An object has one owner: a second window ignores it, and cannot take it
// back, until the first window hands it back.
TEST(MapWindow, AddObject_HeldByAnotherWindowIgnored) {
    TLWindow first, second;
    LFloatPoint a[1] = {{0, 0}};
    auto* obj = new TPolyline(&first, a, 1, 0, nullptr);
    first.AddObject(obj);
    second.AddObject(obj);
    EXPECT_EQ(second.GetNumObjects(), 0);
    EXPECT_EQ(second.RemoveObject(obj), nullptr);
    EXPECT_EQ(first.GetNumObjects(), 1);

    EXPECT_EQ(first.RemoveObject(obj), obj);
    second.AddObject(obj);  // released with the second window
    EXPECT_EQ(second.GetNumObjects(), 1);
    EXPECT_EQ(first.GetNumObjects(), 0);
}

TEST(ReString, CopiesTheModulesString) {
    TModule module("ReStringTest");
    module.AddString(51686, "Field");
    char* s = ReString(module, 51686);
    EXPECT_STREQ(s, "Field");
    EXPECT_NE(s, module.FindString(51686));
    delete[] s;
    char* none = ReString(module, 51687);
    ASSERT_NE(none, nullptr);
    EXPECT_STREQ(none, "");
    delete[] none;
    char* negative = ReString(module, -1);
    EXPECT_STREQ(negative, "");
    delete[] negative;
}

}  // namespace
