/*
 * Acts on a dialog's controls by id and queues scripts for modal dialogs. The queue is shared
 * state outside UserInterface, so both its constructor and destructor clear it, keeping scripts
 * from leaking between instances. Actions on controls that aren't found do nothing.
 */
#include <usersim/user.h>

namespace usersim {

namespace {

HWND FindControl(HWND parent, int id) {
    if (!parent) return nullptr;
    // GetDlgItem looks only at direct children, so the loop below searches nested windows depth
    // first.
    if (HWND h = GetDlgItem(parent, id)) return h;
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (HWND h = FindControl(c, id)) return h;
    return nullptr;
}

}  // namespace

HWND UserScript::Control(int id) const { return FindControl(Dialog_.GetHandle(), id); }

bool UserScript::IsOpen() const { return Dialog_.GetHandle() != nullptr; }

void UserScript::Press(int id) const {
    if (HWND h = Control(id)) zrwin::Click(h);
}

void UserScript::Close() const {
    if (HWND h = Dialog_.GetHandle()) SendMessage(h, WM_CLOSE, 0, 0);
}

void UserScript::Type(int id, const char* text) const {
    if (HWND h = Control(id)) {
        SetFocus(h);
        zrwin::TypeText(h, text);
    }
}

void UserScript::HoldKey(int virtKey, bool down) const { zrwin::SetKeyDown(virtKey, down); }

UserInterface::UserInterface() { owl::ClearModalScripts(); }

UserInterface::~UserInterface() {
    owl::ClearModalScripts();
    zrwin::ReleaseAllKeys();
}

void UserInterface::OnNextModal(std::function<void(UserScript&)> script) {
    owl::QueueModalScript([script = std::move(script)](TDialog& dialog) {
        // This object lives only for the call, so a script must not keep the reference.
        UserScript user(dialog);
        script(user);
    });
}

}  // namespace usersim
