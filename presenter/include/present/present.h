#pragma once
/// @file
/// The on-screen presenter: shows a modal dialog of the headless stand-ins as
/// real FLTK widgets and hands what a person does back through the input paths
/// the scripted users take (clicks, key presses, typed characters), so a
/// person and a test run the same code. The headless windows stay the only
/// state: the widgets read them, and redraw after each input and whenever a
/// window is marked for repainting.
///
/// Only a program installs the presenter (a library never does). It takes part
/// in a modal run only when no script is queued, so scripted runs never wait
/// for a person.
///
/// Geometry on screen, Scale screen pixels per stand-in pixel (ZR_SCALE from
/// 0.5 to 4, else the screen's resolution against 96 dpi in quarter steps,
/// never below 1; fonts with it):
/// - a dialog's window is its client area, centred on the window of the
///   dialog it opens over (the first one on the screen), which it names as
///   its owner; the window manager, if any, draws the caption and frame. The
///   window class is the program's name;
/// - a control sits at its rectangle within the dialog's client area;
/// - a grid's rows are kGridRowHeight pixels high, its column titles
///   kGridRowHeight per line, and a column kGridCharWidth pixels per character
///   of its width (the row-header column too); hidden rows and columns take no
///   room.
/// The presenter's own choices of behaviour: the focus stays on a control
/// whose entry is refused (a grid still editing after Enter, a date control
/// whose DtmCheckEntry fails), and the reason is shown in a note under it;
/// Tab goes to a grid first, which moves along its cells and lets the focus
/// go at its ends; Ctrl+C and Ctrl+V go through usersim::GridUser, so a paste
/// meets the same checks as typing. A dragged column edge gives the column
/// its new width with SSSetColWidth, as the kit would for its own user.
/// Toolkit headers stay inside the presenter's own sources: Xlib's macros
/// (Status, Bool, None) would break the stand-ins' headers.
#include <win/win32.h>

#include <string>

#include "zrpresent_export.h"

namespace zrpresent {

/// Height of a grid row on screen, in pixels.
constexpr int kGridRowHeight = 20;
/// Width on screen of one character of a grid column's width, in pixels.
constexpr int kGridCharWidth = 10;

/// Whether the X display named by DISPLAY can be opened; `why` (may be null)
/// gets the reason when it cannot. Checked with Xlib before the toolkit is
/// touched, since the toolkit ends the process on an unreachable display.
ZRPRESENT_EXPORT bool DisplayAvailable(std::string* why);

/// Installs the presenter into the modal run when the display can be opened
/// and returns whether it did; `why` (may be null) says why not. Without
/// `force` a non-empty ZR_HEADLESS environment variable also keeps it out, so
/// that a test suite started from a desktop never opens windows; `force` is
/// for a person's explicit request (a --show option).
ZRPRESENT_EXPORT bool InstallIfDisplay(bool force, std::string* why);
/// Removes the presenter from the modal run.
ZRPRESENT_EXPORT void Uninstall();
/// Whether the presenter takes part in modal runs.
ZRPRESENT_EXPORT bool IsInstalled();

/// Puts a dialog window that already exists (made with Create()) on the
/// screen, waits until it has been drawn once, and takes it down again: for
/// measuring how fast a dialog opens. False when the presenter is not
/// installed or the window does not exist.
ZRPRESENT_EXPORT bool DrawOnce(HWND dialog);

}  // namespace zrpresent

/// InstallIfDisplay under a plain name, for a program that loads the
/// presenter only when a person may be asked (dlopen, then dlsym of this
/// name): the toolkit and X bring some twenty libraries that a run without a
/// dialog would load for nothing.
extern "C" ZRPRESENT_EXPORT bool zrpresent_install_if_display(bool force, std::string* why);
