// zrimport: the command-line face of the shapefile library.
//
//   zrimport info <file.shp>   header and counts of a shapefile's main file
//
// Results go to stdout; problems go to stderr with a non-zero exit status
// (1 for a file that cannot be used, 2 for a wrong command line).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "shpread.h"

namespace {

constexpr const char* kUsage =
    "usage: zrimport <command> [arguments]\n"
    "\n"
    "commands:\n"
    "  info <file.shp>   print the header and the shape, part and point counts\n"
    "\n"
    "options:\n"
    "  --help            show this help\n"
    "  --version         show the version\n";

const char* TypeName(long type) {
    switch (type) {
        case 0:
            return "null";
        case 1:
            return "point";
        case 3:
            return "arc";
        case 5:
            return "polygon";
        case 8:
            return "multipoint";
        default:
            return "not read by this tool";
    }
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "zrimport: %s\n", message.c_str());
    return 1;
}

int Info(const std::string& path) {
    {
        std::ifstream probe(path, std::ios::binary);
        if (!probe) return Fail("cannot open '" + path + "': " + std::strerror(errno));
    }
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return Fail("'" + path + "' is a folder");
    auto size = std::filesystem::file_size(path, ec);
    if (ec) return Fail("cannot read '" + path + "': " + ec.message());

    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    zrArcViewShapeReader* reader = CreateArcViewShapeReader(name.data());
    if (!reader) return Fail("out of memory");
    reader->ReadShapes(nullptr);

    int status = 0;
    if (reader->GetFileCode() != 9994) {
        status = Fail("'" + path + "' is not a shapefile (file code " +
                      std::to_string(reader->GetFileCode()) + ", expected 9994)");
    } else if (size < 100) {
        status =
            Fail("'" + path + "' is not a shapefile (header cut short: " + std::to_string(size) +
                 " of 100 bytes)");
    } else {
        long parts = 0, points = 0, nulls = 0;
        unsigned long long recordBytes = 0;
        for (long i = 0; i < reader->GetNumShapes(); ++i) {
            zrArcViewShape* shape = reader->GetShape2(static_cast<int>(i));
            if (!shape) continue;
            recordBytes += 8 + 2 * static_cast<unsigned long long>(shape->ContentLength);
            if (shape->ShapeType == 0) ++nulls;
            if (auto* arc = dynamic_cast<zrArcViewArcShape*>(shape)) {
                parts += arc->NumParts;
                points += arc->NumPoints;
            }
        }
        const zrDoubleRect& box = reader->GetBoundingBox();
        long type = reader->GetShapeType();
        std::printf("file: %s\n", path.c_str());
        std::printf("file code: %ld\n", reader->GetFileCode());
        std::printf("file length: %ld words (%lld bytes)\n", reader->GetFileLength(),
                    2LL * reader->GetFileLength());
        std::printf("version: %ld\n", reader->GetFileVersion());
        std::printf("shape type: %ld (%s)\n", type, TypeName(type));
        std::printf("bounding box: x %.10g to %.10g, y %.10g to %.10g\n", box.left, box.right,
                    box.bottom, box.top);
        std::printf("shapes: %ld\n", reader->GetNumShapes());
        std::printf("null shapes: %ld\n", nulls);
        std::printf("parts: %ld\n", parts);
        std::printf("points: %ld\n", points);

        if (type != 3 && type != 5) {
            std::fprintf(stderr, "zrimport: note: records of shape type %ld are not read\n", type);
        } else if (100 + recordBytes != size) {
            std::fprintf(stderr,
                         "zrimport: warning: '%s' is damaged: %ld records read, %llu of its %llu "
                         "bytes used\n",
                         path.c_str(), reader->GetNumShapes(), 100 + recordBytes,
                         static_cast<unsigned long long>(size));
        }
    }
    DeleteShapeReader(reader);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string& command = args[0];
    if (command == "--help" || command == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == "--version") {
        std::printf("zrimport %s\n", ZRIMPORT_VERSION);
        return 0;
    }
    if (command == "info") {
        if (args.size() != 2) {
            std::fprintf(stderr, "zrimport: info takes one file name\n%s", kUsage);
            return 2;
        }
        return Info(args[1]);
    }
    std::fprintf(stderr, "zrimport: unknown command '%s'\n%s", command.c_str(), kUsage);
    return 2;
}
