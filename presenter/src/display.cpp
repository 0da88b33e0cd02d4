// Kept apart from the other sources: Xlib's macros must not meet the
// stand-ins' headers.
#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

#include "display.h"

namespace zrpresent_detail {

bool CanOpenDisplay(std::string* why) {
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name) {
        if (why) *why = "no display: DISPLAY is not set";
        return false;
    }
    Display* d = XOpenDisplay(nullptr);
    if (!d) {
        if (why) *why = std::string("cannot open display '") + name + "'";
        return false;
    }
    XCloseDisplay(d);
    return true;
}

}  // namespace zrpresent_detail
