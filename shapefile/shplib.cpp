// Library entry of zravshp: the module object "ShpReadDLL", through which the
// library's dialog template and strings are found, lives from load to unload.
#include "fielddesc.h"
#include "shpread.h"

TModule* ShpReadModule = nullptr;

namespace {

__attribute__((constructor)) void ShpReadAttach() {
    ShpReadModule = new TModule("ShpReadDLL", true, "");
    if (ShpReadModule->Status != 0) {
        ShpReadModule->Error(ShpReadModule->Status);
        delete ShpReadModule;
        ShpReadModule = nullptr;
        return;
    }
    RegisterFieldDescResources(*ShpReadModule);
}

__attribute__((destructor)) void ShpReadDetach() {
    delete ShpReadModule;
    ShpReadModule = nullptr;
}

}  // namespace
