#pragma once
#include <string>

namespace zrpresent_detail {
// Opens and closes the display with Xlib alone; false and the reason when it
// cannot be opened.
bool CanOpenDisplay(std::string* why);
}  // namespace zrpresent_detail
