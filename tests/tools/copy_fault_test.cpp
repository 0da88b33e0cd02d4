// `zrimport copy` under faults injected by strace at each rename and each
// flush to disk (an I/O error, or the tool killed there), each followed by a
// run of `zrimport recover` and another copy onto the same target: the set
// is all old or all new and no temporary file is left. And two runs racing
// on one target, the first slowed between its renames.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "testsupport.h"

namespace {

using zrtest::TempDir;
using zrtest::ToolRun;
using Bytes = std::vector<unsigned char>;
using Names = std::vector<std::string>;

const std::string kParcels = zrtest::DataPath("tools/copy/parcels");
const std::string kRoads = zrtest::DataPath("tools/copy/roads");
const Names kExts = {"shp", "shx", "dbf", "prj", "cpg"};

ToolRun Zrimport(const std::string& args) { return zrtest::RunTool(ZRIMPORT_PATH, args); }

// The tool run under strace with `options` (quoted for the shell as needed).
ToolRun Traced(const std::string& options, const std::string& args) {
    return zrtest::RunTool("strace",
                           "-qq -o /dev/null " + options + " '" ZRIMPORT_PATH "' " + args);
}

bool HaveStrace() { return zrtest::RunTool("strace", "-qq -o /dev/null true").status == 0; }

void PutOld(const TempDir& dir) {
    for (const std::string& e : kExts)
        zrtest::WriteFileBytes(dir.File("out." + e), {'o', 'l', 'd'});
}

// "old", "new" or what is wrong: the set in `dir` against the old files and
// the parcels' files.
std::string SetState(const TempDir& dir) {
    int olds = 0, news = 0;
    for (const std::string& e : kExts) {
        const Bytes have = zrtest::ReadFileBytes(dir.File("out." + e));
        if (have == Bytes{'o', 'l', 'd'}) ++olds;
        if (have == zrtest::ReadFileBytes(kParcels + "." + e)) ++news;
    }
    const Names names = zrtest::FolderNames(dir.Path());
    std::string extra;
    for (const std::string& n : names)
        if (n.rfind("out.", 0) != 0) extra += " " + n;
    if (!extra.empty()) return "left in the folder:" + extra;
    if (olds == 5) return "old";
    if (news == 5) return "new";
    return std::to_string(olds) + " old and " + std::to_string(news) + " new files";
}

// How many calls of `syscall` a clean copy onto an old set makes.
int CallsOf(const std::string& syscall) {
    TempDir dir;
    PutOld(dir);
    ToolRun run = zrtest::RunTool("strace", "-qq -e trace=" + syscall + " -o '" +
                                                dir.File("trace") + "' '" ZRIMPORT_PATH "' copy " +
                                                kParcels + ".shp " + dir.File("out.shp"));
    if (run.status != 0) return -1;
    int calls = 0;
    for (char c : zrtest::ReadFileText(dir.File("trace")))
        if (c == '\n') ++calls;
    return calls;
}

TEST(CopyFaults, EveryRenameAndFlush_failedOrKilled_leavesAllOldOrAllNew) {
    if (!HaveStrace()) GTEST_SKIP() << "strace cannot trace here";
    struct Fault {
        const char* syscall;
        const char* how;  // strace's inject action
        bool killed;
    };
    const Fault faults[] = {
        {"renameat", "error=EIO", false},
        {"renameat", "signal=KILL", true},
        {"fsync", "error=EIO", false},
        {"fsync", "signal=KILL", true},
    };
    const int renames = CallsOf("renameat");
    const int flushes = CallsOf("fsync");
    // One rename per file; a flush per file, the journal, and the folder.
    ASSERT_EQ(5, renames);
    ASSERT_GE(flushes, 5 + 2);
    for (const Fault& f : faults) {
        const int calls = std::string(f.syscall) == "fsync" ? flushes : renames;
        for (int n = 1; n <= calls; ++n) {
            SCOPED_TRACE(std::string(f.syscall) + " " + f.how + " at call " + std::to_string(n));
            TempDir dir;
            PutOld(dir);
            ToolRun run = Traced(std::string("-e trace=") + f.syscall + " -e inject=" + f.syscall +
                                     ":" + f.how + ":when=" + std::to_string(n),
                                 "copy " + kParcels + ".shp " + dir.File("out.shp"));
            if (f.killed) {
                EXPECT_EQ(128 + SIGKILL, run.status) << run.err;
            } else {
                EXPECT_EQ(1, run.status) << run.err;
                EXPECT_NE(std::string::npos, run.err.find("Input/output error")) << run.err;
            }
            ToolRun recover = Zrimport("recover " + dir.File("out.shp"));
            EXPECT_EQ(0, recover.status) << recover.err;
            const std::string state = SetState(dir);
            EXPECT_TRUE(state == "old" || state == "new") << state << "\n"
                                                          << run.err << recover.err;
            ToolRun again = Zrimport("copy " + kParcels + ".shp " + dir.File("out.shp"));
            EXPECT_EQ(0, again.status) << again.err;
            EXPECT_EQ("new", SetState(dir)) << again.err;
        }
    }
}

TEST(CopyFaults, KilledAtARename_theNextCopyCompletesItAndSaysSo) {
    if (!HaveStrace()) GTEST_SKIP() << "strace cannot trace here";
    TempDir dir;
    PutOld(dir);
    Traced("-e trace=renameat -e inject=renameat:signal=KILL:when=3",
           "copy " + kParcels + ".shp " + dir.File("out.shp"));
    ToolRun again = Zrimport("copy " + kRoads + ".shp " + dir.File("out.shp"));
    EXPECT_EQ(0, again.status) << again.err;
    EXPECT_NE(std::string::npos,
              again.err.find("zrimport: note: completed the renames of a run that was stopped"))
        << again.err;
    EXPECT_EQ(zrtest::ReadFileBytes(kRoads + ".shp"), zrtest::ReadFileBytes(dir.File("out.shp")));
    EXPECT_EQ((Names{"out.shp", "out.shx"}), zrtest::FolderNames(dir.Path()));
}

TEST(CopyFaults, KilledBeforeTheJournal_theNextCopyRemovesTheTemporaries) {
    if (!HaveStrace()) GTEST_SKIP() << "strace cannot trace here";
    TempDir dir;
    PutOld(dir);
    Traced("-e trace=fsync -e inject=fsync:signal=KILL:when=3",
           "copy " + kParcels + ".shp " + dir.File("out.shp"));
    // Killed at the table's flush: the main file, index and table are there
    // under their temporary names.
    EXPECT_NE(std::string::npos, SetState(dir).find(" .out.dbf.")) << SetState(dir);
    ToolRun again = Zrimport("copy " + kParcels + ".shp " + dir.File("out.shp"));
    EXPECT_EQ(0, again.status) << again.err;
    EXPECT_NE(std::string::npos,
              again.err.find("zrimport: note: removed 3 temporary files left by a run that was "
                             "stopped: "))
        << again.err;
    EXPECT_EQ("new", SetState(dir));
}

// Starts the tool in the background with stderr to `err`; returns its pid.
pid_t Start(const std::vector<std::string>& argv, const std::string& err) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(null, 1);
        dup2(e, 2);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execvp(args[0], args.data());
        _exit(127);
    }
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CopyFaults, TwoRunsOnOneTarget_theSecondWaitsAndTheSetIsOneRunsWhole) {
    if (!HaveStrace()) GTEST_SKIP() << "strace cannot trace here";
    TempDir dir, logs;
    PutOld(dir);
    // The first run sleeps 0.4 s after each of its renames.
    const pid_t first = Start({"strace", "-qq", "-o", "/dev/null", "-e", "trace=renameat", "-e",
                               "inject=renameat:delay_exit=400000", ZRIMPORT_PATH, "copy",
                               kParcels + ".shp", dir.File("out.shp")},
                              logs.File("first"));
    // Until its journal is there, it is between its renames.
    bool between = false;
    for (int i = 0; i < 1000 && !between; ++i) {
        between = !zrtest::ReadFileBytes(dir.File(".out.zrimport-journal")).empty() &&
                  zrtest::ReadFileBytes(dir.File("out.shp")) != Bytes{'o', 'l', 'd'};
        if (!between) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(between);
    ToolRun refused = Zrimport("copy --no-wait " + kRoads + ".shp " + dir.File("out.shp"));
    EXPECT_EQ(1, refused.status);
    EXPECT_NE(std::string::npos,
              refused.err.find("' is being written by another zrimport run (process "))
        << refused.err;
    const pid_t second =
        Start({ZRIMPORT_PATH, "copy", kRoads + ".shp", dir.File("out.shp")}, logs.File("second"));
    EXPECT_EQ(0, Wait(first)) << zrtest::ReadFileText(logs.File("first"));
    EXPECT_EQ(0, Wait(second)) << zrtest::ReadFileText(logs.File("second"));
    EXPECT_NE(std::string::npos, zrtest::ReadFileText(logs.File("second"))
                                     .find("zrimport: waiting for another "
                                           "zrimport run (process "))
        << zrtest::ReadFileText(logs.File("second"));
    // The second run's set, whole: the roads have no table, so none is left.
    EXPECT_EQ(zrtest::ReadFileBytes(kRoads + ".shp"), zrtest::ReadFileBytes(dir.File("out.shp")));
    EXPECT_EQ(zrtest::ReadFileBytes(kRoads + ".shx"), zrtest::ReadFileBytes(dir.File("out.shx")));
    EXPECT_EQ((Names{"out.shp", "out.shx"}), zrtest::FolderNames(dir.Path()));
}

}  // namespace
