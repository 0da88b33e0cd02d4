// One whole process reading one shapefile, for timing beside the others, and
// printing the number of records and the process's peak resident memory in
// KiB. Every way sums the x of every point, so none can skip the points.
//
//   zrbench_read ours|shapelib|fresh <file.shp>
//   zrbench_read retain|retain_global|space <file.shp>
//   zrbench_read threads
//
// ours:     CreateArcViewShapeReader, ReadShapes (every shape kept), the sum,
//           DeleteShapeReader
// shapelib: shapelib's fast-mode SHPReadObject loop, SHPDestroyObject, SHPClose
// fresh:    the whole file into a fresh new[] buffer, walked record by record
//
// The memory rows print what they measure instead of the sum:
// retain:   reads the file, keeps 1 shape in 1000 (taken out of the reader's
//           table), deletes the reader with the rest; prints the bytes the
//           kept shapes take and how much the resident memory grew
// retain_global: the same with the shapes' blocks from the global heap and
//           malloc_trim afterwards, for comparison
// space:    reads the file; prints how much the mapped and the resident
//           memory grew
// threads:  200 threads, 20 at a time, each making and keeping 3 shapes of 4
//           points; prints how much the resident memory grew
#include <malloc.h>
#include <shapefil.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "benchsupport.h"
#include "shpread.h"

namespace {

long SumOurs(const char* file, double& sum) {
    std::string name = file;
    zrArcViewShapeReader* reader = CreateArcViewShapeReader(name.data());
    if (!reader) return 0;
    reader->ReadShapes(nullptr);
    const long n = reader->GetNumShapes();
    for (long i = 0; i < n; ++i) {
        auto* arc = static_cast<zrArcViewArcShape*>(reader->GetShapes2()[i]);
        for (long j = 0; j < arc->NumParts; ++j) {
            const zrArcViewPart& part = arc->ShapePart[j];
            for (long k = 0; k < part.NumPoints; ++k) sum += part.Points[k].x;
        }
    }
    DeleteShapeReader(reader);
    return n;
}

long SumShapelib(const char* file, double& sum) {
    SHPHandle h = SHPOpen(file, "rb");
    if (!h) return 0;
    SHPSetFastModeReadObject(h, TRUE);
    int records = 0, type = 0;
    SHPGetInfo(h, &records, &type, nullptr, nullptr);
    for (int i = 0; i < records; ++i) {
        SHPObject* obj = SHPReadObject(h, i);
        if (!obj) continue;
        for (int k = 0; k < obj->nVertices; ++k) sum += obj->padfX[k];
        SHPDestroyObject(obj);
    }
    SHPClose(h);
    return records;
}

long SumFresh(const char* file, double& sum) {
    const std::int64_t size = zrbench::FileSize(file);
    if (size < 100) return 0;
    int fd = ::open(file, O_RDONLY);
    if (fd < 0) return 0;
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[size]);
    const std::int64_t have = zrbench::ReadWhole(fd, buffer.get(), size);
    ::close(fd);
    long records = 0;
    for (std::int64_t at = 100; at + 8 <= have;) {
        const std::int64_t end = at + 8 + 2 * std::int64_t(zrbench::BE32(buffer.get() + at + 4));
        if (end > have) break;
        if (end - at >= 8 + 44) {
            std::int32_t parts, points;
            std::memcpy(&parts, buffer.get() + at + 8 + 36, 4);
            std::memcpy(&points, buffer.get() + at + 8 + 40, 4);
            const unsigned char* p = buffer.get() + at + 8 + 44 + 4 * std::int64_t(parts);
            for (std::int32_t k = 0; k < points && p + 16 * (k + 1) <= buffer.get() + end; ++k) {
                double x;
                std::memcpy(&x, p + 16 * k, 8);
                sum += x;
            }
        }
        ++records;
        at = end;
    }
    return records;
}

// A field of /proc/self/status in KiB ("VmRSS:", "VmSize:").
long StatusKiB(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::strlen(key)));
    return -1;
}

long BytesOf(const zrArcViewShape* shape) {
    const auto* arc = static_cast<const zrArcViewArcShape*>(shape);
    long bytes = static_cast<long>(sizeof(zrArcViewPolygonShape)) +
                 arc->NumParts * static_cast<long>(sizeof(zrArcViewPart));
    for (long j = 0; j < arc->NumParts; ++j)
        bytes += arc->ShapePart[j].NumPoints * static_cast<long>(sizeof(zrArcViewPoint));
    return bytes;
}

int Retain(const char* file, bool globalHeap) {
    if (globalHeap) zrShapeBlocksFromGlobalHeap(true);
    const long before = StatusKiB("VmRSS:");
    std::string name = file;
    zrArcViewShapeReader* reader = CreateArcViewShapeReader(name.data());
    if (!reader) return 1;
    reader->ReadShapes(nullptr);
    std::vector<zrArcViewShape*> kept;
    long keptBytes = 0;
    zrArcViewShape** shapes = reader->GetShapes2();
    for (long i = 0; i < reader->GetNumShapes(); i += 1000) {
        kept.push_back(shapes[i]);
        keptBytes += BytesOf(shapes[i]);
        shapes[i] = nullptr;
    }
    DeleteShapeReader(reader);
    if (globalHeap) malloc_trim(0);
    const long after = StatusKiB("VmRSS:");
    if (std::getenv("ZR_BENCH_SMAPS")) {
        std::printf("first kept %p last kept %p\n", static_cast<void*>(kept.front()), static_cast<void*>(kept.back()));
        std::ifstream smaps("/proc/self/smaps");
        std::string line, range;
        while (std::getline(smaps, line)) {
            if (line.find('-') != std::string::npos && line.find(':') > 20) range = line;
            if (line.rfind("Rss:", 0) == 0 && std::stol(line.substr(4)) > 256)
                std::printf("%s | %s\n", range.c_str(), line.c_str());
        }
    }
    std::printf("kept %zu kept_bytes %ld rss_growth_kib %ld\n", kept.size(), keptBytes,
                after - before);
    for (zrArcViewShape* shape : kept) delete shape;
    return kept.empty() ? 1 : 0;
}

int Space(const char* file) {
    const long rss = StatusKiB("VmRSS:"), size = StatusKiB("VmSize:");
    std::string name = file;
    zrArcViewShapeReader* reader = CreateArcViewShapeReader(name.data());
    if (!reader) return 1;
    reader->ReadShapes(nullptr);
    const long rssGrowth = StatusKiB("VmRSS:") - rss, sizeGrowth = StatusKiB("VmSize:") - size;
    std::printf("records %ld mapped_growth_kib %ld rss_growth_kib %ld\n", reader->GetNumShapes(),
                sizeGrowth, rssGrowth);
    DeleteShapeReader(reader);
    return 0;
}

int Threads() {
    constexpr int kThreads = 200, kAtOnce = 20, kKept = 3;
    std::vector<zrArcViewShape*> kept(kThreads * kKept);
    // One thread first, so that the C library's own thread set-up is not counted.
    std::thread([] {}).join();
    const long before = StatusKiB("VmRSS:");
    for (int batch = 0; batch < kThreads; batch += kAtOnce) {
        std::vector<std::thread> running;
        for (int t = batch; t < batch + kAtOnce; ++t) {
            running.emplace_back([t, &kept] {
                for (int i = 0; i < kKept; ++i) {
                    auto* arc = new zrArcViewArcShape(1);
                    arc->ShapeType = 3;
                    arc->ShapePart[0].NumPoints = 4;
                    arc->ShapePart[0].Points = new zrArcViewPoint[4];
                    for (int k = 0; k < 4; ++k) arc->ShapePart[0].Points[k] = {double(t), double(k)};
                    arc->NumPoints = 4;
                    kept[t * kKept + i] = arc;
                }
            });
        }
        for (std::thread& th : running) th.join();
    }
    const long after = StatusKiB("VmRSS:");
    std::printf("threads %d rss_growth_kib %ld\n", kThreads, after - before);
    for (zrArcViewShape* shape : kept) delete shape;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "threads") == 0) return Threads();
    if (argc == 3 && std::strcmp(argv[1], "retain") == 0) return Retain(argv[2], false);
    if (argc == 3 && std::strcmp(argv[1], "retain_global") == 0) return Retain(argv[2], true);
    if (argc == 3 && std::strcmp(argv[1], "space") == 0) return Space(argv[2]);
    if (argc != 3) {
        std::fprintf(stderr, "usage: zrbench_read ours|shapelib|fresh|retain|retain_global|space "
                             "<file.shp> | threads\n");
        return 2;
    }
    double sum = 0;
    long records = 0;
    if (std::strcmp(argv[1], "ours") == 0)
        records = SumOurs(argv[2], sum);
    else if (std::strcmp(argv[1], "shapelib") == 0)
        records = SumShapelib(argv[2], sum);
    else if (std::strcmp(argv[1], "fresh") == 0)
        records = SumFresh(argv[2], sum);
    else {
        std::fprintf(stderr, "zrbench_read: unknown reader %s\n", argv[1]);
        return 2;
    }
    if (records == 0) {
        std::fprintf(stderr, "zrbench_read: no records read from %s\n", argv[2]);
        return 1;
    }
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    std::printf("records %ld sum %.3f maxrss_kib %ld\n", records, sum, usage.ru_maxrss);
    return 0;
}
