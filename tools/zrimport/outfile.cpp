#include "outfile.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace zrimport {

namespace {

// Temporary files to remove when a signal stops the tool. Plain arrays, so
// that the handler only reads memory that is always there. A slot is claimed
// before its path is written and marked in use after, so that neither the
// handler nor another thread (one output is put in place while the next is
// made) sees half a path.
constexpr int kSlots = 16;
enum : int { kFree, kClaimed, kInUse };
struct TempSlot {
    std::atomic<int> State{kFree};
    char Path[PATH_MAX];
};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler reads the slots");
TempSlot g_slots[kSlots];

extern "C" void RemoveTempsAndStop(int sig) {
    for (TempSlot& s : g_slots)
        if (s.State.load(std::memory_order_acquire) == kInUse) unlink(s.Path);
    signal(sig, SIG_DFL);
    raise(sig);
}

void InstallCleanup() {
    static std::atomic<bool> installed{false};
    if (installed.exchange(true)) return;
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        // A signal the caller chose to ignore (nohup) stays ignored.
        if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
        struct sigaction sa {};
        sa.sa_handler = RemoveTempsAndStop;
        sigemptyset(&sa.sa_mask);
        sigaction(sig, &sa, nullptr);
    }
}

int RegisterTemp(const std::string& path) {
    if (path.size() >= PATH_MAX) return -1;
    InstallCleanup();
    for (int i = 0; i < kSlots; ++i) {
        int free = kFree;
        if (!g_slots[i].State.compare_exchange_strong(free, kClaimed, std::memory_order_acquire))
            continue;
        std::memcpy(g_slots[i].Path, path.c_str(), path.size() + 1);
        g_slots[i].State.store(kInUse, std::memory_order_release);
        return i;
    }
    return -1;
}

void UnregisterTemp(int slot) {
    if (slot >= 0 && slot < kSlots) g_slots[slot].State.store(kFree, std::memory_order_release);
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Paths that name one of the tool's open descriptors (/dev/stdout, /dev/fd/3)
// rather than a file in a folder.
bool IsDescriptorPath(const std::string& p) {
    return StartsWith(p, "/dev/std") || StartsWith(p, "/dev/fd/") || StartsWith(p, "/proc/");
}

bool WriteAll(int fd, const char* p, size_t n, int& err) {
    while (n > 0) {
        ssize_t k = write(fd, p, n);
        if (k < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        if (k == 0) {
            err = EIO;
            return false;
        }
        p += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

}  // namespace

bool IsStreamTarget(const std::string& path) {
    if (IsDescriptorPath(path)) return true;
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

std::string TempPrefix(const std::string& target) {
    // Room for the suffix within the usual limit of a name's length.
    return "." + PathName(FollowedTarget(target)).substr(0, 200) + ".";
}

bool IsTempName(const std::string& name, const std::string& prefix) {
    if (name.size() != prefix.size() + 12 || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < prefix.size() + 8; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i])) ||
            std::isupper(static_cast<unsigned char>(name[i])))
            return false;
    return name.compare(prefix.size() + 8, 4, ".tmp") == 0;
}

std::string PathFolder(const std::string& path) {
    auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string PathName(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FollowedTarget(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* real = realpath(path.c_str(), nullptr);
    if (!real) return path;
    std::string resolved = real;
    std::free(real);
    return resolved;
}

int RemoveOnStop(const std::string& path) { return RegisterTemp(path); }

void ForgetOnStop(int slot) { UnregisterTemp(slot); }

void IgnoreFileSizeSignal() { signal(SIGXFSZ, SIG_IGN); }

StopSignalsHeld::StopSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&held, sig);
    sigprocmask(SIG_BLOCK, &held, &old_);
}

StopSignalsHeld::~StopSignalsHeld() { sigprocmask(SIG_SETMASK, &old_, nullptr); }

OutputFile::~OutputFile() {
    Discard();
    if (Dir_ >= 0) close(Dir_);
}

bool OutputFile::Fail(const std::string& what, int err) {
    if (Error_.empty()) {
        Error_ = "cannot write '" + Shown_ + "'";
        if (!what.empty()) Error_ += ": " + what;
        if (err == ENXIO && InPlace_) {
            Error_ += ": nothing reads from it";
        } else if (err != 0) {
            Error_ += std::string(": ") + std::strerror(err);
        }
    }
    Discard();
    return false;
}

bool OutputFile::Open(const std::string& target) {
    Reset(target);
    if (target.empty()) return Fail("no file name", 0);
    Target_ = IsDescriptorPath(target) ? target : FollowedTarget(target);
    struct stat st {};
    bool exists = stat(Target_.c_str(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) return Fail("", EISDIR);
    InPlace_ = IsDescriptorPath(target) || (exists && !S_ISREG(st.st_mode));
    if (InPlace_) return OpenInPlace(target);
    if (exists) {
        // A file its owner made read-only is not replaced behind its back.
        if (access(Target_.c_str(), W_OK) != 0) return Fail("", errno);
        Mode_ = st.st_mode & 07777;
        KeepMode_ = true;
    }
    const std::string folder = PathFolder(Target_);
    Dir_ = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Dir_ < 0) return Fail("", errno);
    TargetName_ = PathName(Target_);
    return CreateTemp(folder);
}

void OutputFile::Reset(const std::string& target) {
    IgnoreFileSizeSignal();
    Discard();
    if (Dir_ >= 0) close(Dir_);
    Dir_ = -1;
    TempName_.clear();
    Shown_ = target;
    Error_.clear();
    Written_ = 0;
    WrittenBack_ = 0;
    Finished_ = false;
    InPlace_ = false;
    KeepMode_ = false;
}

bool OutputFile::OpenInPlace(const std::string& target) {
    // Non-blocking while opening, so that a FIFO nobody reads fails at
    // once instead of waiting.
    // Through a descriptor path the output follows what is already
    // there, as when the tool writes to its own standard output.
    int flags = O_WRONLY | O_NONBLOCK | O_CLOEXEC | (IsDescriptorPath(target) ? O_APPEND : 0);
    Fd_ = open(Target_.c_str(), flags);
    if (Fd_ < 0) return Fail("", errno);
    flags = fcntl(Fd_, F_GETFL);
    if (flags >= 0) fcntl(Fd_, F_SETFL, flags & ~O_NONBLOCK);
    return true;
}

bool OutputFile::CreateTemp(const std::string& folder) {
    const std::string prefix = TempPrefix(Target_);
    std::random_device seed;
    std::mt19937_64 random(seed() ^ static_cast<std::uint64_t>(getpid()) << 32);
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, "%08llx.tmp",
                      static_cast<unsigned long long>(random() & 0xFFFFFFFFu));
        const std::string name = prefix + suffix;
        int fd =
            openat(Dir_, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return Fail("", errno);
        }
        return TakeTemp(fd, folder, name);
    }
    return Fail("no free temporary name in '" + folder + "'", 0);
}

bool OutputFile::TakeTemp(int fd, const std::string& folder, const std::string& name) {
    Fd_ = fd;
    TempName_ = name;
    Temp_ = folder + "/" + name;
    Slot_ = RegisterTemp(Temp_);
    struct stat own {};
    if (fstat(Fd_, &own) != 0) return Fail("", errno);
    Dev_ = own.st_dev;
    Ino_ = own.st_ino;
    // Keeping the old mode is best effort: some file systems have none.
    if (KeepMode_) fchmod(Fd_, Mode_);
    return true;
}

std::string OutputFile::DescriptorPath() const {
    return Fd_ < 0 ? std::string() : "/proc/self/fd/" + std::to_string(Fd_);
}

bool OutputFile::Write(std::string_view bytes) {
    if (Fd_ < 0 || Finished_) return Fail("the file is not open", 0);
    int err = 0;
    if (!WriteAll(Fd_, bytes.data(), bytes.size(), err)) return Fail("", err);
    Written_ += bytes.size();
    // The disk is set to work on what was written while the rest is made, so
    // that Finish's flush waits only for the last part. A hint: the flush
    // checks it all.
    constexpr std::uint64_t kWriteBack = 8 << 20;
    if (!InPlace_ && Written_ - WrittenBack_ >= kWriteBack) {
        sync_file_range(Fd_, static_cast<off_t>(WrittenBack_),
                        static_cast<off_t>(Written_ - WrittenBack_), SYNC_FILE_RANGE_WRITE);
        WrittenBack_ = Written_;
    }
    return true;
}

bool OutputFile::Finish() {
    if (Fd_ < 0) return Fail("the file is not open", 0);
    if (fsync(Fd_) != 0) {
        // Pipes, terminals and some devices have nothing to flush.
        if (!(InPlace_ && (errno == EINVAL || errno == EROFS || errno == ENOTSUP)))
            return Fail("", errno);
    }
    int fd = Fd_;
    Fd_ = -1;
    if (close(fd) != 0 && errno != EINTR) return Fail("", errno);
    Finished_ = true;
    return true;
}

bool OutputFile::Commit() { return Rename() && SyncFolder(); }

bool OutputFile::Rename() {
    if (!Finished_) return Fail("the file was not finished", 0);
    if (InPlace_) return true;
    // Someone who can write in the folder may have put another file, or a
    // link, under the temporary name; that is never put in place.
    struct stat st {};
    if (fstatat(Dir_, TempName_.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return Fail("the temporary file '" + Temp_ + "' is gone", errno);
    if (st.st_dev != Dev_ || st.st_ino != Ino_) {
        // Not ours: leave it where it is.
        Temp_.clear();
        return Fail("the temporary file's name now holds another file; nothing was put in place",
                    0);
    }
    if (renameat(Dir_, TempName_.c_str(), Dir_, TargetName_.c_str()) != 0) {
        // The temporary file stays: the caller decides whether it goes.
        const int err = errno;
        Error_ = "cannot write '" + Shown_ + "': " + std::strerror(err);
        return false;
    }
    Temp_.clear();
    UnregisterTemp(Slot_);
    Slot_ = -1;
    return true;
}

bool OutputFile::SyncFolder() {
    if (InPlace_ || Dir_ < 0) return true;
    // The new name reaches the disk with its folder. Some file systems have
    // nothing to flush for a folder and say so with EINVAL.
    if (fsync(Dir_) != 0 && errno != EINVAL && errno != ENOTSUP) {
        const int err = errno;
        Error_ = "cannot write '" + Shown_ +
                 "': its folder could not be flushed to disk, so the "
                 "new file may not survive a power loss: " +
                 std::strerror(err);
        return false;
    }
    return true;
}

void OutputFile::Keep() {
    Temp_.clear();
    UnregisterTemp(Slot_);
    Slot_ = -1;
}

void OutputFile::Discard() {
    if (Fd_ >= 0) {
        close(Fd_);
        Fd_ = -1;
    }
    if (!Temp_.empty()) {
        if (Dir_ >= 0 && !TempName_.empty())
            unlinkat(Dir_, TempName_.c_str(), 0);
        else
            unlink(Temp_.c_str());
        Temp_.clear();
    }
    UnregisterTemp(Slot_);
    Slot_ = -1;
}

std::string WriteFileAtomically(const std::string& path, std::string_view bytes) {
    OutputFile out;
    if (out.Open(path) && out.Write(bytes) && out.Finish() && out.Commit()) return "";
    return out.Error();
}

namespace {

struct StdoutState {
    bool Failed = false;
    int Err = 0;
    bool Finished = false;
    std::string Result;
};

StdoutState& Stdout() {
    static StdoutState state;
    return state;
}

void NoteStdoutError(StdoutState& s) {
    if (!s.Failed) s.Err = errno;
    s.Failed = true;
}

}  // namespace

bool WriteStdout(std::string_view bytes) {
    StdoutState& s = Stdout();
    if (s.Finished) return false;
    IgnoreFileSizeSignal();
    if (!bytes.empty()) {
        errno = 0;
        if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) NoteStdoutError(s);
    }
    return !s.Failed;
}

std::string FinishStdout() {
    StdoutState& s = Stdout();
    if (s.Finished) return s.Result;
    s.Finished = true;
    IgnoreFileSizeSignal();
    errno = 0;
    if (std::fflush(stdout) != 0) NoteStdoutError(s);
    // Writes made with printf and the like are caught here too.
    if (std::ferror(stdout)) NoteStdoutError(s);
    errno = 0;
    if (std::fclose(stdout) != 0) NoteStdoutError(s);
    if (s.Failed) {
        s.Result = "cannot write to standard output";
        if (s.Err != 0) s.Result += std::string(": ") + std::strerror(s.Err);
    }
    return s.Result;
}

}  // namespace zrimport
