#pragma once
// A dBASE table checked at load, so that every later access to a record or a field stays inside
// what was checked. The records stay in the file: a cursor holds one block of whole records at a
// time, read when it moves past the block, so its memory stays near a block whatever the table's
// size.
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <bde/idapi.h>

namespace zrbde::detail {

// A file descriptor closed when it goes.
class FileHandle {
  public:
    FileHandle() = default;
    explicit FileHandle(int fd) : Fd_(fd) {}
    FileHandle(FileHandle&& other) noexcept : Fd_(other.Fd_) { other.Fd_ = -1; }
    FileHandle& operator=(FileHandle&& other) noexcept;
    ~FileHandle();
    int get() const { return Fd_; }

  private:
    int Fd_ = -1;
};

// The records of a table, read from its file one block of whole records at a time. The file is
// read rather than mapped: a mapping of a file that another program cuts short meanwhile would
// kill the process (SIGBUS). A file whose size or modification time is no longer what it was
// at opening has changed: no further block is read from it.
class RecordFile {
  public:
    // About this many bytes of whole records per block (at least one record).
    static constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

    // Takes over the opened file; its records start at `first` and are `length` bytes each, of
    // which at most `limit` are read.
    void Open(FileHandle file, const struct stat& st, std::uintmax_t first, std::size_t length,
              std::size_t limit);
    // Record r (below the limit), or null with `why` set when the file no longer holds it as it
    // was at opening.
    const unsigned char* Record(std::size_t r, const char*& why) {
        if (r - First_ < Held_) return Block_.get() + (r - First_) * Length_;
        return Refill(r, why);
    }
    // The block read last: records Held() records from First().
    std::size_t First() const { return First_; }
    std::size_t Held() const { return Held_; }
    const unsigned char* Block() const { return Block_.get(); }

  private:
    // Blocks are page-aligned: copies from the page cache into a buffer a few bytes off a page
    // boundary are several times slower on some processors.
    static constexpr std::align_val_t kAlignment{4096};
    struct BlockDelete {
        void operator()(unsigned char* p) const { ::operator delete[](p, kAlignment); }
    };

    const unsigned char* Refill(std::size_t r, const char*& why);

    FileHandle File_;
    off_t Size_ = 0;
    struct timespec Modified_ {};
    std::uintmax_t FirstAt_ = 0;  // file offset of record 0
    std::size_t Length_ = 0;
    std::size_t Limit_ = 0;
    std::size_t Capacity_ = 0;  // records a block holds
    std::unique_ptr<unsigned char[], BlockDelete> Block_;
    std::size_t First_ = 0;
    std::size_t Held_ = 0;
    const char* Broken_ = nullptr;  // why no further block is read
};

struct DbfTable {
    unsigned char VersionByte = 0;
    unsigned char LanguageDriver = 0;  // byte 29 of the header
    unsigned long StatedRecords = 0;   // the header's record count
    std::size_t HeaderLength = 0;      // where the first record starts
    short Level = 0;                   // low three bits of the version byte, or 30 (Visual FoxPro)
    std::vector<FLDDesc> Fields;
    std::size_t RecordLength = 0;
    std::size_t RecordCount = 0;  // whole records the file holds, deleted ones included
    RecordFile Records;
};

// Reads the table named path, as given or with ".dbf" / ".DBF" appended.
// DBIERR_NOSUCHTABLE, DBIERR_CORRUPTTABLE or DBIERR_NOMEMORY on failure, with
// `why` a short English reason (a string that lives as long as the library);
// `why` is null on success.
DBIResult LoadDbfTable(const std::string& path, DbfTable& table, const char*& why);

}  // namespace zrbde::detail
