#pragma once
// Points, sizes and rectangles of the GUI class library stand-in. They extend
// the platform's own records, so they pass wherever a POINT or RECT is taken.
#include <win/wintypes.h>

class TPoint : public tagPOINT {
  public:
    TPoint() { x = y = 0; }
    TPoint(int X, int Y) {
        x = X;
        y = Y;
    }
    TPoint(const tagPOINT& p) : tagPOINT(p) {}
    bool operator==(const TPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const TPoint& o) const { return !(*this == o); }
    TPoint OffsetBy(int dx, int dy) const { return TPoint(x + dx, y + dy); }
};

class TSize : public tagSIZE {
  public:
    TSize() { cx = cy = 0; }
    TSize(int w, int h) {
        cx = w;
        cy = h;
    }
};

class TRect : public tagRECT {
  public:
    TRect() { left = top = right = bottom = 0; }
    TRect(int l, int t, int r, int b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    TRect(const TPoint& topLeft, const TSize& size)
        : TRect(topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy) {}
    TRect(const tagRECT& r) : tagRECT(r) {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    TSize Size() const { return TSize(Width(), Height()); }
    TPoint TopLeft() const { return TPoint(left, top); }
    TPoint BottomRight() const { return TPoint(right, bottom); }
    bool IsEmpty() const { return left >= right || top >= bottom; }
    bool IsNull() const { return !left && !top && !right && !bottom; }
    TRect OffsetBy(int dx, int dy) const {
        return TRect(left + dx, top + dy, right + dx, bottom + dy);
    }
    bool operator==(const TRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const TRect& o) const { return !(*this == o); }
    // Smallest rectangle holding both; an empty side is ignored.
    TRect operator|(const TRect& o) const {
        if (IsEmpty()) return o;
        if (o.IsEmpty()) return *this;
        return TRect(left < o.left ? left : o.left, top < o.top ? top : o.top,
                     right > o.right ? right : o.right, bottom > o.bottom ? bottom : o.bottom);
    }
};
