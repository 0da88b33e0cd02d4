#include <editkit/fpedit.h>
#include <strings.h>
#include <zrbase/calendar.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace editkit_detail {

constexpr const char* kDateTimeClass = "fp32DateTime3x";
constexpr const char* kDefaultFormat = "yyyy-mm-dd";

struct Date {
    int Year = 0, Month = 0, Day = 0;
    long Key() const { return (static_cast<long>(Year) * 100 + Month) * 100 + Day; }
};

struct DateTimeState {
    int Format = 0;
    std::string UserFormat;
    int ButtonStyle = 0;
    int ButtonWrap = 0;
    std::string Min, Max;  // as given
    bool HasMin = false, HasMax = false;
    Date MinDate, MaxDate;
    std::string Value;     // year-month-day digits, empty when none
    bool Refused = false;  // the entry was refused and not changed since
};

// A day of the calendar within the four-digit years the control shows.
bool IsRealDate(const Date& d) {
    return d.Year >= 0 && d.Year <= 9999 && zrbase::IsCalendarDate(d.Year, d.Month, d.Day);
}

// Eight year-month-day digits forming a real date.
bool ParseDigits(const std::string& s, Date& d) {
    if (s.size() != 8) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    d.Year = std::stoi(s.substr(0, 4));
    d.Month = std::stoi(s.substr(4, 2));
    d.Day = std::stoi(s.substr(6, 2));
    return IsRealDate(d);
}

std::string Digits(const Date& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d", d.Year, d.Month, d.Day);
    return buf;
}

DateTimeState* StateOf(HWND h) {
    char cls[32];
    if (!h || !GetClassName(h, cls, sizeof cls) || strcasecmp(cls, kDateTimeClass) != 0)
        return nullptr;
    return reinterpret_cast<DateTimeState*>(GetWindowLongPtr(h, 0));
}

const std::string& FormatOf(const DateTimeState& s) {
    static const std::string kDefault = kDefaultFormat;
    if (s.Format == editkit::DateTimeFormatUserDefined && !s.UserFormat.empty())
        return s.UserFormat;
    return kDefault;
}

// One character per place of the format: 'd', 'm', 'y' for digits of those
// fields, anything else a literal.
std::string Places(const std::string& format) {
    std::string places;
    for (size_t i = 0; i < format.size();) {
        if (format.compare(i, 4, "yyyy") == 0) {
            places += "yyyy";
            i += 4;
        } else if (format.compare(i, 2, "mm") == 0 || format.compare(i, 2, "dd") == 0) {
            places.append(2, format[i]);
            i += 2;
        } else {
            places += format[i] == 'y' || format[i] == 'm' || format[i] == 'd' ? '\x01' : format[i];
            ++i;
        }
    }
    return places;
}

bool IsDigitPlace(char p) { return p == 'y' || p == 'm' || p == 'd'; }

// Reads text written exactly in the places; false when it does not fit.
bool ReadText(const std::string& text, const std::string& places, Date& d) {
    if (text.size() != places.size()) return false;
    bool hasY = false, hasM = false, hasD = false;
    d = Date{};
    for (size_t i = 0; i < text.size(); ++i) {
        char p = places[i], c = text[i];
        if (!IsDigitPlace(p)) {
            if (c != p) return false;
            continue;
        }
        if (c < '0' || c > '9') return false;
        int digit = c - '0';
        int& field = p == 'y' ? d.Year : p == 'm' ? d.Month : d.Day;
        field = field * 10 + digit;
        (p == 'y' ? hasY : p == 'm' ? hasM : hasD) = true;
    }
    return hasY && hasM && hasD;
}

std::string WriteText(const Date& d, const std::string& places) {
    char y[8], m[4], dd[4];
    std::snprintf(y, sizeof y, "%04d", d.Year % 10000);
    std::snprintf(m, sizeof m, "%02d", d.Month % 100);
    std::snprintf(dd, sizeof dd, "%02d", d.Day % 100);
    std::string text = places;
    int yi = 0, mi = 0, di = 0;
    for (char& c : text) {
        if (c == 'y')
            c = y[yi++];
        else if (c == 'm')
            c = m[mi++];
        else if (c == 'd')
            c = dd[di++];
    }
    return text;
}

std::string TextOf(HWND h) {
    std::string text(static_cast<size_t>(GetWindowTextLength(h)) + 1, '\0');
    GetWindowText(h, text.data(), static_cast<int>(text.size()));
    text.resize(std::strlen(text.c_str()));
    return text;
}

void Show(HWND h, const std::string& text) {
    DefWindowProc(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// The value follows the shown text: a real date within the range, or none.
void Revalue(HWND h, DateTimeState& s) {
    Date d;
    s.Value.clear();
    if (!ReadText(TextOf(h), Places(FormatOf(s)), d) || !IsRealDate(d)) return;
    if (s.HasMin && d.Key() < s.MinDate.Key()) return;
    if (s.HasMax && d.Key() > s.MaxDate.Key()) return;
    s.Value = Digits(d);
}

// What the control takes, for a person whose entry it refused.
std::string Accepted(const DateTimeState& s) {
    std::string places = Places(FormatOf(s));
    if (s.HasMin && s.HasMax)
        return "a date between " + WriteText(s.MinDate, places) + " and " +
               WriteText(s.MaxDate, places);
    if (s.HasMin) return "a date from " + WriteText(s.MinDate, places);
    if (s.HasMax) return "a date up to " + WriteText(s.MaxDate, places);
    return "a date written as " + FormatOf(s);
}

// An entry is taken when it is empty or gives the control a value.
bool EntryTaken(HWND h, const DateTimeState& s) { return TextOf(h).empty() || !s.Value.empty(); }

bool SetText(HWND h, DateTimeState& s, const char* text) {
    s.Refused = false;
    Date d;
    bool ok = !text || !*text || ReadText(text, Places(FormatOf(s)), d);
    Show(h, ok && text ? text : "");
    Revalue(h, s);
    return ok;
}

// Shows the current value in a format that just changed.
void Reformat(HWND h, DateTimeState& s) {
    Date d;
    Show(h, ParseDigits(s.Value, d) ? WriteText(d, Places(FormatOf(s))) : "");
    Revalue(h, s);
}

void Changed(HWND h) {
    SendMessage(GetParent(h), WM_COMMAND,
                static_cast<WPARAM>(MAKELONG(static_cast<WORD>(GetDlgCtrlID(h)), EN_CHANGE)),
                reinterpret_cast<LPARAM>(h));
}

void Type(HWND h, DateTimeState& s, char c) {
    s.Refused = false;
    std::string places = Places(FormatOf(s));
    std::string text = TextOf(h);
    if (c == '\b') {
        if (text.empty()) return;
        text.pop_back();
        while (!text.empty() && !IsDigitPlace(places[text.size() - 1])) text.pop_back();
    } else if (c >= '0' && c <= '9') {
        size_t pos = text.size();
        while (pos < places.size() && !IsDigitPlace(places[pos])) text += places[pos++];
        if (pos >= places.size()) return;
        text += c;
    } else if (text.size() < places.size() && !IsDigitPlace(places[text.size()]) &&
               places[text.size()] == c) {
        text += c;
    } else {
        return;
    }
    Show(h, text);
    Revalue(h, s);
    Changed(h);
}

bool Usable(HWND h) { return IsWindowEnabled(h) && IsWindowVisible(h); }

LRESULT DateTimeProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    auto* s = reinterpret_cast<DateTimeState*>(GetWindowLongPtr(h, 0));
    switch (msg) {
        case WM_CREATE: {
            auto* state = new DateTimeState;
            SetWindowLongPtr(h, 0, reinterpret_cast<LONG_PTR>(state));
            std::string title = TextOf(h);
            SetText(h, *state, title.c_str());
            return 0;
        }
        case WM_NCDESTROY:
            SetWindowLongPtr(h, 0, 0);
            delete s;
            return DefWindowProc(h, msg, wp, lp);
        case WM_SETTEXT:
            if (!s) break;
            return SetText(h, *s, reinterpret_cast<const char*>(lp)) ? TRUE : FALSE;
        case WM_CHAR:
            if (s && Usable(h)) Type(h, *s, static_cast<char>(wp));
            return 0;
        case WM_KEYDOWN:
            if (s && Usable(h) && static_cast<int>(wp) == editkit::ClearKey && !TextOf(h).empty()) {
                SetText(h, *s, "");
                Changed(h);
            }
            return 0;
        default:
            break;
    }
    return DefWindowProc(h, msg, wp, lp);
}

// The settings a kit window only keeps for reading back.
BOOL SetSetting(HWND h, int DateTimeState::*setting, int value) {
    DateTimeState* s = StateOf(h);
    if (!s) return FALSE;
    s->*setting = value;
    return TRUE;
}

int GetSetting(HWND h, int DateTimeState::*setting) {
    const DateTimeState* s = StateOf(h);
    return s ? s->*setting : -1;
}

long CopyOut(const std::string& value, char* buffer, unsigned long bufferSize) {
    if (!buffer || bufferSize <= value.size()) return -1;
    std::memcpy(buffer, value.c_str(), value.size() + 1);
    return 0;
}

long CopyOutText(HWND h, std::string DateTimeState::*text, char* buffer, unsigned long bufferSize) {
    const DateTimeState* s = StateOf(h);
    return s ? CopyOut(s->*text, buffer, bufferSize) : -1;
}

void SetBound(HWND h, DateTimeState& s, const char* date, bool isMin) {
    std::string text = date ? date : "";
    Date d;
    bool has = ParseDigits(text, d);
    if (isMin) {
        s.Min = text;
        s.HasMin = has;
        s.MinDate = d;
    } else {
        s.Max = text;
        s.HasMax = has;
        s.MaxDate = d;
    }
    Revalue(h, s);
}

__attribute__((constructor)) void RegisterAtLoad() {
    RegisterWindowClass(kDateTimeClass, &DateTimeProc);
}

}  // namespace editkit_detail

using editkit_detail::DateTimeState;
using editkit_detail::StateOf;

BOOL EditSetText(HWND hWnd, const char* text) {
    auto* s = StateOf(hWnd);
    return s && editkit_detail::SetText(hWnd, *s, text) ? TRUE : FALSE;
}

long EditGetText(HWND hWnd, char* buffer, unsigned long bufferSize) {
    if (!StateOf(hWnd)) return -1;
    return editkit_detail::CopyOut(editkit_detail::TextOf(hWnd), buffer, bufferSize);
}

BOOL EditIsEmpty(HWND hWnd) {
    return StateOf(hWnd) && GetWindowTextLength(hWnd) == 0 ? TRUE : FALSE;
}

BOOL EditSetButtonStyle(HWND hWnd, int style) {
    return editkit_detail::SetSetting(hWnd, &DateTimeState::ButtonStyle, style);
}

int EditGetButtonStyle(HWND hWnd) {
    return editkit_detail::GetSetting(hWnd, &DateTimeState::ButtonStyle);
}

BOOL EditSetButtonWrap(HWND hWnd, int wrap) {
    return editkit_detail::SetSetting(hWnd, &DateTimeState::ButtonWrap, wrap);
}

int EditGetButtonWrap(HWND hWnd) {
    return editkit_detail::GetSetting(hWnd, &DateTimeState::ButtonWrap);
}

BOOL DtmSetDateTimeFormat(HWND hWnd, int format) {
    auto* s = StateOf(hWnd);
    if (!s) return FALSE;
    s->Format = format;
    editkit_detail::Reformat(hWnd, *s);
    return TRUE;
}

int DtmGetDateTimeFormat(HWND hWnd) {
    return editkit_detail::GetSetting(hWnd, &DateTimeState::Format);
}

BOOL DtmSetUserDefinedFormat(HWND hWnd, const char* format) {
    auto* s = StateOf(hWnd);
    if (!s) return FALSE;
    s->UserFormat = format ? format : "";
    editkit_detail::Reformat(hWnd, *s);
    return TRUE;
}

long DtmGetUserDefinedFormat(HWND hWnd, char* buffer, unsigned long bufferSize) {
    return editkit_detail::CopyOutText(hWnd, &DateTimeState::UserFormat, buffer, bufferSize);
}

long DtmGetDateValue(HWND hWnd, char* buffer, unsigned long bufferSize) {
    return editkit_detail::CopyOutText(hWnd, &DateTimeState::Value, buffer, bufferSize);
}

BOOL DtmSetDateMin(HWND hWnd, const char* date) {
    auto* s = StateOf(hWnd);
    if (!s) return FALSE;
    editkit_detail::SetBound(hWnd, *s, date, true);
    return TRUE;
}

BOOL DtmSetDateMax(HWND hWnd, const char* date) {
    auto* s = StateOf(hWnd);
    if (!s) return FALSE;
    editkit_detail::SetBound(hWnd, *s, date, false);
    return TRUE;
}

BOOL DtmCheckEntry(HWND hWnd) {
    auto* s = StateOf(hWnd);
    if (!s) return FALSE;
    bool taken = editkit_detail::EntryTaken(hWnd, *s);
    if (s->Refused != !taken) InvalidateRect(hWnd, nullptr, TRUE);
    s->Refused = !taken;
    return taken ? TRUE : FALSE;
}

long DtmGetEntryProblem(HWND hWnd, char* buffer, unsigned long bufferSize) {
    const DateTimeState* s = StateOf(hWnd);
    if (!s) return -1;
    return editkit_detail::CopyOut(s->Refused ? editkit_detail::Accepted(*s) : std::string(),
                                   buffer, bufferSize);
}

long DtmGetDateMin(HWND hWnd, char* buffer, unsigned long bufferSize) {
    return editkit_detail::CopyOutText(hWnd, &DateTimeState::Min, buffer, bufferSize);
}

long DtmGetDateMax(HWND hWnd, char* buffer, unsigned long bufferSize) {
    return editkit_detail::CopyOutText(hWnd, &DateTimeState::Max, buffer, bufferSize);
}

CfpEdit::CfpEdit(TWindow* parent, int id, const char* title, int x, int y, int w, int h,
                 TModule* module)
    : TControl(parent, id, title, x, y, w, h, module) {}

CfpEdit::CfpEdit(TWindow* parent, int resourceId, TModule* module)
    : TControl(parent, resourceId, module) {}

CfpEdit::~CfpEdit() = default;

BOOL CfpEdit::SetText(const char* text) { return EditSetText(HWindow, text); }
long CfpEdit::GetText(char* buffer, unsigned long bufferSize) {
    return EditGetText(HWindow, buffer, bufferSize);
}
bool CfpEdit::IsEmpty() { return EditIsEmpty(HWindow) != FALSE; }
BOOL CfpEdit::SetButtonStyle(int style) { return EditSetButtonStyle(HWindow, style); }
int CfpEdit::GetButtonStyle() { return EditGetButtonStyle(HWindow); }
BOOL CfpEdit::SetButtonWrap(int wrap) { return EditSetButtonWrap(HWindow, wrap); }
int CfpEdit::GetButtonWrap() { return EditGetButtonWrap(HWindow); }

CfpDateTime::CfpDateTime(TWindow* parent, int id, int x, int y, int w, int h, TModule* module)
    : CfpEdit(parent, id, "", x, y, w, h, module) {}

CfpDateTime::CfpDateTime(TWindow* parent, int resourceId, TModule* module)
    : CfpEdit(parent, resourceId, module) {}

CfpDateTime::~CfpDateTime() = default;

const char* CfpDateTime::GetClassName() { return editkit_detail::kDateTimeClass; }

bool CfpDateTime::CanClose() {
    if (HWindow && !DtmCheckEntry(HWindow)) {
        ::SetFocus(HWindow);
        return false;
    }
    return CfpEdit::CanClose();
}

BOOL CfpDateTime::SetDateTimeFormat(int format) { return DtmSetDateTimeFormat(HWindow, format); }
int CfpDateTime::GetDateTimeFormat() { return DtmGetDateTimeFormat(HWindow); }
BOOL CfpDateTime::SetUserDefinedFormat(const char* format) {
    return DtmSetUserDefinedFormat(HWindow, format);
}
char* CfpDateTime::GetDateValue(char* buffer, unsigned long bufferSize) {
    return DtmGetDateValue(HWindow, buffer, bufferSize) == 0 ? buffer : nullptr;
}
BOOL CfpDateTime::SetDateMin(const char* date) { return DtmSetDateMin(HWindow, date); }
BOOL CfpDateTime::SetDateMax(const char* date) { return DtmSetDateMax(HWindow, date); }
char* CfpDateTime::GetDateMin(char* buffer, unsigned long bufferSize) {
    return DtmGetDateMin(HWindow, buffer, bufferSize) == 0 ? buffer : nullptr;
}
char* CfpDateTime::GetDateMax(char* buffer, unsigned long bufferSize) {
    return DtmGetDateMax(HWindow, buffer, bufferSize) == 0 ? buffer : nullptr;
}
