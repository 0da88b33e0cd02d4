/*
 * Enters a date into an edit control by keystrokes, clearing it first; a null handle does nothing.
 */
#include <editkit/fpedit.h>
#include <usersim/dateedit.h>

namespace usersim {

void ClearDate(HWND control) {
    if (!control) return;
    SetFocus(control);
    zrwin::PressKey(control, editkit::ClearKey);
}

void TypeDate(HWND control, const char* text) {
    if (!control) return;
    ClearDate(control);
    zrwin::TypeText(control, text);
}

}  // namespace usersim
