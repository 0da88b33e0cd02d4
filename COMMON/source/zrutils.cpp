// Library entry of zrutils: the class library's default module object for
// this library, created when the library is loaded.
#include <owl/module.h>

namespace {
TModule* UtilsModule = nullptr;

__attribute__((constructor)) void ZrUtilsAttach() { UtilsModule = new TModule("zrutils"); }
__attribute__((destructor)) void ZrUtilsDetach() {
    delete UtilsModule;
    UtilsModule = nullptr;
}
}  // namespace
