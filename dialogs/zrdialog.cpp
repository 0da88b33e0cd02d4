// Library entry of zrdialog: the class library's default module object for
// this library, created when the library is loaded.
#include <owl/module.h>

namespace {
TModule* DialogModule = nullptr;

__attribute__((constructor)) void ZrDialogAttach() { DialogModule = new TModule("zrdialog"); }
__attribute__((destructor)) void ZrDialogDetach() {
    delete DialogModule;
    DialogModule = nullptr;
}
}  // namespace
