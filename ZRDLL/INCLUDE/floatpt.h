#pragma once
// Floating-point coordinates of the map library: map objects keep their
// vertices as LFloatPoint and their extent as LFloatRect, in the units of the
// surface the caller projected onto.

class LFloatPoint {
  public:
    LFloatPoint() : x(0), y(0) {}
    LFloatPoint(float X, float Y) : x(X), y(Y) {}
    bool operator==(const LFloatPoint& o) const { return x == o.x && y == o.y; }
    bool operator!=(const LFloatPoint& o) const { return !(*this == o); }

    float x;
    float y;
};

// An extent with left <= right and top <= bottom: `top` is the smallest y,
// whatever way the caller's y axis points.
class LFloatRect {
  public:
    LFloatRect() : left(0), top(0), right(0), bottom(0) {}
    LFloatRect(float l, float t, float r, float b) : left(l), top(t), right(r), bottom(b) {}
    float Width() const { return right - left; }
    float Height() const { return bottom - top; }
    bool operator==(const LFloatRect& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }

    float left;
    float top;
    float right;
    float bottom;
};
