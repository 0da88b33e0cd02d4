#pragma once
// Owned texts of zrutils: allocated with new[] and released with delete[].
#include <cstring>

namespace zrutils_detail {

// A copy of Text, or null for a null Text.
inline char* CopyOf(const char* Text) {
    if (!Text) return nullptr;
    const std::size_t length = std::strlen(Text);
    char* copy = new char[length + 1];
    std::memcpy(copy, Text, length + 1);
    return copy;
}

// Replaces an owned text with a copy of NewText, which may be the owned text
// itself.
inline void ReplaceText(char*& Owned, const char* NewText) {
    char* copy = CopyOf(NewText);
    delete[] Owned;
    Owned = copy;
}

}  // namespace zrutils_detail
