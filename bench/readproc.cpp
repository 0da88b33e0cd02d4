// Reads one shapefile with ReadShapes, keeping every shape, and prints the
// number of shapes and the process's peak resident memory in KiB.
//
//   zrbench_read <file.shp>
#include <sys/resource.h>

#include <cstdio>

#include "shpread.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zrbench_read <file.shp>\n");
        return 2;
    }
    zrArcViewShapeReader reader;
    reader.ReadShapes(argv[1]);
    if (reader.GetNumShapes() == 0) {
        std::fprintf(stderr, "zrbench_read: no shapes in %s\n", argv[1]);
        return 1;
    }
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf("shapes %ld maxrss_kib %ld\n", reader.GetNumShapes(), usage.ru_maxrss);
    return 0;
}
