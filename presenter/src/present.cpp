/*
 * Shows modal dialogs on screen through FLTK: the dialog's own windows stay the model, and a
 * DialogView mirrors its child windows with Peer widgets. InstallIfDisplay registers PresentModal
 * and the repaint listener; PresentModal opens the toolkit, shows a view and loops until the
 * dialog's handle is gone. Input runs the other way: Route and the peers turn FLTK events into
 * messages, clicks and focus changes, after which SyncPeers copies the windows' new state back.
 * OnRepaint fills a shared set of marks that syncing consumes. OpenToolkit has to run before a
 * view is built, because it fixes the scale used for the rectangles.
 */
#include <editkit/fpedit.h>
#include <owl/dialog.h>
#include <present/present.h>

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>
#include <strings.h>

#include <FL/Fl_Menu_Item.H>
#include <errno.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>

#include "display.h"
#include "view.h"

namespace zrpresent_detail {

namespace {

// Windows that asked for a repaint and have not been synced since. The set is never deleted, so it
// stays usable while other statics are being destroyed at exit.
std::set<HWND>& Marked() {
    static auto* marked = new std::set<HWND>;
    return *marked;
}

// Called back by the window layer. It only records the handle; drawing waits for the next
// SyncPeers, and repeated requests for one window collapse into one mark.
void OnRepaint(HWND h) { Marked().insert(h); }

std::string ClassOf(HWND h) {
    char cls[64] = {};
    GetClassName(h, cls, sizeof cls);
    return cls;
}

DWORD StyleOf(HWND h) { return static_cast<DWORD>(GetWindowLongPtr(h, GWL_STYLE)); }

// Window class names are not case sensitive, so "Button" and "BUTTON" have to match here too.
bool Is(const std::string& cls, const char* name) { return strcasecmp(cls.c_str(), name) == 0; }

bool IsButtonClass(const std::string& cls) { return Is(cls, "BUTTON") || Is(cls, "BorBtn"); }

// The button type is a number in the low bits, not a set of flags, so it is masked out and
// compared whole. BS_AUTORADIOBUTTON is 9 and would pass a bare test for bit 1, the value of
// BS_DEFPUSHBUTTON.
bool IsDefault(HWND h) { return (StyleOf(h) & BS_TYPEMASK) == BS_DEFPUSHBUTTON; }

// A push-like automatic radio button: a tab, the checked one the open page.
bool IsTab(HWND h) {
    DWORD style = StyleOf(h);
    return (style & BS_TYPEMASK) == BS_AUTORADIOBUTTON && (style & BS_PUSHLIKE);
}

// Screen pixels per model pixel. OpenToolkit sets it once, before the first view; a later change
// would leave existing widgets at the old scale.
double ScaleFactor = 1;

// The face a button of a standard command shows when its template gives no text.
const char* StandardFace(int id) {
    switch (id) {
        case IDOK:
            return "OK";
        case IDCANCEL:
            return "Cancel";
        case IDABORT:
            return "Abort";
        case IDRETRY:
            return "Retry";
        case IDIGNORE:
            return "Ignore";
        case IDYES:
            return "Yes";
        case IDNO:
            return "No";
        case IDHELP:
        case 998:  // the Help command of the dialogs with help
            return "Help";
        default:
            return "";
    }
}

// Mirrors a button, drawn either as an ordinary push button or as a tab. A mouse click arrives
// through the FLTK callback and a mnemonic through PressMnemonic, and both end in Press.
class ButtonPeer : public Fl_Button, public Peer {
  public:
    ButtonPeer(HWND h, DialogView& view, int x, int y, int w, int hgt)
        : Fl_Button(x, y, w, hgt), Peer(h, view) {
        visible_focus(0);
        callback(&Pressed, this);
    }
    Fl_Widget& Widget() override { return *this; }
    void Sync(bool marked) override {
        Peer::Sync(marked);
        // A window without text falls back to the face of its command id. The label is copied
        // because this string dies at the end of the call.
        std::string face = Text_.empty() ? StandardFace(GetDlgCtrlID(H)) : Text_;
        // '&' marks a mnemonic on the platform and an underline in FLTK alike.
        if (!label() || face != label()) copy_label(face.c_str());
        box(IsDefault(H) ? FL_PLASTIC_UP_BOX : FL_UP_BOX);
        bool open = IsTab(H) && SendMessage(H, BM_GETCHECK, 0, 0) == BST_CHECKED;
        // The check state is not among the things Peer::Sync compares, so it is tracked here. The
        // whole view is redrawn because an open tab paints past its own rectangle, onto the page.
        if (open != Open_) {
            Open_ = open;
            View.redraw();
        }
    }
    // Route asks the focused peer before it looks at the dialog's keys, so Enter on a focused
    // button presses that button and not the default one.
    bool Key(int key, const char*, bool, bool) override {
        if (key != ' ' && key != FL_Enter && key != FL_KP_Enter) return false;
        zrwin::Click(H);
        return true;
    }
    // The letter after '&' in the button's face, lower case; 0 when none.
    int Mnemonic() const {
        // A doubled "&&" is a literal ampersand and is stepped over. In "Save && &Close" the first
        // pair is skipped and the next '&' yields 'c'. A lone '&' at the very end yields the
        // terminator, which is 0 as well.
        const char* t = label();
        for (const char* p = t; p && *p; ++p) {
            if (*p != '&') continue;
            if (p[1] == '&') {
                ++p;
                continue;
            }
            return std::tolower(static_cast<unsigned char>(p[1]));
        }
        return 0;
    }
    // The focus moves first, so a date box holding an unacceptable entry can refuse to let go;
    // then the click is dropped and the person stays in that box.
    void Press() {
        if (!IsWindow(H) || !IsWindowVisible(H) || !IsWindowEnabled(H)) return;
        if (!View.FocusControl(H)) return;
        zrwin::Click(H);
    }
    void draw() override {
        if (!IsTab(H)) {
            Fl_Button::draw();
            if (Focused_) DrawFocus(*this);
            return;
        }
        // A tab: the open one raised, in the page's colour and joined to the
        // page below it (it covers the page's top edge); the others lower
        // and set back.
        int lift = Px(2);
        // The closed tab starts lower but loses the same height, so its bottom edge stays level
        // with its rectangle. The open one keeps its top and grows downwards.
        int ty = Open_ ? y() : y() + lift;
        int th = Open_ ? h() + Px(2) : h() - lift;
        Fl_Color face = Open_ ? FL_BACKGROUND_COLOR : fl_darker(FL_BACKGROUND_COLOR);
        fl_draw_box(FL_UP_BOX, x(), ty, w(), th, face);
        if (Open_) {
            fl_color(FL_BACKGROUND_COLOR);
            // Wipes out the bottom edge of the raised box so that tab and page look like one
            // surface. At scale 1 the box ends at row y+h+1, and this fill covers rows y+h-1 to
            // y+h+1.
            fl_rectf(x() + 2, y() + h() - 1, w() - 4, Px(3));
        }
        fl_font(labelfont() | (Open_ ? FL_BOLD : 0), labelsize());
        fl_color(active_r() ? labelcolor() : fl_inactive(labelcolor()));
        fl_draw(label(), x() + 2, ty, w() - 4, th, FL_ALIGN_CENTER);
        if (Focused_) {
            fl_color(FL_FOREGROUND_COLOR);
            fl_line_style(FL_DOT);
            fl_rect(x() + 3, ty + 3, w() - 6, th - 6);
            fl_line_style(0);
        }
    }
    bool Tab() const { return IsTab(H); }

  private:
    static void Pressed(Fl_Widget*, void* self) { static_cast<ButtonPeer*>(self)->Press(); }
    bool Open_ = false;
};

class StaticPeer : public Fl_Box, public Peer {
  public:
    StaticPeer(HWND h, DialogView& view, int x, int y, int w, int hgt)
        : Fl_Box(x, y, w, hgt), Peer(h, view) {
        bool center = (StyleOf(h) & SS_CENTER) != 0;
        align(FL_ALIGN_INSIDE | FL_ALIGN_WRAP | (center ? FL_ALIGN_CENTER : FL_ALIGN_LEFT));
        box(FL_NO_BOX);
    }
    Fl_Widget& Widget() override { return *this; }
    void Sync(bool marked) override {
        Peer::Sync(marked);
        // The label is replaced only when the text differs, which spares a copy on each turn of
        // the loop.
        if (!label() || Text_ != label()) copy_label(Text_.c_str());
    }
};

// A divider: a dip across the longer side of its rectangle.
class ShadePeer : public Fl_Widget, public Peer {
  public:
    ShadePeer(HWND h, DialogView& view, int x, int y, int w, int hgt)
        : Fl_Widget(x, y, w, hgt), Peer(h, view) {}
    Fl_Widget& Widget() override { return *this; }
    void draw() override {
        // A square counts as horizontal. A divider 100 wide and 4 high at y 10 gets its dark line
        // on row 11 and its light line on row 12.
        if (w() >= h()) {
            int cy = y() + h() / 2;
            fl_color(FL_DARK3);
            fl_xyline(x(), cy - 1, x() + w() - 1);
            fl_color(FL_LIGHT3);
            fl_xyline(x(), cy, x() + w() - 1);
        } else {
            int cx = x() + w() / 2;
            fl_color(FL_DARK3);
            fl_yxline(cx - 1, y(), y() + h() - 1);
            fl_color(FL_LIGHT3);
            fl_yxline(cx, y(), y() + h() - 1);
        }
    }
};

// A text box: the edit control and the date-time control. Both take typed
// characters; the date control also takes its clear key.
class TextPeer : public Fl_Widget, public Peer {
  public:
    TextPeer(HWND h, DialogView& view, int x, int y, int w, int hgt, bool date)
        : Fl_Widget(x, y, w, hgt), Peer(h, view), Date_(date) {
        box(FL_DOWN_BOX);
        color(FL_BACKGROUND2_COLOR);
    }
    Fl_Widget& Widget() override { return *this; }
    void Sync(bool marked) override {
        // The date control's text is read with EditGetText and kept apart from Text_, which
        // Peer::Sync fills from the window text. It therefore needs its own comparison and redraw.
        if (Date_) {
            char text[256] = {};
            EditGetText(H, text, sizeof text);
            if (Shown_text_ != text) {
                Shown_text_ = text;
                redraw();
            }
        }
        Peer::Sync(marked);
    }
    bool Key(int key, const char* text, bool, bool) override {
        if (key == FL_BackSpace) {
            SendMessage(H, WM_CHAR, '\b', 0);
            return true;
        }
        if (Date_ && key == FL_Delete) {
            zrwin::PressKey(H, editkit::ClearKey);
            return true;
        }
        // Control characters are left alone, so the ones Enter, Tab and Escape produce return
        // false and Route can use those keys for the dialog. Bytes from 0x80 up pass, which lets
        // UTF-8 input through.
        if (text && static_cast<unsigned char>(text[0]) >= 0x20 && text[0] != 0x7F) {
            SendChars(H, text);
            return true;
        }
        return false;
    }
    // The push counts as handled even when the focused control refuses to give up the focus; in
    // that case the focus simply stays where it was.
    int handle(int event) override {
        if (event == FL_PUSH) {
            View.FocusControl(H);
            return 1;
        }
        return Fl_Widget::handle(event);
    }
    // Asked before the focus leaves this control. Plain edits always agree; a date box agrees when
    // DtmCheckEntry accepts its entry, and otherwise beeps and keeps the focus.
    bool LetGo() override {
        if (!Date_ || DtmCheckEntry(H)) return true;
        fl_beep();
        redraw();
        return false;
    }
    // Reports a problem only for a date box with a non-empty reason. The position handed back is
    // the lower left corner of the box, where ShowNote tries to put the note.
    bool Problem(std::string& text, int& px, int& py) override {
        char why[128] = {};
        if (!Date_ || DtmGetEntryProblem(H, why, sizeof why) != 0 || !*why) return false;
        text = why;
        px = x();
        py = y() + h();
        return true;
    }
    void draw() override {
        draw_box(box(), active_r() ? color() : fl_inactive(color()));
        const std::string& t = Date_ ? Shown_text_ : Text_;
        int dx = Fl::box_dx(box()) + 3;
        std::string why;
        int px = 0, py = 0;
        // Two nested rectangles make a red frame two pixels thick. It depends on the entry alone,
        // so it shows whether or not the box has the focus, unlike the note.
        if (Problem(why, px, py)) {
            fl_color(FL_RED);
            fl_rect(x(), y(), w(), h());
            fl_rect(x() + 1, y() + 1, w() - 2, h() - 2);
        }
        fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
        fl_color(active_r() ? FL_FOREGROUND_COLOR : fl_inactive(FL_FOREGROUND_COLOR));
        // Text wider than the box is cut at the inner margins, and so is the caret. The clip must
        // be popped again before returning or later widgets would be cut as well.
        fl_push_clip(x() + dx, y(), w() - 2 * dx, h());
        fl_draw(t.c_str(), x() + dx, y(), w() - 2 * dx, h(), FL_ALIGN_LEFT | FL_ALIGN_INSIDE);
        if (Focused_) {
            // The caret stands behind the last character, since the view follows no insertion
            // point inside the text.
            int tx = x() + dx + static_cast<int>(fl_width(t.c_str()));
            fl_yxline(tx + 1, y() + 4, y() + h() - 5);
        }
        fl_pop_clip();
    }

  private:
    bool Date_;
    std::string Shown_text_;
};

// A child dialog (a page of a tabbed dialog) or a window of a class the
// presenter does not know: a panel under its controls.
class PanelPeer : public Fl_Box, public Peer {
  public:
    PanelPeer(HWND h, DialogView& view, int x, int y, int w, int hgt, const std::string& cls,
              bool known)
        : Fl_Box(x, y, w, hgt), Peer(h, view) {
        bool border = (StyleOf(h) & (WS_BORDER | WS_DLGFRAME | DS_MODALFRAME)) != 0;
        // A known class is a flat panel, or an engraved one if its style asks for a border. An
        // unknown class gets a plain frame with its class name inside, so it can be recognised on
        // screen.
        box(known ? (border ? FL_ENGRAVED_BOX : FL_FLAT_BOX) : FL_BORDER_BOX);
        if (!known) copy_label(cls.c_str());
    }
    Fl_Widget& Widget() override { return *this; }
};

}  // namespace

// The buffer has one byte more than the reported length for the terminator, then is trimmed to
// what was really written. A failed or empty read gives an empty string.
std::string TextOf(HWND h) {
    int n = GetWindowTextLength(h);
    std::string s(static_cast<size_t>(std::max(0, n)) + 1, '\0');
    GetWindowText(h, s.data(), static_cast<int>(s.size()));
    s.resize(std::strlen(s.c_str()));
    return s;
}

void DrawFocus(const Fl_Widget& w) {
    fl_color(FL_FOREGROUND_COLOR);
    fl_line_style(FL_DOT);
    fl_rect(w.x() + 3, w.y() + 3, w.w() - 6, w.h() - 6);
    // The line style is global to FLTK's drawing, so it is put back to solid or the next widget
    // would draw dotted lines.
    fl_line_style(0);
}

// Sends one WM_CHAR per byte, so a two-byte UTF-8 character arrives as two messages. The cast to
// unsigned char keeps 0xE9 from being sign-extended into a huge WPARAM. Null text sends nothing.
void SendChars(HWND h, const char* text) {
    for (const char* p = text; p && *p; ++p)
        SendMessage(h, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(*p)), 0);
}

// Tests and clears in one step: a second call for the same window returns false until it is marked
// again.
bool TakeMarked(HWND h) { return Marked().erase(h) != 0; }

double Scale() { return ScaleFactor; }

// Rounds to the nearest pixel, halves away from zero: at scale 1.25 a length of 10 is 12.5 and
// becomes 13.
int Px(double length) { return static_cast<int>(std::lround(length * ScaleFactor)); }

// Sends a key down and up, with Shift and Ctrl set in the window layer's key state for the
// duration. The result is that of the key down; Route takes 0 for Tab to mean that the control did
// not use the key.
LRESULT SendKey(HWND h, int vk) {
    zrwin::SetKeyDown(VK_SHIFT, Fl::event_state(FL_SHIFT) != 0);
    zrwin::SetKeyDown(VK_CONTROL, Fl::event_state(FL_CTRL) != 0);
    LRESULT r = SendMessage(h, WM_KEYDOWN, static_cast<WPARAM>(vk), 0);
    // The key down may have destroyed the window, for instance by closing the dialog.
    if (IsWindow(h)) SendMessage(h, WM_KEYUP, static_cast<WPARAM>(vk), 0);
    zrwin::SetKeyDown(VK_SHIFT, false);
    zrwin::SetKeyDown(VK_CONTROL, false);
    return r;
}

// Shortens the text until it fits with "..." behind it, measured in the font current at the call,
// so the caller must set the font first. If not even one character fits, the result is "..."
// alone, whatever its width.
std::string Fit(const std::string& text, int width) {
    if (fl_width(text.c_str()) <= width) return text;
    std::string cut = text;
    while (!cut.empty()) {
        cut.pop_back();
        // Never end inside a UTF-8 sequence.
        while (!cut.empty() && (static_cast<unsigned char>(cut.back()) & 0xC0) == 0x80)
            cut.pop_back();
        if (!cut.empty() && static_cast<unsigned char>(cut.back()) >= 0xC0) cut.pop_back();
        if (fl_width((cut + "...").c_str()) <= width) break;
    }
    return cut + "...";
}

bool Peer::Problem(std::string&, int&, int&) { return false; }

// Copies the window's place, visibility, enabled state, focus and text into the widget, touching
// only what changed since the last call. Derived peers call this and add their own state.
void Peer::Sync(bool marked) {
    Fl_Widget& w = Widget();
    RECT r = View.Place(H);
    if (r.left != Shown_.left || r.top != Shown_.top || r.right != Shown_.right ||
        r.bottom != Shown_.bottom) {
        Shown_ = r;
        w.resize(r.left, r.top, r.right - r.left, r.bottom - r.top);
        // Moving or hiding a widget uncovers what lies beneath it, which the widget itself cannot
        // repaint; hence the view is redrawn and not just the widget.
        View.redraw();
    }
    bool visible = IsWindowVisible(H) != 0;
    // First_ forces the first call through, so a new widget takes the window's state even when
    // that equals the initial value of the field.
    if (visible != Visible_ || First_) {
        Visible_ = visible;
        if (visible)
            w.show();
        else
            w.hide();
        View.redraw();
    }
    bool enabled = IsWindowEnabled(H) != 0;
    if (enabled != Enabled_ || First_) {
        Enabled_ = enabled;
        if (enabled)
            w.activate();
        else
            w.deactivate();
    }
    First_ = false;
    bool focused = GetFocus() == H;
    std::string text = TextOf(H);
    if (focused != Focused_ || text != Text_ || marked) {
        Focused_ = focused;
        Text_ = text;
        w.redraw();
    }
}

bool Peer::Key(int, const char*, bool, bool) { return false; }

// The view measures itself, takes the caption and builds its peers before it is shown. The scale
// must already be set, as Reframe and Place both use Px.
DialogView::DialogView(HWND dialog, DialogView* owner)
    : Fl_Double_Window(0, 0, 10, 10), Dialog_(dialog), Owner_(owner), Note_(0, 0, 10, 10) {
    // Constructing the window made it FLTK's current group, so Note_ was added as a child by
    // itself. It is taken out here, and Build adds it last to keep it above the controls.
    end();
    remove(Note_);
    Note_.box(FL_BORDER_BOX);
    Note_.color(fl_rgb_color(255, 255, 225));
    Note_.labelcolor(FL_FOREGROUND_COLOR);
    Note_.align(FL_ALIGN_INSIDE | FL_ALIGN_LEFT);
    Note_.hide();
    // Children keep the rectangles the model gives them when the window is resized.
    resizable(nullptr);
    Reframe();
    Caption_ = TextOf(dialog);
    // FLTK keeps the pointer and does not copy the string, so Caption_ has to live as long as the
    // label and label() must be called again after each assignment to it.
    label(Caption_.c_str());
    callback(&CloseBox, this);
    Build();
}

DialogView::~DialogView() { DropPeers(); }

void DialogView::Reframe() {
    RECT client{};
    GetClientRect(Dialog_, &client);
    int w = Px(client.right), h = Px(client.bottom);
    // Cheap to call on every sync: nothing happens unless the scaled client size changed. After
    // the first placement only the size follows, so a window the person has moved stays put.
    if (Placed_ && w == Width_ && h == Height_) return;
    Width_ = w;
    Height_ = h;
    // The window takes exactly the client area's size; the person cannot resize it.
    size_range(w, h, w, h);
    if (Placed_) {
        size(w, h);
        return;
    }
    // Centred on the dialog it opens over, the first one on the screen.
    int ox, oy, ow, oh;
    if (Owner_ && Owner_->shown())
        ox = Owner_->x(), oy = Owner_->y(), ow = Owner_->w(), oh = Owner_->h();
    else
        Fl::screen_xywh(ox, oy, ow, oh, 0);
    int sx, sy, sw, sh;
    Fl::screen_xywh(sx, sy, sw, sh, ox + ow / 2, oy + oh / 2);
    // Centres over the owner and keeps the window on that screen: an owner at 100, 800 wide, and a
    // dialog 300 wide give 350. The inner max keeps the upper bound from falling below the lower,
    // so a dialog wider than the screen starts at its left edge.
    int left = std::clamp(ox + (ow - w) / 2, sx, std::max(sx, sx + sw - w));
    int top = std::clamp(oy + (oh - h) / 2, sy, std::max(sy, sy + sh - h));
    resize(left, top, w, h);
    Placed_ = true;
}

void DialogView::DropPeers() {
    // The peers own their widgets: take them out of the window before they go.
    while (children() > 0) remove(child(0));
    Peers_.clear();
}

// Only asks the dialog to close. The view stays until the handle is gone, so the dialog can
// refuse.
void DialogView::CloseBox(Fl_Widget*, void* self) {
    auto* v = static_cast<DialogView*>(self);
    // Escape reaches handle(); only the window's close box gets here.
    if (IsWindow(v->Dialog_)) SendMessage(v->Dialog_, WM_CLOSE, 0, 0);
}

// Lists all descendants depth first, parents before children and siblings in window order; the
// dialog itself is left out. Build relies on this to put panels beneath their controls, and
// MoveFocus uses it as the tab order.
std::vector<HWND> DialogView::Tree() const {
    std::vector<HWND> out;
    std::vector<HWND> stack;
    for (HWND c = GetWindow(Dialog_, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        stack.push_back(c);
    std::reverse(stack.begin(), stack.end());
    while (!stack.empty()) {
        HWND h = stack.back();
        stack.pop_back();
        out.push_back(h);
        std::vector<HWND> kids;
        for (HWND c = GetWindow(h, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) kids.push_back(c);
        // Children go on the stack in reverse so that the first comes off first. With A holding A1
        // and A2, and B beside it, the stack runs B,A then B,A2,A1, giving A, A1, A2, B.
        stack.insert(stack.end(), kids.rbegin(), kids.rend());
    }
    return out;
}

RECT DialogView::Place(HWND h) const {
    RECT r{};
    GetWindowRect(h, &r);
    POINT o{0, 0};
    ClientToScreen(Dialog_, &o);
    // Edges are scaled, not widths, so neighbours stay flush. At scale 1.25 a control from 5 to 10
    // becomes 6 to 13, and the one starting at 10 starts at 13.
    return {Px(r.left - o.x), Px(r.top - o.y), Px(r.right - o.x), Px(r.bottom - o.y)};
}

// Replaces all peers with fresh ones. The handles are remembered in Built_, which Sync compares
// with the current tree.
void DialogView::Build() {
    DropPeers();
    Built_ = Tree();
    // Until end() this window is the current group, so the widgets made below become its children
    // on construction.
    begin();
    for (HWND h : Built_) {
        RECT r = Place(h);
        int x = r.left, y = r.top, w = r.right - r.left, hh = r.bottom - r.top;
        std::string cls = ClassOf(h);
        std::unique_ptr<Peer> p;
        if (IsButtonClass(cls))
            p = std::make_unique<ButtonPeer>(h, *this, x, y, w, hh);
        else if (Is(cls, "STATIC") || Is(cls, "BorStatic"))
            p = std::make_unique<StaticPeer>(h, *this, x, y, w, hh);
        else if (Is(cls, "BorShade"))
            p = std::make_unique<ShadePeer>(h, *this, x, y, w, hh);
        else if (Is(cls, "EDIT"))
            p = std::make_unique<TextPeer>(h, *this, x, y, w, hh, false);
        else if (Is(cls, "fp32DateTime3x"))
            p = std::make_unique<TextPeer>(h, *this, x, y, w, hh, true);
        else if (Is(cls, "va32Spread25"))
            p = MakeGridPeer(h, *this, x, y, w, hh);
        else
            p = std::make_unique<PanelPeer>(
                h, *this, x, y, w, hh, cls,
                Is(cls, "#32770") || Is(cls, "BorDlg_Gray") || Is(cls, "OWLWindow"));
        p->Widget().visible_focus(0);
        // A full sync right away gives the new peer its text, visibility and enabled state before
        // it is first drawn.
        p->Sync(true);
        Peers_.push_back(std::move(p));
    }
    end();
    // Tabs are drawn after the pages, so that the open one covers its page's edge.
    for (auto& p : Peers_)
        if (auto* b = dynamic_cast<ButtonPeer*>(p.get()); b && b->Tab()) add(b->Widget());
    add(Note_);
    NoteText_.clear();
    redraw();
}

void DialogView::Sync() {
    if (!IsWindow(Dialog_)) return;
    // Any window added, removed or reordered makes the lists differ and rebuilds the peers. This
    // comes before SyncPeers so that the new peers are the ones synced.
    if (Tree() != Built_) Build();
    Reframe();
    std::string caption = TextOf(Dialog_);
    if (caption != Caption_) {
        Caption_ = caption;
        label(Caption_.c_str());
    }
    SyncPeers();
}

void DialogView::SyncPeers() {
    bool marked = TakeMarked(Dialog_);
    // A handle may have died since the last Build, so it is tested first. TakeMarked stands on the
    // left of the || so that it runs even when the dialog is marked; the other way round, the
    // peer's mark would be left behind for the next sync.
    for (auto& p : Peers_)
        if (IsWindow(p->H)) p->Sync(TakeMarked(p->H) || marked);
    if (marked) redraw();
    ShowNote();
}

// Shows the reason why the focused control's entry is not acceptable, or hides the note when there
// is none. It follows the focus, so at most one note is up.
void DialogView::ShowNote() {
    std::string text;
    int nx = 0, ny = 0;
    Peer* p = PeerOf(GetFocus());
    if (!p || !p->Problem(text, nx, ny)) text.clear();
    if (text.empty()) {
        if (Note_.visible()) {
            Note_.hide();
            redraw();
        }
        NoteText_.clear();
        return;
    }
    std::string shown = "Enter " + text + ".";
    // fl_width measures in the current font, so the note's own font must be selected first.
    fl_font(Note_.labelfont(), Note_.labelsize());
    int nw = static_cast<int>(fl_width(shown.c_str())) + Px(10), nh = Px(18);
    nx = std::clamp(nx, 0, std::max(0, w() - nw));
    // Without room below, the note goes above the control. At scale 1, with ny 190 in a window 200
    // high, 190 + 18 passes the end and ny becomes 190 - 18 - 22 = 150.
    if (ny + nh > h()) ny = std::max(0, ny - nh - Px(22));
    if (shown == NoteText_ && Note_.visible() && Note_.x() == nx && Note_.y() == ny) {
        // A control redrawn under the note would cover it.
        Note_.redraw();
        return;
    }
    NoteText_ = shown;
    Note_.copy_label(shown.c_str());
    Note_.resize(nx, ny, nw, nh);
    Note_.show();
    redraw();
}

Peer* DialogView::PeerOf(HWND h) {
    for (auto& p : Peers_)
        if (p->H == h) return p.get();
    return nullptr;
}

// A focus outside this view's peers has nobody to object, so it counts as let go. After a refusal
// the peers are synced at once, which brings up the note with the reason.
bool DialogView::LetGoFocus() {
    Peer* p = PeerOf(GetFocus());
    if (!p || p->LetGo()) return true;
    SyncPeers();
    return false;
}

// False means just one thing: the focused control refused. A window that is gone or already
// focused needs no move and gives true.
bool DialogView::FocusControl(HWND h) {
    if (!IsWindow(h) || GetFocus() == h) return true;
    if (!LetGoFocus()) return false;
    SetFocus(h);
    return true;
}

// Leaves a focus the dialog has already placed on one of its controls; otherwise the first tab
// stop gets it.
void DialogView::FocusFirst() {
    HWND f = GetFocus();
    for (HWND h : Tree())
        if (h == f) return;
    MoveFocus(1);
}

void DialogView::MoveFocus(int step) {
    std::vector<HWND> stops;
    for (HWND h : Tree())
        if ((StyleOf(h) & WS_TABSTOP) && IsWindowVisible(h) && IsWindowEnabled(h))
            stops.push_back(h);
    if (stops.empty()) return;
    if (!LetGoFocus()) return;
    auto it = std::find(stops.begin(), stops.end(), GetFocus());
    long n = static_cast<long>(stops.size());
    // With no stop focused, the index is chosen so that one step forward lands on the first stop
    // and one step back on the last.
    long i = it == stops.end() ? (step > 0 ? -1 : 0) : it - stops.begin();
    // The remainder of a negative number is negative in C++, so n is added and the remainder taken
    // again: with three stops, going back from 0 gives -1, then 2, the last stop.
    SetFocus(stops[static_cast<size_t>(((i + step) % n + n) % n)]);
}

void DialogView::PressDefault() {
    for (HWND h : Tree()) {
        std::string cls = ClassOf(h);
        if (IsButtonClass(cls) && IsDefault(h) && IsWindowVisible(h) && IsWindowEnabled(h)) {
            zrwin::Click(h);
            return;
        }
    }
    if (HWND ok = GetDlgItem(Dialog_, IDOK)) zrwin::Click(ok);
}

// Cancel is clicked only when a person could click it too; otherwise the dialog gets the same
// WM_CLOSE as from the window's close box.
void DialogView::PressCancel() {
    HWND cancel = GetDlgItem(Dialog_, IDCANCEL);
    if (cancel && IsWindowVisible(cancel) && IsWindowEnabled(cancel))
        zrwin::Click(cancel);
    else
        SendMessage(Dialog_, WM_CLOSE, 0, 0);
}

// Alt and a button's underlined letter press the button.
bool DialogView::PressMnemonic(int key) {
    // std::isalnum is defined only up to 0xFF, while FLTK's special keys have codes above that, so
    // they are sorted out first.
    if (key > 0xFF || !std::isalnum(key)) return false;
    for (auto& p : Peers_) {
        auto* b = dynamic_cast<ButtonPeer*>(p.get());
        if (b && IsWindow(b->H) && IsWindowVisible(b->H) && IsWindowEnabled(b->H) &&
            b->Mnemonic() == std::tolower(key)) {
            b->Press();
            return true;
        }
    }
    return false;
}

// Decides who gets a key, in a fixed order: Alt mnemonics, Tab for a peer that wants it, the
// focused peer, then the dialog's own Tab, Enter and Escape. Returning 0 tells FLTK that the key
// was not used.
int DialogView::Route(int event) {
    switch (event) {
        case FL_FOCUS:
        case FL_UNFOCUS:
            // The view takes FLTK's keyboard focus for itself, so keys arrive here; which control
            // they are meant for is decided by GetFocus.
            return 1;
        case FL_KEYBOARD:
        case FL_SHORTCUT: {
            if (!IsWindow(Dialog_)) return 1;
            int key = Fl::event_key();
            bool shift = Fl::event_state(FL_SHIFT) != 0;
            bool ctrl = Fl::event_state(FL_CTRL) != 0;
            bool alt = Fl::event_state(FL_ALT) != 0;
            // Alt with Up or Down is not a mnemonic and goes on to the focused peer.
            if (alt && !ctrl && key != FL_Down && key != FL_Up) return PressMnemonic(key) ? 1 : 0;
            HWND focus = GetFocus();
            Peer* p = PeerOf(focus);
            if (key == FL_Tab && !ctrl && p && p->TakesTab()) {
                // The grid moves along its cells and lets the focus go at its ends.
                if (SendKey(focus, VK_TAB) == 0) MoveFocus(shift ? -1 : 1);
                return 1;
            }
            if (p && key != FL_Tab && p->Key(key, Fl::event_text(), shift, ctrl)) return 1;
            if (key == FL_Tab) {
                MoveFocus(shift ? -1 : 1);
            } else if (key == FL_Enter || key == FL_KP_Enter) {
                PressDefault();
            } else if (key == FL_Escape) {
                PressCancel();
            } else {
                return 0;
            }
            return 1;
        }
        default:
            return Fl_Double_Window::handle(event);
    }
}

int DialogView::handle(int event) {
    int handled = Route(event);
    // Events queued behind this one must find the widgets as the model now
    // is (a page just shown, a control just moved), before the next loop turn.
    switch (event) {
        case FL_PUSH:
        case FL_RELEASE:
        case FL_KEYBOARD:
        case FL_SHORTCUT:
            // The event may have ended the dialog, so its handle is checked again. Peers are
            // refreshed but not rebuilt here; a changed tree waits for Sync in the modal loop.
            if (IsWindow(Dialog_)) SyncPeers();
            break;
        default:
            break;
    }
    return handled;
}

namespace {

bool ToolkitOpen = false;
int OpenViews = 0;

// A stack of the views now running, innermost last; a newly opened dialog takes the last one as
// its owner.
std::vector<DialogView*>& OpenDialogs() {
    static auto* views = new std::vector<DialogView*>;
    return *views;
}

// ZR_SCALE when it is a number from 0.5 to 4; else the screen's resolution
// against 96 dpi in quarter steps, never below 1.
double ChooseScale() {
    // The whole string must be a number in range: "1.5x" stops before its end and is ignored, as
    // are an empty value and NaN. errno is cleared first because strtod sets it only on failure.
    if (const char* asked = std::getenv("ZR_SCALE"); asked && *asked) {
        char* end = nullptr;
        errno = 0;
        double v = std::strtod(asked, &end);
        if (errno == 0 && end && *end == 0 && v >= 0.5 && v <= 4) return v;
    }
    double dpi = ScreenDpi();
    if (!(dpi > 0)) return 1;
    // For 120 dpi, 120 / 96 * 4 is 5, giving 1.25; 110 dpi rounds 4.58 to 5 and gives the same; 72
    // dpi would give 0.75 and is raised to 1.
    return std::max(1.0, std::round(dpi / 96 * 4) / 4);
}

// The program's name, which the window class carries so that a desktop
// groups this program's windows by it.
const char* ProgramName() {
    // Static, so the pointer returned below stays valid for the rest of the run.
    static std::string name = [] {
        std::string n = program_invocation_short_name ? program_invocation_short_name : "";
        return n.empty() ? std::string("zr") : n;
    }();
    return name.c_str();
}

void OpenToolkit() {
    if (ToolkitOpen) return;
    ToolkitOpen = true;
    // The order matters: Px needs the scale, and widgets take FL_NORMAL_SIZE as their label size
    // when constructed. At scale 1.25 the normal size becomes 15.
    ScaleFactor = ChooseScale();
    FL_NORMAL_SIZE = Px(12);
    Fl_Window::default_xclass(ProgramName());
    // FLTK's own focus frame is switched off because the peers draw one for the control that has
    // the model's focus.
    Fl::visible_focus(0);
    Fl::scheme("gtk+");
    fl_open_display();
}

// The modal run for a person: the toolkit's loop until the dialog ends.
void PresentModal(TDialog& dialog) {
    HWND h = dialog.GetHandle();
    if (!h) return;
    OpenToolkit();
    ++OpenViews;
    DialogView* owner = OpenDialogs().empty() ? nullptr : OpenDialogs().back();
    auto view = std::make_unique<DialogView>(h, owner);
    OpenDialogs().push_back(view.get());
    view->set_modal();
    view->show();
    view->FocusFirst();
    view->Sync();
    Fl::focus(view.get());
    while (IsWindow(h)) {
        if (!view->shown()) {
            SendMessage(h, WM_CLOSE, 0, 0);
            break;
        }
        // The timeout bounds how long a change made without any toolkit event can go unnoticed:
        // about half a second.
        Fl::wait(0.5);
        view->Sync();
    }
    OpenDialogs().pop_back();
    view->hide();
    view.reset();
    Fl::flush();
    // Marks of windows that are gone would only pile up; a dialog below this
    // one still needs its own.
    if (--OpenViews == 0) Marked().clear();
}

// Shows the dialog without running it, for at most 500 waits of 10 ms, some five seconds. The view
// has no owner and is not put on the stack of open dialogs.
bool DrawOnce(HWND dialog) {
    if (!IsWindow(dialog)) return false;
    OpenToolkit();
    DialogView view(dialog, nullptr);
    view.show();
    // Drawn once the server has mapped the window and the damage is repaired.
    for (int i = 0; i < 500; ++i) {
        Fl::wait(0.01);
        if (view.shown() && view.visible() && !view.damage()) break;
    }
    view.hide();
    Fl::flush();
    return true;
}

}  // namespace

}  // namespace zrpresent_detail

namespace zrpresent {

// Being installed implies that a display was found, since InstallIfDisplay checks for one before
// it registers the presenter.
bool DrawOnce(HWND dialog) {
    if (!IsInstalled()) return false;
    return zrpresent_detail::DrawOnce(dialog);
}

bool DisplayAvailable(std::string* why) { return zrpresent_detail::CanOpenDisplay(why); }

// Any non-empty ZR_HEADLESS, even "0", keeps the presenter out. force overrides that variable but
// not the display check. why may be null.
bool InstallIfDisplay(bool force, std::string* why) {
    const char* headless = std::getenv("ZR_HEADLESS");
    if (!force && headless && *headless) {
        if (why) *why = "ZR_HEADLESS is set";
        return false;
    }
    if (!DisplayAvailable(why)) return false;
    owl::SetModalPresenter(&zrpresent_detail::PresentModal);
    zrwin::SetRepaintListener(&zrpresent_detail::OnRepaint);
    return true;
}

void Uninstall() {
    // Clears the hooks only while this presenter is the registered one, so another that has taken
    // its place keeps running.
    if (owl::GetModalPresenter() == &zrpresent_detail::PresentModal) {
        owl::SetModalPresenter(nullptr);
        zrwin::SetRepaintListener(nullptr);
    }
}

bool IsInstalled() { return owl::GetModalPresenter() == &zrpresent_detail::PresentModal; }

}  // namespace zrpresent

bool zrpresent_install_if_display(bool force, std::string* why) {
    return zrpresent::InstallIfDisplay(force, why);
}
