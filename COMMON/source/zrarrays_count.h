#pragma once
// The count at the head of an array or list record, as the readers take it.
#include <climits>

namespace zrutils_detail {

// Never negative, and never more entries than characters left in the file
// (Remaining, or -1 when the stream cannot tell), so a damaged count cannot
// make a reader allocate or loop far beyond the file's own size.
inline int ReadCount(long Count, long Remaining) {
    if (Count < 0) return 0;
    if (Remaining >= 0 && Count > Remaining) Count = Remaining;
    return Count > INT_MAX ? INT_MAX : static_cast<int>(Count);
}

}  // namespace zrutils_detail
