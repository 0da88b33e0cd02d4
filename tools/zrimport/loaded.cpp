#include "loaded.h"

#include <dlfcn.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace zrimport {

namespace {

// The folders the loader searches for the program's own libraries, its run
// path included. A dlopen that reaches the loader through another library's
// dlopen (AddressSanitizer's) searches that library's folders instead.
std::vector<std::string> ProgramLibraryFolders() {
    std::vector<std::string> folders;
    void* program = dlopen(nullptr, RTLD_NOW);
    Dl_serinfo size{};
    if (!program || dlinfo(program, RTLD_DI_SERINFOSIZE, &size) != 0) return folders;
    std::unique_ptr<Dl_serinfo, decltype(&std::free)> info(
        static_cast<Dl_serinfo*>(std::malloc(size.dls_size)), &std::free);
    if (!info) return folders;
    *info = size;
    if (dlinfo(program, RTLD_DI_SERINFOSIZE, info.get()) != 0 ||
        dlinfo(program, RTLD_DI_SERINFO, info.get()) != 0)
        return folders;
    for (unsigned i = 0; i < info->dls_cnt; ++i)
        folders.emplace_back(info->dls_serpath[i].dls_name);
    return folders;
}

}  // namespace

LoadedLibrary LoadLibrary(const char* soname, const std::string& what) {
    LoadedLibrary loaded;
    loaded.Handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (loaded.Handle) return loaded;
    const char* error = dlerror();
    const std::string first = error ? error : "";
    for (const std::string& folder : ProgramLibraryFolders())
        if ((loaded.Handle = dlopen((folder + "/" + soname).c_str(), RTLD_NOW | RTLD_LOCAL)))
            return loaded;
    loaded.Error =
        what + " (" + soname + ") cannot be loaded" + (first.empty() ? "" : ": " + first);
    return loaded;
}

}  // namespace zrimport
