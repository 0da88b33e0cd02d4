#pragma once
// Several output files that belong together (a shapefile's .shp, .shx, .dbf,
// .prj and .cpg) put in place as one, whatever stops the tool and whoever
// else writes the same target.
//
// A set is named by its key: OUT for OUT.shp and its side files, a single
// output's own path otherwise. Beside the key, in its folder, live
//   .BASE.zrimport-lock     held with flock while a run works on the set, and
//                           holding that run's process id; a second run waits
//                           for it (or, told not to wait, refuses at once);
//   .BASE.zrimport-journal  written only while the files are renamed.
// Each file is first complete and flushed to disk under its temporary name
// (outfile.h). Then the journal, naming every temporary file (with its inode)
// and its final name and every file the set removes, is written and flushed;
// then the renames and removals; then the journal goes. A run that finds a
// journal (a run stopped in the middle: killed, a power loss, a failed
// rename) finishes what it names before anything else: every temporary file
// it names was complete. So after any stop the set is all old or all new
// once the next run on it, or `zrimport recover`, has been.
//
// While the renames run, a reader of the folder may see some files new and
// some old, for the time of a few renames; a reader that takes the lock
// first (flock on the lock file, shared) sees a whole set.
//
// Temporary files of the tool's own naming for the set's files, found when
// no journal names them and the lock is ours, are leftovers of a stopped run
// and are removed.
#include <functional>
#include <string>
#include <vector>

#include "outfile.h"

namespace zrimport {

// The key of the set `target` belongs to: OUT for OUT.shp, OUT.shx, OUT.dbf,
// OUT.prj and OUT.cpg (any case), else `target` itself.
std::string SetKey(const std::string& target);

class OutputSet {
  public:
    OutputSet() = default;
    // Lets the lock go and removes the lock file.
    ~OutputSet();
    OutputSet(const OutputSet&) = delete;
    OutputSet& operator=(const OutputSet&) = delete;

    // Takes the lock of the set named `key`, waiting for a run that holds it
    // unless `wait` is false (`waiting` hears once that it waits); finishes
    // what a stopped run's journal names; removes leftover temporary files
    // of `targets`. Notes() says what was done. False with Error() when the
    // lock is held and not waited for, when it cannot be made, or when a
    // journal cannot be finished. Stream targets need no lock.
    bool Begin(const std::string& key, const std::vector<std::string>& targets, bool wait,
               const std::function<void(const std::string&)>& waiting = {});

    // Puts every finished file in place and removes `removed`, as one. False
    // with Error() when something failed; before the first rename nothing
    // changed (the files' temporaries go with them), after it the journal
    // stays and the error says that the next run completes the set.
    bool Commit(const std::vector<OutputFile*>& files, const std::vector<std::string>& removed);

    const std::vector<std::string>& Notes() const { return Notes_; }
    const std::string& Error() const { return Error_; }
    // Whether Begin refused because another run holds the set.
    bool Held() const { return Held_; }

  private:
    bool Fail(const std::string& what);
    // The steps of Begin.
    bool TakeLock(const std::string& shownLock, bool wait,
                  const std::function<void(const std::string&)>& waiting);
    bool LockOrWait(int fd, const std::string& shownLock, bool wait,
                    const std::function<void(const std::string&)>& waiting, bool& told);
    bool HoldsLockName(int fd) const;
    void NoteHolder(const std::string& shownLock);
    // The steps of Commit.
    bool CommitOne(OutputFile& f);
    bool WriteJournal(const std::string& bytes, const std::string& shownJournal);
    bool RenameAll(const std::vector<OutputFile*>& moved, const std::string& completes);
    bool FinishCommit(const std::vector<std::string>& folders,
                      const std::vector<std::string>& removed, const std::string& shownJournal,
                      const std::string& completes);
    std::string Shown_;  // the set in messages: its first target (OUT.shp)
    std::string Folder_;
    std::string LockName_;
    std::string JournalName_;
    int Dir_ = -1;
    int Lock_ = -1;
    int StopSlot_ = -1;  // the lock file's entry among the files a signal removes
    std::vector<std::string> Notes_;
    std::string Error_;
    bool Held_ = false;
};

// `zrimport recover OUT.shp`: takes the lock of the set, finishes what a
// journal names and removes leftover temporary files; never waits. Empty on
// success with `notes` saying what was done, else the reason.
std::string RecoverSet(const std::string& target, const std::vector<std::string>& targets,
                       std::vector<std::string>& notes);

}  // namespace zrimport
