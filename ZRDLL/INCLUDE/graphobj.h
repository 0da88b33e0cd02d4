#pragma once
// Graph objects of the map library: the polylines and polygons a map window
// shows, the pens and brushes they are drawn with, and the map window that
// keeps them.
//
// Choices of this library:
// - Colours are 0x00BBGGRR values, as the platform's COLORREF. A Pen defaults
//   to black, 1 unit wide and solid; a Brush defaults to solid white.
// - The map objects copy the points, pen and brush handed to their
//   constructors; a null pen or brush stands for the default one. Counts below
//   zero or a null point array give an object without points.
// - The integer after the point count in the TPolyline and TPolygon
//   constructors is the object's ID (see SetID). The last argument of TPolygon
//   is its fill mode: fmAlternate (1) or fmWinding (2), as the platform's
//   ALTERNATE and WINDING; any other value is taken as fmAlternate.
// - BoundingRect is the smallest LFloatRect holding every point of the object
//   (all zero for an object without points); Area and Length follow it once
//   CalcAreaAndLength is called.
// - A TLWindow owns the objects handed to AddObject: it destroys them with
//   itself, unless they were taken back with RemoveObject. The window pointer
//   given to an object's constructor is only remembered; it does not enter the
//   object into that window.
// - TDC and TMappingMetrics (device contexts and mapping modes) are only
//   named here: nothing headless draws through them.
// - ReString returns a copy made with new[] that the caller releases with
//   delete[].
#include <owl/geometry.h>
#include <owl/module.h>
#include <owl/streambl.h>

#include <cstddef>
#include <typeinfo>
#include <vector>

#include "floatpt.h"
#include "zrmap_export.h"

class TDC;
class TMappingMetrics;
class TLWindow;

class ZRMAP_EXPORT Pen {
  public:
    enum { psSolid = 0, psDash = 1, psDot = 2, psNull = 5 };
    Pen() = default;
    explicit Pen(unsigned long colour, int width = 1, int style = psSolid)
        : Colour(colour), Width(width), Style(style) {}

    unsigned long Colour = 0x000000;
    int Width = 1;
    int Style = psSolid;
};

class ZRMAP_EXPORT Brush {
  public:
    enum { bsSolid = 0, bsHollow = 1 };
    Brush() = default;
    explicit Brush(unsigned long colour, int style = bsSolid) : Colour(colour), Style(style) {}

    unsigned long Colour = 0xFFFFFF;
    int Style = bsSolid;
};

class ZRMAP_EXPORT TGraphObj : public TStreamableBase {
  public:
    TGraphObj(TLWindow* AWindow, int AnID);
    ~TGraphObj() override;
    TGraphObj(const TGraphObj&) = delete;
    TGraphObj& operator=(const TGraphObj&) = delete;

    void SetID(int AnID) { ID = AnID; }
    int GetID() const { return ID; }
    void SetROPMode(int AMode) { ROPMode = AMode; }
    long GetXScale() const { return XScaleFactor; }
    long GetYScale() const { return YScaleFactor; }
    void SetScale(long AFactor) { SetScale(AFactor, AFactor); }
    virtual void SetScale(long xFactor, long yFactor) {
        XScaleFactor = xFactor;
        YScaleFactor = yFactor;
    }
    bool Scale(long AFactor) { return Scale(AFactor, AFactor); }
    bool Scale(long xFactor, long yFactor) { return Scale(xFactor, yFactor, TPoint(0, 0)); }
    virtual bool Scale(long, long, const TPoint&) { return false; }
    virtual bool Scale(TMappingMetrics&, TMappingMetrics&, TDC&, TPoint*, bool) { return false; }
    void CalcAreaAndLength() {
        CalcArea();
        CalcLength();
    }
    virtual void CalcArea() {
        double a = static_cast<double>(BoundingRect.Width()) * BoundingRect.Height();
        Area = a < 0 ? -a : a;
    }
    virtual void CalcLength() {
        double w = BoundingRect.Width(), h = BoundingRect.Height();
        Length = 2 * ((w < 0 ? -w : w) + (h < 0 ? -h : h));
    }
    double GetArea() const { return Area; }
    double GetLength() const { return Length; }
    void SetShowPointsSize(int) { ShowPointsSize = 0; }
    virtual void ShowPoints(TDC&) {}
    virtual void MoveBy(TDC&, int, int, int, int) {}
    virtual void Edit(TLWindow*) {}
    virtual bool IsClosedObject() const { return false; }
    virtual bool IsOfType(const std::type_info& t) const { return t == typeid(TGraphObj); }

    TLWindow* Window;
    int ID;
    int ROPMode;
    long XScaleFactor;
    long YScaleFactor;
    int ShowPointsSize;
    LFloatRect BoundingRect;
    double Area;
    double Length;
};

// A graph object made of a sequence of points.
class ZRMAP_EXPORT TPtGraphObj : public TGraphObj {
  public:
    TPtGraphObj(TLWindow* AWindow, const LFloatPoint* pts, int count, int AnID, const Pen* pen,
                const Brush* brush);
    ~TPtGraphObj() override;

    int GetNumPoints() const { return static_cast<int>(Points.size()); }
    const LFloatPoint* GetPoints() const { return Points.empty() ? nullptr : Points.data(); }
    bool IsOfType(const std::type_info& t) const override {
        return t == typeid(TPtGraphObj) || TGraphObj::IsOfType(t);
    }

    std::vector<LFloatPoint> Points;
    Pen ThePen;
    Brush TheBrush;
};

// An open line through its points; its brush is hollow.
class ZRMAP_EXPORT TPolyline : public TPtGraphObj {
  public:
    TPolyline(TLWindow* AWindow, LFloatPoint* pts, int count, int AnID, Pen* pen);
    ~TPolyline() override;
    bool IsOfType(const std::type_info& t) const override {
        return t == typeid(TPolyline) || TPtGraphObj::IsOfType(t);
    }
};

// A closed ring through its points, filled with its brush.
class ZRMAP_EXPORT TPolygon : public TPtGraphObj {
  public:
    enum { fmAlternate = 1, fmWinding = 2 };
    TPolygon(TLWindow* AWindow, LFloatPoint* pts, int count, int AnID, Pen* pen, Brush* brush,
             int fillMode);
    ~TPolygon() override;
    bool IsClosedObject() const override { return true; }
    bool IsOfType(const std::type_info& t) const override {
        return t == typeid(TPolygon) || TPtGraphObj::IsOfType(t);
    }

    int FillMode;
};

// The map window: keeps the objects it is given, in drawing order.
class ZRMAP_EXPORT TLWindow {
  public:
    TLWindow() = default;
    ~TLWindow();
    TLWindow(const TLWindow&) = delete;
    TLWindow& operator=(const TLWindow&) = delete;

    // Takes ownership; a null object or one already held is ignored.
    void AddObject(TGraphObj* obj);
    // Hands an object back to the caller; null when the window does not hold it.
    TGraphObj* RemoveObject(TGraphObj* obj);
    // Destroys every object held.
    void Clear();
    int GetNumObjects() const { return static_cast<int>(Objects.size()); }
    // Object i in drawing order, or null outside 0 .. GetNumObjects() - 1.
    TGraphObj* GetObject(int i) const;
    // The smallest rectangle holding every object's BoundingRect (objects
    // without points are left out); all zero when there is none.
    LFloatRect GetExtent() const;

  private:
    std::vector<TGraphObj*> Objects;
};

// String resource `id` of `module`, copied with new[]; the caller owns it and
// releases it with delete[]. An empty string when the module has none.
ZRMAP_EXPORT char* ReString(const TModule& module, int id);
