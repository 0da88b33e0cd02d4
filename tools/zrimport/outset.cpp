/*
 * Takes the lock of a set of output files, clears up after a stopped run, and later moves the new
 * files into place through a journal. Begin sets up Dir_ and the lock and journal names that the
 * later steps work with, so it has to succeed before Commit is given more than one file or any
 * removal. JournalBytes and ParseJournal are the two ends of one format: Commit writes it, and
 * FinishJournal reads it back on the next run and either replays or drops it. Helpers return a
 * reason as text, empty for success, and OutputSet keeps the first such reason in Error_.
 */
#include "outset.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "visible.h"

namespace zrimport {

namespace {

// The first field of a journal. ParseJournal compares it whole, so a change to this text makes
// journals already on disk be refused.
constexpr const char* kJournalHeader = "zrimport journal 1";
// A journal names a handful of files; anything larger is not one of ours.
constexpr off_t kMaxJournalBytes = 1 << 20;

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// Resolves the folder only and leaves the last name as it is, so the file itself need not exist
// and a link in last place is not followed. If the folder cannot be resolved, the path comes back
// unchanged.
std::string Absolute(const std::string& path) {
    char* real = realpath(PathFolder(path).c_str(), nullptr);
    if (!real) return path;
    std::string folder = real;
    std::free(real);
    // Without the case for the root, "/out.shp" would become "//out.shp" and no longer compare
    // equal to the same path written normally.
    return (folder == "/" ? "" : folder) + "/" + PathName(path);
}

bool WriteAll(int fd, const std::string& bytes) {
    const char* p = bytes.data();
    size_t n = bytes.size();
    // write may take fewer bytes than asked, so the loop goes on from where it stopped. Empty
    // input succeeds without a call.
    while (n > 0) {
        const ssize_t k = write(fd, p, n);
        if (k < 0 && errno == EINTR) continue;
        if (k <= 0) {
            // A write of zero bytes sets no errno, and the caller puts errno in its message.
            if (k == 0) errno = EIO;
            return false;
        }
        p += k;
        n -= static_cast<size_t>(k);
    }
    return true;
}

// Flushes a folder's names to disk; file systems with nothing to flush for a
// folder say EINVAL.
bool SyncDir(int dir) { return fsync(dir) == 0 || errno == EINVAL || errno == ENOTSUP; }

bool SyncFolderNamed(const std::string& folder) {
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    const bool ok = SyncDir(dir);
    close(dir);
    return ok;
}

// Dev and Ino identify the temporary file, not the target. A removal leaves them 0 and Temp empty.
struct JournalEntry {
    bool Rename = true;  // else a removal
    std::string Temp;    // the temporary file (renames)
    std::string Final;   // the target, or the file removed
    unsigned long long Dev = 0, Ino = 0;
};

struct Journal {
    std::vector<JournalEntry> Entries;
    bool Complete = false;  // the end mark was written
};

// Each field ends in a NUL, which no path can contain, so names need no escaping. One rename gives
// seven fields: the header, "rename", two paths, two numbers and "end".
std::string JournalBytes(const std::vector<JournalEntry>& entries) {
    std::string b = std::string(kJournalHeader) + '\0';
    for (const JournalEntry& e : entries) {
        if (e.Rename) {
            // The std::string has to come first: a bare literal plus '\0' would be pointer
            // arithmetic and add no byte.
            b += std::string("rename") + '\0' + e.Temp + '\0' + e.Final + '\0' +
                 std::to_string(e.Dev) + '\0' + std::to_string(e.Ino) + '\0';
        } else {
            b += std::string("remove") + '\0' + e.Final + '\0';
        }
    }
    return b + "end" + '\0';
}

// False when the bytes are not a journal of this tool.
bool ParseJournal(const std::string& bytes, Journal& j) {
    std::vector<std::string> fields;
    size_t at = 0;
    while (at < bytes.size()) {
        const size_t nul = bytes.find('\0', at);
        if (nul == std::string::npos) break;  // a field cut short by a stop
        fields.push_back(bytes.substr(at, nul - at));
        at = nul + 1;
    }
    if (fields.empty() || fields[0] != kJournalHeader) return false;
    const auto number = [](const std::string& s, unsigned long long& v) {
        // The test for empty is needed because all_of is true for an empty range.
        if (s.empty() || !std::all_of(s.begin(), s.end(), ::isdigit)) return false;
        v = std::strtoull(s.c_str(), nullptr, 10);
        return true;
    };
    for (size_t i = 1; i < fields.size();) {
        if (fields[i] == "end") {
            // The end mark counts only as the last field; a journal with more fields after it is
            // refused, not read in part.
            j.Complete = i + 1 == fields.size();
            return j.Complete;
        }
        JournalEntry e;
        // All five fields must be there. With the header at 0 and "rename" at 1, the inode is
        // field 5, so at least six fields are needed. A number cut in the middle has no NUL and
        // never became a field, so it cannot pass for a shorter number.
        if (fields[i] == "rename" && i + 4 < fields.size()) {
            e.Temp = fields[i + 1];
            e.Final = fields[i + 2];
            if (!number(fields[i + 3], e.Dev) || !number(fields[i + 4], e.Ino)) return false;
            i += 5;
        } else if (fields[i] == "remove" && i + 1 < fields.size()) {
            e.Rename = false;
            e.Final = fields[i + 1];
            i += 2;
        } else if (fields[i] == "rename" || fields[i] == "remove") {
            break;  // the last entry cut short
        } else {
            return false;
        }
        if (e.Temp.empty() && e.Rename) return false;
        j.Entries.push_back(std::move(e));
    }
    return true;  // no end mark: the run stopped while writing it
}

// A rename keeps a file's device and inode, so this test finds the journal's file under its
// temporary name before the rename and under its final name after it.
bool Holds(const JournalEntry& e, const struct stat& st) {
    return static_cast<unsigned long long>(st.st_dev) == e.Dev &&
           static_cast<unsigned long long>(st.st_ino) == e.Ino;
}

// Finishes (or, when it was never completed, drops) the journal `name` in
// the folder `dir`; empty when done, else the reason.
std::string Lower(std::string s) {
    // The cast matters for bytes above 127: tolower is undefined for negative values other than
    // EOF.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// True when every file the journal names belongs to the set of `targets`: a
// journal someone else put in the folder cannot make the tool rename or
// remove other files.
bool NamesOnlyTheSet(const Journal& j, const std::vector<std::string>& targets) {
    // Renames are checked against the targets as FollowedTarget gives them, removals against the
    // targets' own names.
    std::vector<std::string> finals, names;
    for (const std::string& t : targets) {
        finals.push_back(Absolute(FollowedTarget(t)));
        names.push_back(Absolute(t));
    }
    for (const JournalEntry& e : j.Entries) {
        if (e.Rename) {
            if (std::find(finals.begin(), finals.end(), e.Final) == finals.end()) return false;
            // The temporary file must lie in its target's folder and carry the tool's naming for
            // that target, or a journal could move an unrelated file over an output.
            if (PathFolder(e.Temp) != PathFolder(e.Final) ||
                !IsTempName(PathName(e.Temp), TempPrefix(e.Final)))
                return false;
        } else {
            // The copy removes stale side files in either case.
            const bool ours = std::any_of(names.begin(), names.end(), [&](const std::string& n) {
                // The folder must match exactly and the name in any case: with the target OUT.dbf,
                // a removal of OUT.DBF in the same folder is accepted.
                return PathFolder(n) == PathFolder(e.Final) &&
                       Lower(PathName(n)) == Lower(PathName(e.Final));
            });
            if (!ours) return false;
        }
    }
    return true;
}

// The folder-relative name `name` in `folder`, as messages show it.
std::string InFolder(const std::string& folder, const std::string& name) {
    return (folder == "." ? "" : folder + "/") + name;
}

// The folders the entries' files are in, each once.
std::vector<std::string> FoldersOf(const std::vector<JournalEntry>& entries) {
    std::vector<std::string> folders;
    for (const JournalEntry& e : entries) folders.push_back(PathFolder(e.Final));
    // unique drops only neighbouring duplicates, so the sort has to come first.
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    return folders;
}

// Reads the journal open on `fd` when it is a small regular file of ours;
// false when it is not.
bool ReadOwnJournal(int fd, std::string& bytes) {
    // The checks use the open descriptor, not the name, so they hold for the very file that is
    // read below.
    struct stat st {};
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid() &&
              st.st_size <= kMaxJournalBytes;
    if (ok) {
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t k = read(fd, bytes.data() + got, bytes.size() - got);
            if (k < 0 && errno == EINTR) continue;
            if (k <= 0) break;
            got += static_cast<size_t>(k);
        }
        // If the file ends early or a read fails, the bytes are cut to what arrived, and
        // ParseJournal judges those.
        bytes.resize(got);
    }
    return ok;
}

// A journal stopped while being written: nothing was renamed yet, and its
// temporary files go.
std::string DropUnfinishedJournal(int dir, const std::string& name, const std::string& shown,
                                  const Journal& j, std::vector<std::string>& notes) {
    // The temporary files go before the journal, so a stop in between leaves the journal for
    // another try. One is deleted only if it is still the inode recorded; removal entries are
    // passed over, since those files must stay. A file whose entry was cut off is not in the list,
    // and the RemoveLeftovers call in Begin looks for such files by name.
    for (const JournalEntry& e : j.Entries) {
        struct stat t {};
        if (e.Rename && lstat(e.Temp.c_str(), &t) == 0 && Holds(e, t)) unlink(e.Temp.c_str());
    }
    if (unlinkat(dir, name.c_str(), 0) != 0 && errno != ENOENT)
        return "cannot remove " + Quoted(shown) + ": " + std::strerror(errno);
    notes.push_back("note: a run stopped before it replaced any file; its unfinished journal " +
                    shown + " and its temporary files were removed");
    return "";
}

// Makes the renames and removals a complete journal names; `done` gets the
// files this run put in place.
std::string ReplayJournal(const Journal& j, const std::string& shown,
                          std::vector<std::string>& done) {
    // Can be run again after a stop at any point, because each entry is first compared with what
    // is on disk. If a run stopped after two of three renames, the first two temporary names are
    // gone but the targets hold the recorded inodes, so those entries pass; the third is renamed,
    // and `done` gets that one name.
    for (const JournalEntry& e : j.Entries) {
        if (!e.Rename) {
            // ENOENT counts as success: an earlier try may have removed the file already.
            if (unlink(e.Final.c_str()) != 0 && errno != ENOENT)
                return "cannot complete " + Quoted(shown) + ": cannot remove " + Quoted(e.Final) +
                       ": " + std::strerror(errno);
            continue;
        }
        struct stat t {};
        if (lstat(e.Temp.c_str(), &t) == 0 && S_ISREG(t.st_mode) && Holds(e, t)) {
            if (rename(e.Temp.c_str(), e.Final.c_str()) != 0)
                return "cannot complete " + Quoted(shown) + ": cannot rename " + Quoted(e.Temp) +
                       " to " + Quoted(e.Final) + ": " + std::strerror(errno) +
                       "; the journal stays for the next run";
            done.push_back(e.Final);
        } else if (!(stat(e.Final.c_str(), &t) == 0 && Holds(e, t))) {
            return "cannot complete " + Quoted(shown) + ": " + Quoted(e.Temp) +
                   " is gone or is not the file the journal names, and " + Quoted(e.Final) +
                   " is not it either; the journal stays; move the files as it says, or remove "
                   "it to keep the files as they are";
        }
    }
    // The caller deletes the journal once this returns empty, so the renames must be on disk by
    // then. Otherwise a power loss could keep the deletion and lose a rename.
    for (const std::string& f : FoldersOf(j.Entries))
        if (!SyncFolderNamed(f))
            return "cannot complete " + Quoted(shown) + ": the folder " + Quoted(f) +
                   " could not be flushed to disk: " + std::strerror(errno) +
                   "; the journal stays for the next run";
    return "";
}

// `done` is empty when the earlier run had made all its renames but not yet deleted the journal.
// Two names give "a, b are that run's new files".
std::string CompletedNote(const std::string& shown, const std::vector<std::string>& done) {
    std::string line = "note: completed the renames of a run that was stopped (" + shown + ")";
    if (!done.empty()) {
        line += ": ";
        for (size_t i = 0; i < done.size(); ++i) line += (i ? ", " : "") + done[i];
        line += done.size() == 1 ? " is" : " are";
        line += " that run's new file";
        if (done.size() > 1) line += "s";
    } else {
        line += ": its files were already in place";
    }
    return line;
}

// Must run with the set's lock held, or the journal could belong to a run that is still renaming.
// No journal at all is the normal case and returns empty at once.
std::string FinishJournal(int dir, const std::string& name, const std::string& shown,
                          const std::vector<std::string>& targets,
                          std::vector<std::string>& notes) {
    // O_NOFOLLOW makes a symbolic link under this name an error, and O_NONBLOCK keeps the open
    // from hanging on a FIFO.
    const int fd = openat(dir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT ? "" : "cannot read " + Quoted(shown) + ": " + std::strerror(errno);
    std::string bytes;
    const bool ok = ReadOwnJournal(fd, bytes);
    close(fd);
    Journal j;
    // All three tests come before the first change to any file, so a journal refused here has had
    // no effect.
    if (!ok || !ParseJournal(bytes, j) || !NamesOnlyTheSet(j, targets))
        return Quoted(shown) +
               " is not a journal of zrimport for these files; nothing was written; remove it "
               "if no zrimport run of yours made it";
    if (!j.Complete) return DropUnfinishedJournal(dir, name, shown, j, notes);
    std::vector<std::string> done;
    const std::string problem = ReplayJournal(j, shown, done);
    if (!problem.empty()) return problem;
    // Reached only after every entry is done and flushed. On an earlier failure the journal stays,
    // and the next run tries again.
    if (unlinkat(dir, name.c_str(), 0) != 0)
        return "cannot remove " + Quoted(shown) + ": " + std::strerror(errno);
    if (!SyncDir(dir))
        return "the folder of " + Quoted(shown) +
               " could not be flushed to disk: " + std::strerror(errno);
    notes.push_back(CompletedNote(shown, done));
    return "";
}

// Removes temporary files of `targets` left by a stopped run.
void RemoveLeftovers(const std::vector<std::string>& targets, std::vector<std::string>& notes) {
    // Begin calls this after FinishJournal and under the lock. Earlier, a matching file could be
    // one that a journal still needs or that another run is writing.
    std::vector<std::string> removed;
    for (const std::string& target : targets) {
        if (IsStreamTarget(target)) continue;
        const std::string real = FollowedTarget(target);
        const std::string folder = PathFolder(real);
        const std::string prefix = TempPrefix(target);
        DIR* d = opendir(folder.c_str());
        if (!d) continue;
        // The names are collected first because POSIX leaves open what readdir returns for entries
        // removed during the scan.
        std::vector<std::string> names;
        while (const dirent* e = readdir(d))
            if (IsTempName(e->d_name, prefix)) names.push_back(e->d_name);
        closedir(d);
        // readdir gives no fixed order; sorting keeps the note the same from run to run.
        std::sort(names.begin(), names.end());
        for (const std::string& n : names) {
            const std::string path = (folder == "." ? "" : folder + "/") + n;
            // A file that cannot be removed is left out of the note and does not stop the run.
            if (unlink(path.c_str()) == 0) removed.push_back(path);
        }
    }
    if (removed.empty()) return;
    std::string line = "note: removed " + std::to_string(removed.size()) + " temporary file" +
                       (removed.size() == 1 ? "" : "s") + " left by a run that was stopped: ";
    for (size_t i = 0; i < removed.size(); ++i) line += (i ? ", " : "") + removed[i];
    notes.push_back(line);
}

// The journal's entries for a set's files; `moved` gets the files renamed.
std::vector<JournalEntry> JournalEntries(const std::vector<OutputFile*>& files,
                                         const std::vector<std::string>& removed,
                                         std::vector<OutputFile*>& moved) {
    // Renames come first and in the order of `moved`, so entry i describes moved[i]. Files written
    // in place have no rename and appear in neither list.
    std::vector<JournalEntry> entries;
    for (OutputFile* f : files) {
        if (f->InPlace()) continue;
        JournalEntry e;
        // The paths are made absolute because the run that replays the journal may start in
        // another working directory.
        e.Temp = Absolute(f->TempPath());
        e.Final = Absolute(f->Target());
        e.Dev = static_cast<unsigned long long>(f->Device());
        e.Ino = static_cast<unsigned long long>(f->Inode());
        entries.push_back(e);
        moved.push_back(f);
    }
    // Removals follow all renames, so a replay that stops at a failed rename has not yet deleted
    // any old file.
    for (const std::string& r : removed) {
        JournalEntry e;
        e.Rename = false;
        e.Final = Absolute(r);
        entries.push_back(e);
    }
    return entries;
}
// The process id the lock file holds, as text; empty when unknown.
std::string HolderOf(int fd) {
    // Reads at most 31 bytes. A lock file that its holder has not filled in yet reads as empty,
    // and the message then names no process.
    char buf[32] = {};
    const ssize_t n = pread(fd, buf, sizeof buf - 1, 0);
    if (n <= 0) return "";
    // NoteHolder ends the number with a newline, so "4711\n" becomes "4711". Any other character
    // left among the digits makes the result empty.
    std::string pid(buf, static_cast<size_t>(n));
    while (!pid.empty() && !std::isdigit(static_cast<unsigned char>(pid.back()))) pid.pop_back();
    return std::all_of(pid.begin(), pid.end(), ::isdigit) ? pid : "";
}

}  // namespace

std::string SetKey(const std::string& target) {
    // Any file a copy writes belongs to the copy's set, so that a run that
    // writes one of them alone (a CSV named OUT.dbf) meets the copy's lock.
    const size_t dot = target.rfind('.');
    // A dot before the last slash belongs to a folder: "maps.v2/roads" has no extension and is its
    // own key.
    if (dot == std::string::npos || target.find('/', dot) != std::string::npos) return target;
    const std::string ext = Lower(target.substr(dot + 1));
    // "in/roads.SHP" gives "in/roads", while "roads.shp.xml" stays whole because its extension is
    // xml. A name that is nothing but an extension, such as ".shp" or "in/.shp", also stays whole,
    // as its base would be empty.
    for (const char* set : {"shp", "shx", "dbf", "prj", "cpg"})
        if (ext == set && dot > 0 && target[dot - 1] != '/') return target.substr(0, dot);
    return target;
}

// Also runs after a Begin that failed. If the folder was opened but the lock not taken, only the
// folder is closed, and another run's lock file is left alone.
OutputSet::~OutputSet() {
    if (Lock_ >= 0) {
        // Removed while still held: a run waiting on the old file finds it
        // gone and makes a new one (Begin checks that the name holds the
        // file it locked).
        unlinkat(Dir_, LockName_.c_str(), 0);
        ForgetOnStop(StopSlot_);
        close(Lock_);
    }
    if (Dir_ >= 0) close(Dir_);
}

// Keeps the first reason, which is nearest the cause, and returns false so that callers can report
// and return in one statement.
bool OutputSet::Fail(const std::string& what) {
    if (Error_.empty()) Error_ = what;
    return false;
}

bool OutputSet::Begin(const std::string& key, const std::vector<std::string>& targets, bool wait,
                      const std::function<void(const std::string&)>& waiting) {
    Shown_ = targets.empty() ? key : targets.front();
    // With streams only, or with no targets, Begin succeeds without opening the folder. Dir_ stays
    // -1, and Commit then accepts at most a single file with no removals.
    if (IsStreamTarget(key) || std::all_of(targets.begin(), targets.end(),
                                           [](const auto& t) { return IsStreamTarget(t); }))
        return true;
    Folder_ = PathFolder(key);
    // The cut keeps the names within the usual limit of 255 bytes: a dot, 200 bytes and
    // ".zrimport-journal" make 218. Names alike in their first 200 bytes share one lock.
    const std::string base = PathName(key).substr(0, 200);
    LockName_ = "." + base + ".zrimport-lock";
    JournalName_ = "." + base + ".zrimport-journal";
    const std::string shownLock = InFolder(Folder_, LockName_);
    const std::string shownJournal = InFolder(Folder_, JournalName_);
    Dir_ = open(Folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Dir_ < 0)
        return Fail("cannot write " + Quoted(Shown_) + ": the folder " + Quoted(Folder_) + ": " +
                    std::strerror(errno));
    if (!TakeLock(shownLock, wait, waiting)) return false;
    NoteHolder(shownLock);
    const std::string problem = FinishJournal(Dir_, JournalName_, shownJournal, targets, Notes_);
    if (!problem.empty()) return Fail(problem);
    // Has to follow FinishJournal: the temporary files a journal names look just like leftovers,
    // and deleting them would make the set impossible to complete.
    RemoveLeftovers(targets, Notes_);
    return true;
}

bool OutputSet::TakeLock(const std::string& shownLock, bool wait,
                         const std::function<void(const std::string&)>& waiting) {
    bool told = false;
    // Each pass opens the name afresh, since the file locked may have lost its name during the
    // wait. `told` lives outside the loop so that a second pass does not announce the wait again.
    for (;;) {
        // There is no O_EXCL, because a lock file left by a killed run is normal: the system
        // dropped its flock with the process, and the file can be locked again.
        int fd = openat(Dir_, LockName_.c_str(),
                        O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
        if (fd < 0)
            return Fail("cannot write " + Quoted(Shown_) + ": cannot make the lock file " +
                        Quoted(shownLock) + ": " + std::strerror(errno));
        struct stat lockStat {};
        if (fstat(fd, &lockStat) != 0 || !S_ISREG(lockStat.st_mode)) {
            close(fd);
            return Fail("cannot write " + Quoted(Shown_) + ": the lock file " + Quoted(shownLock) +
                        " is not a regular file");
        }
        // LockOrWait has closed fd when it returns false, so it must not be closed again here.
        if (!LockOrWait(fd, shownLock, wait, waiting, told)) return false;
        if (HoldsLockName(fd)) {
            Lock_ = fd;
            return true;
        }
        close(fd);
    }
}

bool OutputSet::LockOrWait(int fd, const std::string& shownLock, bool wait,
                           const std::function<void(const std::string&)>& waiting, bool& told) {
    // The first try does not block, which gives the chance to refuse or to announce the wait
    // before blocking.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK) {
        // Saved because close may change errno before the message is built.
        const int err = errno;
        close(fd);
        return Fail("cannot write " + Quoted(Shown_) + ": cannot lock " + Quoted(shownLock) + ": " +
                    std::strerror(err));
    }
    const std::string pid = HolderOf(fd);
    const std::string who =
        "another zrimport run" + (pid.empty() ? std::string() : " (process " + pid + ")");
    if (!wait) {
        close(fd);
        // Set on this path alone, so that Held() tells a busy set from other failures.
        Held_ = true;
        return Fail(Quoted(Shown_) + " is being written by " + who + "; nothing was written");
    }
    if (!told && waiting) waiting("waiting for " + who + ", which is writing " + Quoted(Shown_));
    told = true;
    while (flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        const int err = errno;
        close(fd);
        return Fail("cannot write " + Quoted(Shown_) + ": cannot lock " + Quoted(shownLock) + ": " +
                    std::strerror(err));
    }
    return true;
}

// Say run A holds inode 10 and B waits on it. A deletes the file and lets go, and C creates a new
// one, inode 11. B now has a lock on inode 10, which guards nothing, since later runs open inode
// 11. The comparison fails, and TakeLock starts over.
bool OutputSet::HoldsLockName(int fd) const {
    // The run before may have removed the file while we waited on it.
    struct stat held {
    }, named{};
    return fstat(fd, &held) == 0 &&
           fstatat(Dir_, LockName_.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

void OutputSet::NoteHolder(const std::string& shownLock) {
    StopSlot_ = RemoveOnStop(shownLock);
    const std::string pid = std::to_string(getpid()) + "\n";
    // Emptied first because a shorter number would leave old bytes behind: "678\n" written over
    // "12345\n" reads "678\n5\n", which HolderOf rejects as no number.
    if (ftruncate(Lock_, 0) == 0) {
        // The result is ignored because the number only serves messages; the exclusion comes from
        // flock.
        [[maybe_unused]] const ssize_t n = pwrite(Lock_, pid.data(), pid.size(), 0);
    }
}

bool OutputSet::Commit(const std::vector<OutputFile*>& files,
                       const std::vector<std::string>& removed) {
    // One file needs no journal: its rename is the whole change.
    if (files.size() <= 1 && removed.empty()) return files.empty() || CommitOne(*files[0]);
    // Lives until Commit returns, so it spans the journal, the renames and the removals.
    StopSignalsHeld held;
    std::vector<OutputFile*> moved;
    const std::vector<JournalEntry> entries = JournalEntries(files, removed, moved);
    const std::string shownJournal = InFolder(Folder_, JournalName_);
    if (Dir_ < 0) return Fail("cannot write " + Quoted(Shown_) + ": the set is not locked");
    if (!WriteJournal(JournalBytes(entries), shownJournal)) return false;
    // Added to the errors that can occur while the journal is still there, so the user learns how
    // the set gets completed.
    const std::string completes = "; the journal " + shownJournal +
                                  " names the rest: the next run on " + Quoted(Shown_) +
                                  ", or 'zrimport recover " + Shown_ + "', completes the set";
    // The order is fixed: old files are removed and the journal deleted only if every rename
    // succeeded.
    return RenameAll(moved, completes) &&
           FinishCommit(FoldersOf(entries), removed, shownJournal, completes);
}

bool OutputSet::CommitOne(OutputFile& f) {
    if (!f.Rename()) {
        // Copied before Discard, so the message does not depend on what Discard does to the file
        // object.
        const std::string e = f.Error();
        f.Discard();
        return Fail(e);
    }
    // A failed flush returns false although the new file already has its final name.
    return f.SyncFolder() || Fail(f.Error());
}

bool OutputSet::WriteJournal(const std::string& bytes, const std::string& shownJournal) {
    // O_EXCL refuses to overwrite a journal. Under the lock, Begin has already finished or dropped
    // an earlier one, so the name should be free.
    const int fd = openat(Dir_, JournalName_.c_str(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
        return Fail("cannot write " + Quoted(Shown_) + ": cannot make the journal " +
                    Quoted(shownJournal) + ": " + std::strerror(errno) + "; nothing was replaced");
    // The journal's bytes are flushed here and its name by SyncDir below, both before the first
    // rename. Otherwise a power loss could leave some files replaced and no journal to say which.
    bool ok = WriteAll(fd, bytes) && fsync(fd) == 0;
    int err = errno;
    // close can report a late write error. It counts only if nothing failed before, so the first
    // error is the one shown.
    if (close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && !SyncDir(Dir_)) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        unlinkat(Dir_, JournalName_.c_str(), 0);
        return Fail("cannot write " + Quoted(Shown_) + ": cannot write the journal " +
                    Quoted(shownJournal) + ": " + std::strerror(err) + "; nothing was replaced");
    }
    return true;
}

bool OutputSet::RenameAll(const std::vector<OutputFile*>& moved, const std::string& completes) {
    for (size_t i = 0; i < moved.size(); ++i) {
        if (moved[i]->Rename()) continue;
        // When the very first rename fails, nothing has changed and the journal can be withdrawn.
        // If that fails too, control falls through and the journal is treated as still valid, with
        // "0 of N" in the message.
        if (i == 0 && unlinkat(Dir_, JournalName_.c_str(), 0) == 0 && SyncDir(Dir_))
            return Fail(moved[i]->Error() + "; nothing was replaced");
        // The journal still names these temporary files, so they must outlive this run. If the
        // third of five renames fails, i is 2: files 2, 3 and 4 are kept, and the message says "2
        // of 5".
        for (size_t k = i; k < moved.size(); ++k) moved[k]->Keep();
        return Fail(moved[i]->Error() + "; " + std::to_string(i) + " of " +
                    std::to_string(moved.size()) + " files were replaced" + completes);
    }
    return true;
}

bool OutputSet::FinishCommit(const std::vector<std::string>& folders,
                             const std::vector<std::string>& removed,
                             const std::string& shownJournal, const std::string& completes) {
    // Comes after all renames, so an error here can say that the new files are in place. A file
    // already gone is no error.
    for (const std::string& r : removed)
        if (unlink(r.c_str()) != 0 && errno != ENOENT)
            return Fail("cannot remove " + Quoted(r) + ": " + std::strerror(errno) +
                        "; the new files are in place" + completes);
    // Each folder's new names reach the disk before the journal goes.
    for (const std::string& f : folders)
        if (!SyncFolderNamed(f))
            return Fail("cannot write " + Quoted(Shown_) + ": the folder " + Quoted(f) +
                        " could not be flushed to disk: " + std::strerror(errno) + completes);
    if (unlinkat(Dir_, JournalName_.c_str(), 0) != 0)
        return Fail("cannot remove the journal " + Quoted(shownJournal) + ": " +
                    std::strerror(errno) + "; the new files are in place" + completes);
    // This message leaves out `completes`, because the journal it would point to has just been
    // deleted.
    if (!SyncDir(Dir_))
        return Fail("cannot write " + Quoted(Shown_) + ": the folder " + Quoted(Folder_) +
                    " could not be flushed to disk after the journal was removed: " +
                    std::strerror(errno) + "; the new files are in place");
    return true;
}

std::string RecoverSet(const std::string& target, const std::vector<std::string>& targets,
                       std::vector<std::string>& notes) {
    OutputSet set;
    // The lock is held by `set` and released when this function returns. On failure `notes` is
    // left untouched.
    if (!set.Begin(SetKey(target), targets, false)) return set.Error();
    notes = set.Notes();
    if (notes.empty())
        notes.push_back("nothing to recover for " + Quoted(target) +
                        ": no journal and no temporary files of a stopped run");
    return "";
}

}  // namespace zrimport
