#pragma once
#include <string>

namespace zrpresent_detail {
// Opens and closes the display with Xlib alone; false and the reason when it
// cannot be opened.
bool CanOpenDisplay(std::string* why);
// The screen's resolution in dots per inch: Xft.dpi when the desktop sets
// it, else from the screen's size in pixels and millimetres; 0 when unknown.
double ScreenDpi();
}  // namespace zrpresent_detail
