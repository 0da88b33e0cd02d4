#pragma once
// Shared pieces of the benchmark programs: where the data lives, the plain
// reads that bound what a reader can reach, and a heap returned to the system
// between iterations so that each one pays for fresh pages as a new process
// would.
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

namespace zrbench {

// The folder run.sh generated the data into (ZR_BENCH_DATA, else ".").
inline std::string DataDir() {
    const char* dir = std::getenv("ZR_BENCH_DATA");
    return dir && *dir ? dir : ".";
}

inline std::string DataFile(const std::string& name) { return DataDir() + "/" + name; }

// A scratch folder for written files (ZR_BENCH_OUT, else the data folder).
inline std::string OutFile(const std::string& name) {
    const char* dir = std::getenv("ZR_BENCH_OUT");
    return (dir && *dir ? std::string(dir) : DataDir()) + "/" + name;
}

inline std::int64_t FileSize(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 ? static_cast<std::int64_t>(st.st_size) : -1;
}

// Gives freed heap pages back to the system, so the next iteration faults
// its memory in afresh instead of reusing pages the last one warmed.
inline void ReturnFreeMemory() { ::malloc_trim(0); }

// Large blocks always come as fresh pages from the system, as they do in a
// process that reads one file, instead of from a heap that an earlier
// iteration's block of the same size left warm.
inline void UseFreshLargeBlocks() { ::mallopt(M_MMAP_THRESHOLD, 256 * 1024); }

inline std::uint32_t BE32(const unsigned char* p) {
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 |
           std::uint32_t(p[3]);
}

// Follows the record headers of a shapefile's main file through bytes that
// arrive in pieces: counts the records and sums their content lengths, which
// every reader must at least do.
class RecordWalker {
  public:
    void Feed(const unsigned char* data, std::int64_t n) {
        std::int64_t end = base_ + n;
        while (next_ < end) {
            std::int64_t at = next_ - base_;
            // A record header may straddle two pieces.
            while (have_ < 8 && at < n) head_[have_++] = data[at++];
            if (have_ < 8) break;
            std::uint32_t words = BE32(head_ + 4);
            next_ += 8 + 2 * static_cast<std::int64_t>(words);
            words_ += words;
            ++records_;
            have_ = 0;
        }
        base_ = end;
    }
    std::int64_t Records() const { return records_; }
    std::int64_t Words() const { return words_; }

  private:
    std::int64_t base_ = 0;
    std::int64_t next_ = 100;
    unsigned char head_[8];
    int have_ = 0;
    std::int64_t records_ = 0;
    std::int64_t words_ = 0;
};

// The system copies a file's bytes several times faster into a cache-line
// aligned buffer than into one at malloc's usual 16-byte offset.
struct AlignedDelete {
    void operator()(unsigned char* p) const { ::operator delete[](p, std::align_val_t(64)); }
};
using AlignedBuffer = std::unique_ptr<unsigned char[], AlignedDelete>;
inline AlignedBuffer NewAligned(std::int64_t size) {
    return AlignedBuffer(static_cast<unsigned char*>(
        ::operator new[](static_cast<size_t>(size), std::align_val_t(64))));
}

// The file in 1 MiB pieces through one reused, aligned buffer; the number of
// records.
inline std::int64_t ChunkedRead(const std::string& path) {
    constexpr std::int64_t kChunk = 1 << 20;
    static AlignedBuffer buffer = NewAligned(kChunk);
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return -1;
    RecordWalker walker;
    for (;;) {
        ssize_t got = ::read(fd, buffer.get(), kChunk);
        if (got <= 0) break;
        walker.Feed(buffer.get(), got);
    }
    ::close(fd);
    return walker.Records();
}

inline std::int64_t ReadWhole(int fd, unsigned char* buffer, std::int64_t size) {
    std::int64_t have = 0;
    while (have < size) {
        ssize_t got = ::read(fd, buffer + have, size - have);
        if (got <= 0) break;
        have += got;
    }
    return have;
}

// The whole file into one freshly allocated buffer, released afterwards:
// new[] as a reader would allocate it, or aligned.
inline std::int64_t FreshBufferRead(const std::string& path, bool aligned) {
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return -1;
    }
    std::int64_t size = st.st_size;
    RecordWalker walker;
    if (aligned) {
        AlignedBuffer buffer = NewAligned(size);
        walker.Feed(buffer.get(), ReadWhole(fd, buffer.get(), size));
    } else {
        std::unique_ptr<unsigned char[]> buffer(new unsigned char[size]);
        walker.Feed(buffer.get(), ReadWhole(fd, buffer.get(), size));
    }
    ::close(fd);
    return walker.Records();
}

}  // namespace zrbench
