#pragma once
/// @file
/// Headless stand-in for the edit control kit: its date-time edit window
/// (window class "fp32DateTime3x", registered when this library loads), the
/// kit functions that act on such a window, and the OWL wrappers CfpEdit and
/// CfpDateTime.
///
/// A date-time window keeps its format settings, its text, its date value as
/// year-month-day digits ("19980704"), its range and an empty state. Our own
/// choices where the original kit left things to itself:
/// - Format codes: 5 shows and takes dates in the user-defined format; every
///   other code (0 is the default) uses the kit's own "yyyy-mm-dd". A format
///   is read as the fields "dd", "mm" and "yyyy" with every other character a
///   literal; a lone d, m or y makes a format in which no date can be written.
///   Changing the format shows the current date value in the new one.
/// - The text is always complete or empty. EditSetText (and WM_SETTEXT) takes
///   text written exactly in the format; empty or null text empties the
///   control, and text that does not fit the format empties it and fails.
/// - The date value is the digits of the shown date when the text is a real
///   calendar date (years 0-9999) within the range; otherwise the control has
///   no value and DtmGetDateValue gives "" (success). A range bound is given as
///   eight year-month-day digits; any other text (empty, a blank or invalid
///   date) leaves that side open, though the text is kept as given.
/// - User input (window enabled and visible): typed digits fill the format's
///   digit places in order, its literals are filled in as the user reaches
///   them (typing a literal itself is accepted too), digits past the end are
///   ignored, backspace takes back the last place and any literal left at the
///   end. The Delete key (editkit::ClearKey, on WM_KEYDOWN) clears the
///   control. Each change sends WM_COMMAND (id, EN_CHANGE) to the parent.
///   While a typed entry is incomplete the control has no value.
/// - An entry that is neither empty nor a date the control takes (incomplete,
///   not a day of the calendar, outside the range) is refused when checked
///   (DtmCheckEntry: when the focus leaves the control on the screen, and by
///   CfpDateTime::CanClose when the dialog's OK is pressed), and stays on show
///   with what the control accepts until the person changes it.
/// - Button style (0 none, 1 spin buttons) and button wrap (0: spinning stops
///   at the range ends, 1: wraps) are kept for reading back; the stand-in
///   draws no buttons.
/// - Kit functions return 0 (or TRUE for the BOOL ones) on success, -1 (or
///   FALSE) for a window that is not a kit window, a null buffer or one too
///   small for the answer.
#include <owl/control.h>

#include "zreditkit_export.h"

namespace editkit {
/// The key that clears a date-time control.
constexpr int ClearKey = VK_DELETE;
/// The format code that shows and takes dates in the user-defined format.
constexpr int DateTimeFormatUserDefined = 5;
}  // namespace editkit

// Kit functions; the window handle comes first.
/// Sets the text, which must be written in the control's format; empty or null text empties the
/// control.
ZREDITKIT_EXPORT BOOL EditSetText(HWND hWnd, const char* text);
/// Copies the text shown into buffer.
ZREDITKIT_EXPORT long EditGetText(HWND hWnd, char* buffer, unsigned long bufferSize);
/// Whether the control shows no text.
ZREDITKIT_EXPORT BOOL EditIsEmpty(HWND hWnd);
/// Sets the button style: 0 none, 1 spin buttons (kept, not drawn).
ZREDITKIT_EXPORT BOOL EditSetButtonStyle(HWND hWnd, int style);
/// The button style.
ZREDITKIT_EXPORT int EditGetButtonStyle(HWND hWnd);
/// Sets whether spinning wraps at the ends of the range (kept, not used).
ZREDITKIT_EXPORT BOOL EditSetButtonWrap(HWND hWnd, int wrap);
/// Whether spinning wraps.
ZREDITKIT_EXPORT int EditGetButtonWrap(HWND hWnd);

/// Sets the format code; the current date is shown in the new format.
ZREDITKIT_EXPORT BOOL DtmSetDateTimeFormat(HWND hWnd, int format);
/// The format code.
ZREDITKIT_EXPORT int DtmGetDateTimeFormat(HWND hWnd);
/// Sets the user-defined format, made of "dd", "mm", "yyyy" and literal characters.
ZREDITKIT_EXPORT BOOL DtmSetUserDefinedFormat(HWND hWnd, const char* format);
/// Copies the user-defined format into buffer.
ZREDITKIT_EXPORT long DtmGetUserDefinedFormat(HWND hWnd, char* buffer, unsigned long bufferSize);
/// The date value as year-month-day digits, "" when the control has none.
ZREDITKIT_EXPORT long DtmGetDateValue(HWND hWnd, char* buffer, unsigned long bufferSize);
/// Sets the earliest date accepted, as year-month-day digits; any other text leaves that side open.
ZREDITKIT_EXPORT BOOL DtmSetDateMin(HWND hWnd, const char* date);
/// Sets the latest date accepted, as year-month-day digits; any other text leaves that side open.
ZREDITKIT_EXPORT BOOL DtmSetDateMax(HWND hWnd, const char* date);
/// Checks a person's entry: TRUE when the control is empty or shows a date
/// it takes; otherwise the entry is marked refused (see DtmGetEntryProblem)
/// and FALSE is returned. The text stays as typed.
ZREDITKIT_EXPORT BOOL DtmCheckEntry(HWND hWnd);
/// Copies into buffer what the control accepts ("a date between 01/01/1990
/// and 12/31/2030") while its entry stands refused, "" otherwise.
ZREDITKIT_EXPORT long DtmGetEntryProblem(HWND hWnd, char* buffer, unsigned long bufferSize);
/// Copies the earliest date as it was given into buffer.
ZREDITKIT_EXPORT long DtmGetDateMin(HWND hWnd, char* buffer, unsigned long bufferSize);
/// Copies the latest date as it was given into buffer.
ZREDITKIT_EXPORT long DtmGetDateMax(HWND hWnd, char* buffer, unsigned long bufferSize);

/// OWL wrapper of the kit's edit windows: each method passes the control's
/// window handle to the kit function of the same role.
class ZREDITKIT_EXPORT CfpEdit : public TControl {
  public:
    /// A control with its own window at x, y, size w, h.
    CfpEdit(TWindow* parent, int id, const char* title, int x, int y, int w, int h,
            TModule* module = nullptr);
    /// The control resourceId of the parent's dialog template.
    CfpEdit(TWindow* parent, int resourceId, TModule* module = nullptr);
    ~CfpEdit() override;

    ///@{
    /// The kit function Edit... of the same name on this control's window.
    BOOL SetText(const char* text);
    long GetText(char* buffer, unsigned long bufferSize);
    bool IsEmpty();
    BOOL SetButtonStyle(int style);
    int GetButtonStyle();
    BOOL SetButtonWrap(int wrap);
    int GetButtonWrap();
    ///@}
};

/// The class library's wrapper of a date-time edit control.
class ZREDITKIT_EXPORT CfpDateTime : public CfpEdit {
  public:
    /// Creates the control in code at x, y with size w by h, with no title.
    CfpDateTime(TWindow* parent, int id, int x, int y, int w, int h, TModule* module = nullptr);
    /// The control `resourceId` of the parent's dialog resource.
    CfpDateTime(TWindow* parent, int resourceId, TModule* module = nullptr);
    ~CfpDateTime() override;

    /// "fp32DateTime3x", the kit's window class.
    const char* GetClassName() override;
    /// False, with the focus on the control, while its entry is one it does
    /// not take (DtmCheckEntry): a dialog's OK then leaves the dialog open.
    bool CanClose() override;

    ///@{
    /// The kit function Dtm... of the same name on this control's window.
    BOOL SetDateTimeFormat(int format);
    int GetDateTimeFormat();
    BOOL SetUserDefinedFormat(const char* format);
    ///@}
    /// The date value in `buffer`, or null when the kit function fails.
    char* GetDateValue(char* buffer, unsigned long bufferSize);
    /// Sets the earliest date accepted (see DtmSetDateMin).
    BOOL SetDateMin(const char* date);
    /// Sets the latest date accepted (see DtmSetDateMax).
    BOOL SetDateMax(const char* date);
    /// The earliest date in buffer, or null when the kit function fails.
    char* GetDateMin(char* buffer, unsigned long bufferSize);
    /// The latest date in buffer, or null when the kit function fails.
    char* GetDateMax(char* buffer, unsigned long bufferSize);
};
