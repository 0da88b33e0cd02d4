// Kept apart from the other sources: Xlib's macros must not meet the
// stand-ins' headers.
#include <X11/Xlib.h>
#include <X11/Xresource.h>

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

double ScreenDpi() {
    Display* d = XOpenDisplay(nullptr);
    if (!d) return 0;
    double dpi = 0;
    // The desktop's font resolution (Xft.dpi) says what the person asked for;
    // the screen's physical size is the fallback.
    if (const char* resources = XResourceManagerString(d)) {
        XrmInitialize();
        if (XrmDatabase db = XrmGetStringDatabase(resources)) {
            char* type = nullptr;
            XrmValue value{};
            if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr)
                dpi = std::atof(value.addr);
            XrmDestroyDatabase(db);
        }
    }
    if (dpi <= 0) {
        int s = DefaultScreen(d);
        int mm = DisplayWidthMM(d, s);
        if (mm > 0) dpi = DisplayWidth(d, s) * 25.4 / mm;
    }
    XCloseDisplay(d);
    return dpi;
}

}  // namespace zrpresent_detail
