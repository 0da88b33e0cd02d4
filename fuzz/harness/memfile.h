#pragma once
// An in-memory file with a path, so that readers which take a file name (or
// open their own stream) can be fed bytes without touching the disk.
#include <cstddef>
#include <string>

namespace zrfuzz {

class MemFile {
  public:
    MemFile();
    ~MemFile();
    MemFile(const MemFile&) = delete;
    MemFile& operator=(const MemFile&) = delete;

    // False when no in-memory file could be made; Path() is then empty.
    bool Ok() const { return Fd_ >= 0; }
    // Opening this path gives a fresh stream positioned at the start.
    const std::string& Path() const { return Path_; }
    // Replaces the contents.
    bool Set(const void* data, std::size_t size);
    // The current contents, whoever wrote them.
    std::string Contents() const;

  private:
    int Fd_;
    std::string Path_;
};

}  // namespace zrfuzz
