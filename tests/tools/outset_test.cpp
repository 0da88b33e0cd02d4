// Sets of output files put in place as one: the lock that keeps two runs
// apart, the journal that lets the next run finish a stopped one, and the
// leftovers of a stopped run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "outfile.h"
#include "outset.h"
#include "testsupport.h"

namespace {

using zrtest::TempDir;
using namespace zrimport;
using Names = std::vector<std::string>;

// The text is passed on with its full length, so NUL bytes inside it reach the file. The journal
// cases further down depend on this, because NUL ends the fields of a journal.
void Put(const std::string& path, const std::string& text) {
    zrtest::WriteFileBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
}

std::string Text(const std::string& path) { return zrtest::ReadFileText(path); }

// The temporary files in a folder (names starting with a dot).
Names Hidden(const TempDir& dir) {
    Names hidden;
    // The order of FolderNames is kept. The leftovers test compares the whole list in byte order,
    // capitals before small letters, so it needs that function to return sorted names.
    for (const std::string& n : zrtest::FolderNames(dir.Path()))
        if (n[0] == '.') hidden.push_back(n);
    return hidden;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Opens, writes and finishes each of `names` in `dir` with `content`.
std::vector<std::unique_ptr<OutputFile>> Finished(const TempDir& dir, const Names& names,
                                                  const std::string& content) {
    // Held through pointers so that an OutputFile keeps its address while the vector grows and
    // moves; Pointers hands those addresses to Commit.
    std::vector<std::unique_ptr<OutputFile>> files;
    for (const std::string& n : names) {
        auto f = std::make_unique<OutputFile>();
        // EXPECT rather than ASSERT, because an ASSERT macro returns without a value and cannot
        // stand in a function that returns one. The name is part of the text ("new out.shp"), so a
        // file renamed to the wrong target would show.
        EXPECT_TRUE(f->Open(dir.File(n)) && f->Write(content + " " + n) && f->Finish())
            << f->Error();
        files.push_back(std::move(f));
    }
    return files;
}

// The pointers are borrowed: the vector of owners must outlive their use in Commit.
std::vector<OutputFile*> Pointers(const std::vector<std::unique_ptr<OutputFile>>& files) {
    std::vector<OutputFile*> p;
    for (const auto& f : files) p.push_back(f.get());
    return p;
}

// The order matters. Commit renames in this order, so a folder in place of out.shp stops the first
// rename and one in place of out.shx the second; the messages about the lock name the first entry.
const Names kSet = {"out.shp", "out.shx", "out.dbf"};

Names Paths(const TempDir& dir, const Names& names) {
    Names p;
    for (const std::string& n : names) p.push_back(dir.File(n));
    return p;
}

// The extension of a shapefile part is cut off whatever its case, while the rest of the path keeps
// its case. Other extensions stay, and so does a name that would be empty without its extension,
// such as "d/.dbf". A dot in a folder name does not count as an extension.
TEST(OutputSet, SetKey_aCopysFilesShareOneKey) {
    const std::pair<const char*, const char*> cases[] = {
        {"out.shp", "out"},         {"d/OUT.SHP", "d/OUT"},
        {"out.dbf", "out"},         {"out.Prj", "out"},
        {"map.svg", "map.svg"},     {"values.csv", "values.csv"},
        {"d.shp/map", "d.shp/map"}, {".shp", ".shp"},
        {"d/.dbf", "d/.dbf"},       {"out", "out"},
    };
    for (const auto& [target, key] : cases) EXPECT_EQ(key, SetKey(target)) << target;
}

TEST(OutputSet, Commit_replacesEveryFileAndLeavesNothingElse) {
    TempDir dir;
    for (const std::string& n : kSet) Put(dir.File(n), "old " + n);
    // Not part of the new set: it is handed to Commit as a file to remove, so that an old
    // projection does not stay beside new shapes.
    Put(dir.File("out.prj"), "stale");
    {
        // The block ends before the folder is listed, because the lock file is there as long as
        // the OutputSet lives.
        OutputSet set;
        ASSERT_TRUE(set.Begin(dir.File("out"), Paths(dir, kSet), true)) << set.Error();
        EXPECT_TRUE(set.Notes().empty());
        auto files = Finished(dir, kSet, "new");
        ASSERT_TRUE(set.Commit(Pointers(files), {dir.File("out.prj")})) << set.Error();
    }
    for (const std::string& n : kSet) EXPECT_EQ("new " + n, Text(dir.File(n)));
    // Three names are left: out.prj is gone, and neither a temporary file, a journal nor the lock
    // remains.
    EXPECT_EQ(kSet.size(), zrtest::FolderNames(dir.Path()).size());
    EXPECT_EQ(Names{}, Hidden(dir));
}

TEST(OutputSet, SecondRunNotWaiting_isRefusedAndSaysWhoHoldsIt) {
    TempDir dir;
    // Both sets live in one process, so the lock has to hold between two objects as well. A lock
    // owned by the process, such as a classic fcntl record lock, would be granted to the second
    // one too. This is also why the message carries our own process number.
    OutputSet first;
    ASSERT_TRUE(first.Begin(dir.File("out"), Paths(dir, kSet), true));
    OutputSet second;
    EXPECT_FALSE(second.Begin(dir.File("out"), Paths(dir, kSet), false));
    EXPECT_EQ("'" + dir.File("out.shp") + "' is being written by another zrimport run (process " +
                  std::to_string(getpid()) + "); nothing was written",
              second.Error());
}

TEST(OutputSet, SecondRun_waitsForTheFirst) {
    TempDir dir;
    // The pipes fix the order of the two processes: `ready` tells the parent that the child has
    // the lock, and `go` tells the child that the parent is waiting for it.
    int ready[2], go[2];
    ASSERT_EQ(0, pipe(ready));
    ASSERT_EQ(0, pipe(go));
    const pid_t child = fork();
    if (child == 0) {
        // The child makes no test assertions, since a failure recorded here would be lost with the
        // process; it sends its result as 'y' or 'n' instead.
        OutputSet set;
        const bool ok = set.Begin(dir.File("out"), Paths(dir, kSet), true);
        char c = ok ? 'y' : 'n';
        (void)!write(ready[1], &c, 1);
        (void)!read(go[0], &c, 1);
        Put(dir.File("out.shp"), "first");
        // Leaves without running destructors, so the copy of `dir` in the child does not delete
        // the folder the parent still uses. The lock is given up by the end of the process, not by
        // the destructor of `set`.
        _exit(0);
    }
    char c = 0;
    // Blocks until the child has tried for the lock; otherwise the parent could get it first and
    // there would be nothing to wait for.
    ASSERT_EQ(1, read(ready[0], &c, 1));
    ASSERT_EQ('y', c);
    std::string heard;
    OutputSet second;
    // The first run goes on only once the second is waiting.
    EXPECT_TRUE(second.Begin(dir.File("out"), Paths(dir, kSet), true, [&](const std::string& s) {
        heard = s;
        (void)!write(go[1], "x", 1);
    })) << second.Error();
    int status = 0;
    waitpid(child, &status, 0);
    // The first run had finished its work before the second got the lock.
    EXPECT_EQ("first", Text(dir.File("out.shp")));
    EXPECT_EQ("waiting for another zrimport run (process " + std::to_string(child) +
                  "), which is writing '" + dir.File("out.shp") + "'",
              heard);
    for (int fd : {ready[0], ready[1], go[0], go[1]}) close(fd);
}

TEST(OutputSet, RenameFailsHalfway_theNextRunCompletesTheSet) {
    TempDir dir;
    for (const std::string& n : kSet) Put(dir.File(n), "old " + n);
    {
        OutputSet set;
        ASSERT_TRUE(set.Begin(dir.File("out"), Paths(dir, kSet), true));
        auto files = Finished(dir, kSet, "new");
        // A folder in the way makes the second rename fail.
        ASSERT_EQ(0, unlink(dir.File("out.shx").c_str()));
        // rename(2) does not put a regular file in the place of a folder, so this fails for any
        // user, root included, which taking away write permission would not.
        ASSERT_EQ(0, mkdir(dir.File("out.shx").c_str(), 0755));
        EXPECT_FALSE(set.Commit(Pointers(files), {}));
        EXPECT_TRUE(Contains(set.Error(), "1 of 3 files were replaced; the journal "))
            << set.Error();
        EXPECT_TRUE(Contains(set.Error(), "completes the set")) << set.Error();
    }
    EXPECT_EQ("new out.shp", Text(dir.File("out.shp")));
    // Commit stops at the rename that fails, so the third file is still the old one although its
    // own rename could have worked.
    EXPECT_EQ("old out.dbf", Text(dir.File("out.dbf")));
    ASSERT_EQ(0, rmdir(dir.File("out.shx").c_str()));
    OutputSet next;
    // Begin does the repair itself, before the new run writes anything: it carries out the two
    // renames still open in the journal. out.shp was already replaced, so the note leaves it out.
    ASSERT_TRUE(next.Begin(dir.File("out"), Paths(dir, kSet), true)) << next.Error();
    ASSERT_EQ(1u, next.Notes().size());
    EXPECT_EQ("note: completed the renames of a run that was stopped (" +
                  dir.File(".out.zrimport-journal") + "): " + dir.File("out.shx") + ", " +
                  dir.File("out.dbf") + " are that run's new files",
              next.Notes()[0]);
    for (const std::string& n : kSet) EXPECT_EQ("new " + n, Text(dir.File(n)));
    // The journal and the temporary files are used up; the lock is there because `next` still
    // holds it.
    EXPECT_EQ(Names{".out.zrimport-lock"}, Hidden(dir));
}

TEST(OutputSet, FirstRenameFails_keepsEveryOldFile) {
    TempDir dir;
    for (const std::string& n : kSet) Put(dir.File(n), "old " + n);
    {
        OutputSet set;
        ASSERT_TRUE(set.Begin(dir.File("out"), Paths(dir, kSet), true));
        auto files = Finished(dir, kSet, "new");
        ASSERT_EQ(0, unlink(dir.File("out.shp").c_str()));
        ASSERT_EQ(0, mkdir(dir.File("out.shp").c_str(), 0755));
        // With no file replaced yet, the old set is still whole, so there is nothing for a later
        // run to complete. Commit therefore leaves no journal behind, unlike after a failure
        // halfway.
        EXPECT_FALSE(set.Commit(Pointers(files), {}));
        EXPECT_TRUE(Contains(set.Error(), "; nothing was replaced")) << set.Error();
    }
    EXPECT_EQ("old out.dbf", Text(dir.File("out.dbf")));
    EXPECT_EQ(Names{}, Hidden(dir));
}

TEST(OutputSet, Leftovers_ofTheToolsOwnNamingAreRemoved) {
    TempDir dir;
    // The naming that counts is a dot, the name of a target, eight lowercase hexadecimal digits
    // and ".tmp". The names kept below each miss one part of it.
    Put(dir.File(".out.shp.0123abcd.tmp"), "a stopped run's");
    Put(dir.File(".out.dbf.deadbeef.tmp"), "a stopped run's");
    // Not of the tool's naming, or of another file: kept.
    for (const char* keep : {".out.shp.0123ABCD.tmp", ".out.shp.tmp", ".other.shp.0123abcd.tmp",
                             ".out.shp.0123abcd.tmp~"})
        Put(dir.File(keep), "someone else's");
    OutputSet set;
    ASSERT_TRUE(set.Begin(dir.File("out"), Paths(dir, kSet), true));
    ASSERT_EQ(1u, set.Notes().size());
    // One note covers both files and lists them in the order of the set, .shp before .dbf, not
    // sorted by name.
    EXPECT_EQ("note: removed 2 temporary files left by a run that was stopped: " +
                  dir.File(".out.shp.0123abcd.tmp") + ", " + dir.File(".out.dbf.deadbeef.tmp"),
              set.Notes()[0]);
    EXPECT_EQ((Names{".other.shp.0123abcd.tmp", ".out.shp.0123ABCD.tmp", ".out.shp.0123abcd.tmp~",
                     ".out.shp.tmp", ".out.zrimport-lock"}),
              Hidden(dir));
}

TEST(OutputSet, JournalsThatCannotBeFinished_areReported) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        // The journal, given the folder's real path.
        std::function<std::string(const std::string&)> journal;
        const char* error;  // part of the error; "" for none
        const char* note;   // part of the note
    };
    // The s suffix makes a string of the literal's full length; built from a plain char pointer,
    // the text would end at the first NUL.
    const std::string head = "zrimport journal 1\0"s;
    const Case cases[] = {
        {"not ours", [](const std::string&) { return "PK\3\4 a zip file"s; },
         "is not a journal of zrimport for these files", ""},
        {"cut while written",
         [&](const std::string& d) {
             // Ends in the middle of a path and has no "end" record. Renames start after the
             // journal is complete, so a cut one means that the old files are untouched, and Begin
             // succeeds with a note.
             return head + "rename\0"s + d + "/.out.shp.0123abcd.tmp\0"s + d + "/out";
         },
         "", "stopped before it replaced any file"},
        {"names a file that is gone",
         [&](const std::string& d) {
             // An octal escape takes up to three digits, so "\0001" is a NUL followed by the
             // character 1, and "\0002" a NUL followed by 2. Written as "\01", it would be a
             // single byte of value 1.
             return head + "rename\0"s + d + "/.out.shp.0123abcd.tmp\0"s + d +
                    "/out.shp\0001\0002\0end\0"s;
         },
         "is gone or is not the file the journal names", ""},
        {"names a file outside the set",
         [&](const std::string& d) {
             // The record is well formed, but its target does not belong to the set. A journal
             // must not be able to direct a rename at some other file in the folder.
             return head + "rename\0"s + d + "/.out.shp.0123abcd.tmp\0"s + d +
                    "/victim\0001\0002\0end\0"s;
         },
         "is not a journal of zrimport for these files", ""},
        {"removes a file outside the set",
         [&](const std::string& d) { return head + "remove\0"s + d + "/victim\0end\0"s; },
         "is not a journal of zrimport for these files", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // The temporary folder may be reached through a symbolic link, while the journal holds
        // resolved paths. realpath allocates the result, hence the free below.
        char* real = realpath(dir.Path().c_str(), nullptr);
        const std::string journal = c.journal(real);
        std::free(real);
        Put(dir.File(".out.zrimport-journal"), journal);
        Put(dir.File("victim"), "kept");
        OutputSet set;
        const bool ok = set.Begin(dir.File("out"), Paths(dir, kSet), true);
        if (*c.error) {
            EXPECT_FALSE(ok);
            EXPECT_TRUE(Contains(set.Error(), c.error)) << set.Error();
            // A journal that is refused stays byte for byte as it was, so the user can still look
            // at it.
            EXPECT_EQ(journal, Text(dir.File(".out.zrimport-journal")));
        } else {
            EXPECT_TRUE(ok) << set.Error();
            ASSERT_EQ(1u, set.Notes().size());
            EXPECT_TRUE(Contains(set.Notes()[0], c.note)) << set.Notes()[0];
        }
        EXPECT_EQ("kept", Text(dir.File("victim")));
    }
}

TEST(OutputSet, LockFileThatIsASymlink_isNotFollowed) {
    TempDir dir;
    Put(dir.File("victim"), "kept");
    // Opening the lock path in the plain way would go through the link and write into the victim.
    // Begin has to fail on the link itself.
    ASSERT_EQ(0, symlink(dir.File("victim").c_str(), dir.File(".out.zrimport-lock").c_str()));
    OutputSet set;
    EXPECT_FALSE(set.Begin(dir.File("out"), Paths(dir, kSet), true));
    EXPECT_TRUE(Contains(set.Error(), "cannot make the lock file")) << set.Error();
    EXPECT_EQ("kept", Text(dir.File("victim")));
}

TEST(OutputSet, Recover_withNothingToDoSaysSo) {
    TempDir dir;
    std::vector<std::string> notes;
    // An empty result means success; what was done, or that there was nothing to do, comes back
    // through `notes`. The folder is still empty afterwards, so the lock taken for the recovery,
    // if any, is gone too.
    EXPECT_EQ("", RecoverSet(dir.File("out.shp"), Paths(dir, kSet), notes));
    EXPECT_EQ(Names{"nothing to recover for '" + dir.File("out.shp") +
                    "': no journal and no temporary files of a stopped run"},
              notes);
    EXPECT_EQ(Names{}, zrtest::FolderNames(dir.Path()));
}

}  // namespace
