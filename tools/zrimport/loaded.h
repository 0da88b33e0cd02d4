#pragma once
// Libraries the tool loads when a run first needs them rather than links:
// PROJ for a coordinate system, the on-screen presenter for a person. Linked,
// they and the libraries they bring would cost every run at start-up.
#include <string>

namespace zrimport {

struct LoadedLibrary {
    void* Handle = nullptr;  // for dlsym; never closed
    std::string Error;       // why it could not be loaded; empty when it was
};

// Loads `soname` as the program's own libraries are found: its run path,
// LD_LIBRARY_PATH, the system's folders. `what` names the library in the
// error ("PROJ (libproj.so.25) cannot be loaded: …").
LoadedLibrary LoadLibrary(const char* soname, const std::string& what);

}  // namespace zrimport
