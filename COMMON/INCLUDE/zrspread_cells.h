#pragma once
// Kinds of data a cell of the mixed-cell grid can hold.
#include <typeinfo>

#include "zrutils_export.h"

// Base of the cell kinds. A plain object counts only as its own class and
// copies into another plain object. Objects are made on the heap, have one
// owner and are destroyed through this base.
class ZRUTILS_EXPORT zrSpreadCellData {
  public:
    zrSpreadCellData() = default;
    zrSpreadCellData(const zrSpreadCellData&) = default;
    zrSpreadCellData& operator=(const zrSpreadCellData&) = default;
    virtual ~zrSpreadCellData();

    // Whether AType is the run-time type of this object's class or a base.
    virtual bool IsOfType(const std::type_info& AType);
    // A new object of the same kind holding the same value.
    virtual zrSpreadCellData* Copy();
};
