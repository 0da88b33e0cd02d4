#pragma once
/// @file
/// Headless stand-in for the USER32 and KERNEL32 calls the libraries make.
///
/// Windows are real objects with state that tests can read: class, text, id,
/// style, parent and children (creation order; z-order and activation are not
/// modelled), rectangle, visibility, enabled state, focus and the region marked
/// for repainting with its erase flag. Messages go synchronously to the window's
/// procedure; a window class is a name and a procedure, registered by whoever
/// provides the control (the GUI class library stand-in registers the standard
/// and custom dialog controls, the kits register their own).
///
/// Our own choices where the original left things to the platform:
/// - The desktop is 1920 x 1080 pixels.
/// - Non-client frame: a caption (WS_CAPTION) adds 3 px of border on each side
///   and a 20 px caption bar; a dialog frame (DS_MODALFRAME, WS_DLGFRAME) 3 px
///   each side; WS_BORDER alone 1 px each side. A window's client area is its
///   rectangle less that frame.
/// - Dialog units: a fixed base unit of 8 x 16 pixels, so one horizontal dialog
///   unit is 2 px and one vertical dialog unit is 2 px.
/// - Moving, sizing, showing or hiding a child without SWP_NOREDRAW marks the
///   parent's client area under the old and new rectangles for repainting,
///   with erasing; SWP_NOREDRAW marks nothing.
/// - Handles are never reused while the process runs, so a stale handle is
///   reliably reported by IsWindow.
/// - Per-window storage: GWLP_USERDATA holds the class library's object and
///   index 0 one pointer for the window class's own state.
#include <win/wintypes.h>

#include <cstddef>

#include "zrwin_export.h"

/// A window procedure: handles one message for one window.
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
/// A pointer-sized integer, as the per-window storage holds.
using LONG_PTR = std::intptr_t;
/// A 16-bit integer, as GetKeyState returns.
using SHORT = short;

/// The desktop, as a null handle.
#define HWND_DESKTOP (static_cast<HWND>(nullptr))
/// SetWindowPos's "insert at the top"; z-order is not modelled, so it changes nothing.
#define HWND_TOP (static_cast<HWND>(nullptr))

/// Messages.
enum : UINT {
    WM_NULL = 0x0000,
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_MOVE = 0x0003,
    WM_SIZE = 0x0005,
    WM_SETFOCUS = 0x0007,
    WM_KILLFOCUS = 0x0008,
    WM_ENABLE = 0x000A,
    WM_SETTEXT = 0x000C,
    WM_GETTEXT = 0x000D,
    WM_GETTEXTLENGTH = 0x000E,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_SHOWWINDOW = 0x0018,
    BM_GETCHECK = 0x00F0,
    BM_SETCHECK = 0x00F1,
    WM_NCDESTROY = 0x0082,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_INITDIALOG = 0x0110,
    WM_COMMAND = 0x0111,
    WM_HSCROLL = 0x0114,
    WM_VSCROLL = 0x0115,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_USER = 0x0400,
};

/// Check states of BM_GETCHECK and BM_SETCHECK.
enum : int { BST_UNCHECKED = 0, BST_CHECKED = 1 };

/// Notification codes sent with WM_COMMAND.
enum : WORD { BN_CLICKED = 0, EN_CHANGE = 0x0300, CBN_SELCHANGE = 1 };

/// List box messages of drop-down lists.
enum : UINT {
    CB_ADDSTRING = 0x0143,
    CB_GETCOUNT = 0x0146,
    CB_GETCURSEL = 0x0147,
    CB_GETLBTEXT = 0x0148,
    CB_GETLBTEXTLEN = 0x0149,
    CB_RESETCONTENT = 0x014B,
    CB_SETCURSEL = 0x014E,
    CB_FINDSTRINGEXACT = 0x0158,
};
/// What a list (combo box) message returns when it fails.
#define CB_ERR (-1)

/// Window styles.
enum : DWORD {
    WS_OVERLAPPED = 0x00000000,
    WS_POPUP = 0x80000000,
    WS_CHILD = 0x40000000,
    WS_VISIBLE = 0x10000000,
    WS_DISABLED = 0x08000000,
    WS_CAPTION = 0x00C00000,
    WS_BORDER = 0x00800000,
    WS_DLGFRAME = 0x00400000,
    WS_VSCROLL = 0x00200000,
    WS_HSCROLL = 0x00100000,
    WS_SYSMENU = 0x00080000,
    WS_GROUP = 0x00020000,
    WS_TABSTOP = 0x00010000,
    DS_MODALFRAME = 0x00000080,
    BS_DEFPUSHBUTTON = 0x00000001,
    BS_AUTORADIOBUTTON = 0x00000009,
    BS_TYPEMASK = 0x0000000F,
    BS_PUSHLIKE = 0x00001000,
    SS_CENTER = 0x00000001,
};

/// ShowWindow codes.
enum : int {
    SW_HIDE = 0,
    SW_SHOWNORMAL = 1,
    SW_NORMAL = 1,
    SW_SHOWMINIMIZED = 2,
    SW_SHOWMAXIMIZED = 3,
    SW_SHOWNOACTIVATE = 4,
    SW_SHOW = 5,
    SW_MINIMIZE = 6,
    SW_SHOWMINNOACTIVE = 7,
    SW_SHOWNA = 8,
    SW_RESTORE = 9,
};

/// SetWindowPos flags.
enum : UINT {
    SWP_NOSIZE = 0x0001,
    SWP_NOMOVE = 0x0002,
    SWP_NOZORDER = 0x0004,
    SWP_NOREDRAW = 0x0008,
    SWP_NOACTIVATE = 0x0010,
    SWP_FRAMECHANGED = 0x0020,
    SWP_SHOWWINDOW = 0x0040,
    SWP_HIDEWINDOW = 0x0080,
    SWP_NOOWNERZORDER = 0x0200,
};

/// GetWindow relations.
enum : UINT { GW_HWNDFIRST = 0, GW_HWNDLAST = 1, GW_HWNDNEXT = 2, GW_HWNDPREV = 3, GW_CHILD = 5 };

/// Window storage indexes.
enum : int { GWL_STYLE = -16, GWLP_ID = -12, GWLP_USERDATA = -21, GWLP_WNDPROC = -4 };

/// Virtual keys.
enum : int {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_ESCAPE = 0x1B,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_F4 = 0x73,
};

/// Standard command ids.
enum : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDABORT = 3,
    IDRETRY = 4,
    IDIGNORE = 5,
    IDYES = 6,
    IDNO = 7,
    IDHELP = 9
};

// Window classes.
/// Registers (or registers again) the window class className with its procedure; false for a null
/// name or procedure.
ZRWIN_EXPORT bool RegisterWindowClass(const char* className, WNDPROC proc);
/// Whether a window class of that name is registered.
ZRWIN_EXPORT bool IsWindowClassRegistered(const char* className);

/// Creation and destruction. `id` is the control id of a child window.
/// Fails (returns null) for a class that is not registered.
ZRWIN_EXPORT HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName,
                                 DWORD style, int x, int y, int width, int height, HWND parent,
                                 int id, void* param);
/// Destroys the window and its children.
ZRWIN_EXPORT BOOL DestroyWindow(HWND hWnd);
/// Whether hWnd names a window that still exists.
ZRWIN_EXPORT BOOL IsWindow(HWND hWnd);

// Messages.
/// Calls the window's procedure with the message and returns its result; 0 for a window that does
/// not exist.
ZRWIN_EXPORT LRESULT SendMessage(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
/// The platform's own handling of a message: texts, closing and painting.
ZRWIN_EXPORT LRESULT DefWindowProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
/// Calls proc with the message, or DefWindowProc when proc is null.
ZRWIN_EXPORT LRESULT CallWindowProc(WNDPROC proc, HWND hWnd, UINT msg, WPARAM wParam,
                                    LPARAM lParam);

// Storage.
/// A value the window keeps: its style, id or parent (GWL_*), or what was stored at GWLP_USERDATA
/// or 0.
ZRWIN_EXPORT LONG_PTR GetWindowLongPtr(HWND hWnd, int index);
/// Stores value at index and returns the value held before.
ZRWIN_EXPORT LONG_PTR SetWindowLongPtr(HWND hWnd, int index, LONG_PTR value);

// Relations.
/// The desktop window, parent of the top-level windows.
ZRWIN_EXPORT HWND GetDesktopWindow();
/// The window's parent, or null for a top-level window.
ZRWIN_EXPORT HWND GetParent(HWND hWnd);
/// A related window: the first child (GW_CHILD) or a sibling (GW_HWNDFIRST, GW_HWNDNEXT, ...) in
/// creation order; null when there is none.
ZRWIN_EXPORT HWND GetWindow(HWND hWnd, UINT relation);
/// The child of hDlg with control id id, or null.
ZRWIN_EXPORT HWND GetDlgItem(HWND hDlg, int id);
/// The window's control id.
ZRWIN_EXPORT int GetDlgCtrlID(HWND hWnd);
/// Copies the window's class name into buffer (at most size - 1 characters) and returns its length.
ZRWIN_EXPORT int GetClassName(HWND hWnd, char* buffer, int size);

// Text.
/// Sets the window's text through WM_SETTEXT.
ZRWIN_EXPORT BOOL SetWindowText(HWND hWnd, const char* text);
/// Copies the window's text into buffer (at most size - 1 characters, terminated) and returns the
/// length copied.
ZRWIN_EXPORT int GetWindowText(HWND hWnd, char* buffer, int size);
/// Length of the window's text.
ZRWIN_EXPORT int GetWindowTextLength(HWND hWnd);

// Geometry.
/// The window's rectangle, frame included, in screen coordinates.
ZRWIN_EXPORT BOOL GetWindowRect(HWND hWnd, RECT* rect);
/// The client area, with its top-left corner at 0, 0.
ZRWIN_EXPORT BOOL GetClientRect(HWND hWnd, RECT* rect);
/// Turns a screen point into one of the window's client area.
ZRWIN_EXPORT BOOL ScreenToClient(HWND hWnd, POINT* point);
/// Turns a point of the window's client area into a screen point.
ZRWIN_EXPORT BOOL ClientToScreen(HWND hWnd, POINT* point);
/// Maps points from the client area of `from` to that of `to`; a null handle
/// stands for the desktop (screen coordinates).
ZRWIN_EXPORT int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count);
/// Moves and sizes the window (in its parent's client coordinates), shows or hides it, as the SWP_*
/// flags say.
ZRWIN_EXPORT BOOL SetWindowPos(HWND hWnd, HWND insertAfter, int x, int y, int cx, int cy,
                               UINT flags);
/// Gives the window a new rectangle; repaint marks the uncovered areas for repainting.
ZRWIN_EXPORT BOOL MoveWindow(HWND hWnd, int x, int y, int width, int height, BOOL repaint);
/// Turns a rectangle in dialog units into pixels (2 px per unit).
ZRWIN_EXPORT BOOL MapDialogRect(HWND hDlg, RECT* rect);
/// Grows a client rectangle by the frame that a window of `style` has.
ZRWIN_EXPORT BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);

// State.
/// Shows or hides the window; returns whether it was visible before.
ZRWIN_EXPORT BOOL ShowWindow(HWND hWnd, int cmdShow);
/// Whether the window and all its parents are shown.
ZRWIN_EXPORT BOOL IsWindowVisible(HWND hWnd);
/// Enables or disables the window; returns whether it was disabled before.
ZRWIN_EXPORT BOOL EnableWindow(HWND hWnd, BOOL enable);
/// Whether the window takes input.
ZRWIN_EXPORT BOOL IsWindowEnabled(HWND hWnd);
/// Gives the window the keyboard focus; returns the window that had it.
ZRWIN_EXPORT HWND SetFocus(HWND hWnd);
/// The window with the keyboard focus, or null.
ZRWIN_EXPORT HWND GetFocus();

// Repainting. A null rectangle means the whole client area.
/// Marks the rectangle of the client area for repainting, with erasing when erase is set.
ZRWIN_EXPORT BOOL InvalidateRect(HWND hWnd, const RECT* rect, BOOL erase);
/// Takes the rectangle out of the area awaiting repainting.
ZRWIN_EXPORT BOOL ValidateRect(HWND hWnd, const RECT* rect);
/// True when part of the window awaits repainting; `rect` gets its bounds.
ZRWIN_EXPORT BOOL GetUpdateRect(HWND hWnd, RECT* rect, BOOL erase);
/// Sends WM_PAINT when part of the window awaits repainting, then clears it.
ZRWIN_EXPORT BOOL UpdateWindow(HWND hWnd);

/// State of a key: negative while it is down (see zrwin::SetKeyDown).
ZRWIN_EXPORT SHORT GetKeyState(int virtKey);

// KERNEL32.
/// Compares two texts: negative, 0 or positive as a sorts before, with or after b.
ZRWIN_EXPORT int lstrcmpA(const char* a, const char* b);

/// What the stand-in offers beyond the platform calls: state a test reads or
/// sets, and the input a user gives.
namespace zrwin {

/// Width of the desktop in pixels.
constexpr int kDesktopWidth = 1920;
/// Height of the desktop in pixels.
constexpr int kDesktopHeight = 1080;
/// Horizontal dialog base unit in pixels (a dialog unit is a quarter of it).
constexpr int kDialogBaseUnitX = 8;
/// Vertical dialog base unit in pixels (a dialog unit is an eighth of it).
constexpr int kDialogBaseUnitY = 16;
/// Height of a caption bar in pixels.
constexpr int kCaptionHeight = 20;
/// Width of a caption or dialog frame on each side, in pixels.
constexpr int kFrameWidth = 3;

/// Holds a key down or releases it, for GetKeyState.
ZRWIN_EXPORT void SetKeyDown(int virtKey, bool down);
/// Releases every key held down.
ZRWIN_EXPORT void ReleaseAllKeys();

/// Whether the repaint awaited by the window erases its background.
ZRWIN_EXPORT bool UpdateErases(HWND hWnd);
/// How often the window was sent WM_PAINT.
ZRWIN_EXPORT int PaintCount(HWND hWnd);

/// Called whenever part of a window is marked for repainting (moves, shows,
/// hides and InvalidateRect alike), so that a view of the windows on a real
/// screen knows to redraw. One listener; null removes it.
using TRepaintListener = void (*)(HWND);
/// Installs the one repaint listener; null removes it.
ZRWIN_EXPORT void SetRepaintListener(TRepaintListener listener);

/// Number of live windows besides the desktop, for leak checks.
ZRWIN_EXPORT std::size_t LiveWindowCount();

// User input, sent as the platform would send it.
ZRWIN_EXPORT void Click(HWND hWnd);                       ///< button down and up
ZRWIN_EXPORT void PressKey(HWND hWnd, int virtKey);       ///< key down and up
ZRWIN_EXPORT void TypeText(HWND hWnd, const char* text);  ///< one WM_CHAR per character

}  // namespace zrwin
