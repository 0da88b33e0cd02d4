#pragma once
// Owned C strings: a text a library keeps is a new[] copy it releases with
// delete[]. One helper for zrutils and the stand-ins alike.
#include <cstring>

namespace zrbase {

// A new[] copy of Text, or null for a null Text.
inline char* CopyOf(const char* Text) {
    if (!Text) return nullptr;
    const std::size_t length = std::strlen(Text);
    char* copy = new char[length + 1];
    std::memcpy(copy, Text, length + 1);
    return copy;
}

// Replaces an owned text with a copy of NewText; NewText may be the owned
// text itself.
inline void ReplaceText(char*& Owned, const char* NewText) {
    char* copy = CopyOf(NewText);
    delete[] Owned;
    Owned = copy;
}

}  // namespace zrbase
