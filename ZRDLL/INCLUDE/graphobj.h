#pragma once
/// @file
/// Graph objects of the map library: the polylines and polygons a map window
/// shows, the pens and brushes they are drawn with, and the map window that
/// keeps them.
///
/// Choices of this library:
/// - Colours are 0x00BBGGRR values, as the platform's COLORREF. A Pen defaults
///   to black, 1 unit wide and solid; a Brush defaults to solid white.
/// - The map objects copy the points, pen and brush handed to their
///   constructors; a null pen or brush stands for the default one. Counts below
///   zero or a null point array give an object without points.
/// - The integer after the point count in the TPolyline and TPolygon
///   constructors is the object's ID (see SetID). The last argument of TPolygon
///   is its fill mode: fmAlternate (1) or fmWinding (2), as the platform's
///   ALTERNATE and WINDING; any other value is taken as fmAlternate.
/// - BoundingRect is the smallest LFloatRect holding every point of the object
///   (all zero for an object without points); Area and Length follow it once
///   CalcAreaAndLength is called.
/// - A TLWindow owns the objects handed to AddObject: it destroys them with
///   itself, unless they were taken back with RemoveObject. An object is held
///   by one window at a time: handed to a second window while the first holds
///   it, it is ignored there, as a repeat is. The window pointer given to an
///   object's constructor is only remembered; it does not enter the object
///   into that window.
/// - TDC and TMappingMetrics (device contexts and mapping modes) are only
///   named here: nothing headless draws through them.
/// - ReString returns a copy made with new[] that the caller releases with
///   delete[].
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

/// How an object's outline is drawn: colour, width and line style.
class ZRMAP_EXPORT Pen {
  public:
    enum { psSolid = 0, psDash = 1, psDot = 2, psNull = 5 };
    Pen() = default;
    /// A pen of that colour, width and style.
    explicit Pen(unsigned long colour, int width = 1, int style = psSolid)
        : Colour(colour), Width(width), Style(style) {}

    /// Colour as 0x00BBGGRR.
    unsigned long Colour = 0x000000;
    /// Line width in surface units.
    int Width = 1;
    /// One of psSolid, psDash, psDot, psNull.
    int Style = psSolid;
};

/// How a closed object is filled: colour and fill style.
class ZRMAP_EXPORT Brush {
  public:
    enum { bsSolid = 0, bsHollow = 1 };
    Brush() = default;
    /// A brush of that colour and style.
    explicit Brush(unsigned long colour, int style = bsSolid) : Colour(colour), Style(style) {}

    /// Colour as 0x00BBGGRR.
    unsigned long Colour = 0xFFFFFF;
    /// bsSolid or bsHollow.
    int Style = bsSolid;
};

/// Base of the objects a map window shows: an ID, scale factors and the extent, area and length of
/// the object.
class ZRMAP_EXPORT TGraphObj : public TStreamableBase {
  public:
    /// An object with ID AnID that remembers AWindow without entering itself there.
    TGraphObj(TLWindow* AWindow, int AnID);
    ~TGraphObj() override;
    TGraphObj(const TGraphObj&) = delete;
    TGraphObj& operator=(const TGraphObj&) = delete;

    /// Sets the object's ID.
    void SetID(int AnID) { ID = AnID; }
    /// The object's ID.
    int GetID() const { return ID; }
    /// Sets the raster operation the object would be drawn with; kept only.
    void SetROPMode(int AMode) { ROPMode = AMode; }
    /// The horizontal scale factor.
    long GetXScale() const { return XScaleFactor; }
    /// The vertical scale factor.
    long GetYScale() const { return YScaleFactor; }
    /// Sets both scale factors to AFactor.
    void SetScale(long AFactor) { SetScale(AFactor, AFactor); }
    /// Sets the horizontal and vertical scale factors.
    virtual void SetScale(long xFactor, long yFactor) {
        XScaleFactor = xFactor;
        YScaleFactor = yFactor;
    }
    ///@{
    /// Scaling the points; the stand-in keeps the points as they are and returns false.
    bool Scale(long AFactor) { return Scale(AFactor, AFactor); }
    bool Scale(long xFactor, long yFactor) { return Scale(xFactor, yFactor, TPoint(0, 0)); }
    virtual bool Scale(long, long, const TPoint&) { return false; }
    virtual bool Scale(TMappingMetrics&, TMappingMetrics&, TDC&, TPoint*, bool) { return false; }
    ///@}
    /// Computes Area and Length from BoundingRect.
    void CalcAreaAndLength() {
        CalcArea();
        CalcLength();
    }
    /// Area: that of BoundingRect.
    virtual void CalcArea() {
        double a = static_cast<double>(BoundingRect.Width()) * BoundingRect.Height();
        Area = a < 0 ? -a : a;
    }
    /// Length: the perimeter of BoundingRect.
    virtual void CalcLength() {
        double w = BoundingRect.Width(), h = BoundingRect.Height();
        Length = 2 * ((w < 0 ? -w : w) + (h < 0 ? -h : h));
    }
    /// The area last computed.
    double GetArea() const { return Area; }
    /// The length last computed.
    double GetLength() const { return Length; }
    ///@{
    /// Drawing and editing on a device; nothing headless draws, so these do nothing.
    void SetShowPointsSize(int) { ShowPointsSize = 0; }
    virtual void ShowPoints(TDC&) {}
    virtual void MoveBy(TDC&, int, int, int, int) {}
    virtual void Edit(TLWindow*) {}
    ///@}
    /// Whether the object is a closed ring; false for open objects.
    virtual bool IsClosedObject() const { return false; }
    /// Whether t is the object's class or one of its bases.
    virtual bool IsOfType(const std::type_info& t) const { return t == typeid(TGraphObj); }

    /// The window given at construction; only remembered.
    TLWindow* Window;
    /// The object's ID.
    int ID;
    /// The raster operation it would be drawn with.
    int ROPMode;
    /// Horizontal scale factor, 1 at first.
    long XScaleFactor;
    /// Vertical scale factor, 1 at first.
    long YScaleFactor;
    /// Size of the point markers; always 0 here.
    int ShowPointsSize;
    /// The smallest rectangle holding every point.
    LFloatRect BoundingRect;

  private:
    friend class TLWindow;
    /// True from AddObject to RemoveObject: one flag in the object (where the
    /// rectangle leaves room) instead of a set of held objects in the window.
    bool HeldByWindow = false;

  public:
    /// Area as last computed by CalcArea.
    double Area;
    /// Length as last computed by CalcLength.
    double Length;
};

/// A graph object made of a sequence of points.
class ZRMAP_EXPORT TPtGraphObj : public TGraphObj {
  public:
    /// An object holding copies of the count points at pts, of the pen and of the brush (null for
    /// the defaults).
    TPtGraphObj(TLWindow* AWindow, const LFloatPoint* pts, int count, int AnID, const Pen* pen,
                const Brush* brush);
    ~TPtGraphObj() override;

    /// Number of points.
    int GetNumPoints() const { return static_cast<int>(Points.size()); }
    /// The points, or null when there are none.
    const LFloatPoint* GetPoints() const { return Points.empty() ? nullptr : Points.data(); }
    bool IsOfType(const std::type_info& t) const override {
        return t == typeid(TPtGraphObj) || TGraphObj::IsOfType(t);
    }

    /// The object's own copy of its points.
    std::vector<LFloatPoint> Points;
    /// The pen the object is drawn with.
    Pen ThePen;
    /// The brush the object is filled with.
    Brush TheBrush;
};

/// An open line through its points; its brush is hollow.
class ZRMAP_EXPORT TPolyline : public TPtGraphObj {
  public:
    /// A polyline through copies of the count points at pts, drawn with a copy of pen.
    TPolyline(TLWindow* AWindow, LFloatPoint* pts, int count, int AnID, Pen* pen);
    ~TPolyline() override;
    bool IsOfType(const std::type_info& t) const override {
        return t == typeid(TPolyline) || TPtGraphObj::IsOfType(t);
    }
};

/// A closed ring through its points, filled with its brush.
class ZRMAP_EXPORT TPolygon : public TPtGraphObj {
  public:
    enum { fmAlternate = 1, fmWinding = 2 };
    /// A polygon through copies of the count points at pts, with copies of pen and brush and the
    /// fill mode given.
    TPolygon(TLWindow* AWindow, LFloatPoint* pts, int count, int AnID, Pen* pen, Brush* brush,
             int fillMode);
    ~TPolygon() override;
    bool IsClosedObject() const override { return true; }
    bool IsOfType(const std::type_info& t) const override {
        return t == typeid(TPolygon) || TPtGraphObj::IsOfType(t);
    }

    /// fmAlternate or fmWinding.
    int FillMode;
};

/// The map window: keeps the objects it is given, in drawing order.
class ZRMAP_EXPORT TLWindow {
  public:
    TLWindow() = default;
    ~TLWindow();
    TLWindow(const TLWindow&) = delete;
    TLWindow& operator=(const TLWindow&) = delete;

    /// Takes ownership in constant time; a null object or one already held
    /// (here or by another window) is ignored.
    void AddObject(TGraphObj* obj);
    /// Hands an object back to the caller; null when the window does not hold it.
    TGraphObj* RemoveObject(TGraphObj* obj);
    /// Destroys every object held.
    void Clear();
    /// Number of objects held.
    int GetNumObjects() const { return static_cast<int>(Objects.size()); }
    /// Object i in drawing order, or null outside 0 .. GetNumObjects() - 1.
    TGraphObj* GetObject(int i) const;
    /// The smallest rectangle holding every object's BoundingRect (objects
    /// without points are left out); all zero when there is none.
    LFloatRect GetExtent() const;

  private:
    /// The objects in drawing order.
    std::vector<TGraphObj*> Objects;
};

/// String resource `id` of `module`, copied with new[]; the caller owns it and
/// releases it with delete[]. An empty string when the module has none.
ZRMAP_EXPORT char* ReString(const TModule& module, int id);
