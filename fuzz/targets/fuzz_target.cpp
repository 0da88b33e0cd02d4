// One libFuzzer target per harness; ZR_FUZZ_HARNESS names the harness.
#include <cstdio>
#include <cstdlib>

#include "harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string fault = zrfuzz::ZR_FUZZ_HARNESS(data, size);
    if (!fault.empty()) {
        std::fprintf(stderr, "fuzz fault: %s\n", fault.c_str());
        std::abort();
    }
    return 0;
}
