#pragma once
// Output files that are either complete or not there at all, and a checked
// standard output.
//
// A file is written to a temporary file in the target's folder, named
// ".NAME.XXXXXXXX.tmp" and created afresh (O_EXCL, O_NOFOLLOW) with the mode
// a new file gets, or the old target's mode when there is one. The tool
// writes, reads back and flushes it to disk through the descriptor that
// creation gave, never by its name again, so that nobody who can write in
// the folder can swap the name for a link to another file in between. Every
// write, the flush and the close are checked; only then is the temporary
// file renamed over the target (after checking that the name still holds
// it), and the folder is flushed to disk, checked too. On any failure the
// temporary file is removed and the old target stays as it was. Interrupted
// by SIGINT, SIGTERM or SIGHUP, the temporary files are removed before the
// tool stops. Several files that belong together are put in place by
// outset.h.
//
// A target that is a symlink is followed, as cp does: the file it names is
// replaced (its temporary file made in that file's folder) and the link
// stays. A read-only target is refused; a target with further hard links
// gets a new file, and its other names keep the old content. A target that
// is a stream rather than a file in a folder (/dev/stdout, /dev/fd/N, a path
// under /proc/, an existing FIFO or device) is written in place, with every
// write checked; a FIFO that nobody reads fails at once.
//
// Failures are reported as texts: "cannot write 'out.svg': No space left on
// device". SIGXFSZ is ignored from the first output on, so that a file over
// the size limit fails with "File too large" instead of killing the tool.
#include <csignal>
#include <cstdint>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace zrimport {

// Writes `bytes` as the whole new content of `path`. Empty on success, else
// the reason, naming the file and with the system's text.
std::string WriteFileAtomically(const std::string& path, std::string_view bytes);

// Standard output with every failure kept: writes go through stdio, and the
// first error is remembered.
// True while everything written so far was taken.
bool WriteStdout(std::string_view bytes);
// Flushes and closes standard output; empty when everything reached it, else
// the reason ("cannot write to standard output: No space left on device").
// Call it once, after the last output; later writes fail.
std::string FinishStdout();

// The folder of `path` ("." for a bare name) and its last name.
std::string PathFolder(const std::string& path);
std::string PathName(const std::string& path);
// The file a symlink names, or `path` itself when it is no symlink or names
// nothing yet (then the link is replaced).
std::string FollowedTarget(const std::string& path);

// True when `path` is written in place rather than replaced: a stream, a
// device or a FIFO.
bool IsStreamTarget(const std::string& path);

// The temporary file names of `target` in its folder start with this
// (".NAME."), followed by eight hex digits and ".tmp".
std::string TempPrefix(const std::string& target);
// True when `name` (a name in a folder, no path) is one of `prefix`'s
// temporary file names.
bool IsTempName(const std::string& name, const std::string& prefix);

// Has `path` removed, with the temporary files, when SIGINT, SIGTERM or
// SIGHUP stops the tool; the slot for ForgetOnStop (-1 when the table is
// full).
int RemoveOnStop(const std::string& path);
void ForgetOnStop(int slot);

// Makes a file over the size limit fail with EFBIG instead of a signal.
void IgnoreFileSizeSignal();

// While alive, SIGINT, SIGTERM and SIGHUP wait, so that several files put in
// place one after the other are all replaced or none; a signal that came in
// the meantime acts when the object goes.
class StopSignalsHeld {
  public:
    StopSignalsHeld();
    ~StopSignalsHeld();
    StopSignalsHeld(const StopSignalsHeld&) = delete;
    StopSignalsHeld& operator=(const StopSignalsHeld&) = delete;

  private:
    sigset_t old_;
};

// One output file under construction. Open, Write (or write through
// Descriptor or DescriptorPath) as the content is made, then Finish and
// Commit; the destructor removes a temporary file that was not committed.
// Several files are finished first and put in place together by an
// OutputSet (outset.h), which calls Rename and SyncFolder.
class OutputFile {
  public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Creates the temporary file for `target` (or opens a stream target).
    bool Open(const std::string& target);
    // Appends bytes at the end of what was written.
    bool Write(std::string_view bytes);
    // Flushes the content to disk and closes it; the file is complete.
    bool Finish();
    // Puts the finished file in place of the target: Rename, then SyncFolder.
    bool Commit();
    // Renames the finished temporary file over the target, after checking
    // that its name still holds the file written.
    bool Rename();
    // Flushes the target's folder (the new name) to disk, checked.
    bool SyncFolder();
    // Removes the temporary file; the target stays as it was.
    void Discard();
    // Leaves the finished temporary file where it is when the object goes
    // (a journal names it and a later run puts it in place).
    void Keep();

    // The reason of the first failure, naming the target.
    const std::string& Error() const { return Error_; }
    // Records a failure found by a caller working on Descriptor(): `err` is
    // an errno value, or 0 when `what` says it all.
    bool Fail(const std::string& what, int err);

    // True when the target is written in place (a stream or a device):
    // nothing written can be read back, and TempPath is empty.
    bool InPlace() const { return InPlace_; }
    // The temporary file, open for reading and writing; -1 when closed.
    int Descriptor() const { return Fd_; }
    // The temporary file's path, for messages and the journal; empty once
    // renamed.
    const std::string& TempPath() const { return Temp_; }
    // A name of the open temporary file for writers that open files by
    // name ("/proc/self/fd/N"): it reaches the file written, not whatever
    // the temporary name holds by then.
    std::string DescriptorPath() const;
    // The file the target names (symlinks followed).
    const std::string& Target() const { return Target_; }
    // The temporary file as created (device and inode), which the journal
    // of a set names.
    dev_t Device() const { return Dev_; }
    ino_t Inode() const { return Ino_; }
    // Bytes written through Write.
    std::uint64_t Written() const { return Written_; }

  private:
    // The steps of Open.
    void Reset(const std::string& target);
    bool OpenInPlace(const std::string& target);
    bool CreateTemp(const std::string& folder);
    bool TakeTemp(int fd, const std::string& folder, const std::string& name);

    std::string Shown_;   // the target as given, for messages
    std::string Target_;  // where the file goes
    std::string Temp_;
    std::string Error_;
    std::string TempName_;    // the temporary file's name in its folder
    std::string TargetName_;  // the target's name in the same folder
    int Fd_ = -1;
    int Dir_ = -1;   // the target's folder
    dev_t Dev_ = 0;  // the temporary file as created
    ino_t Ino_ = 0;
    int Slot_ = -1;  // entry in the table of files removed on a signal
    bool InPlace_ = false;
    bool Finished_ = false;
    mode_t Mode_ = 0;
    bool KeepMode_ = false;
    std::uint64_t Written_ = 0;
    std::uint64_t WrittenBack_ = 0;  // bytes already handed to the disk's write-back
};

}  // namespace zrimport
