// The shape classes' own allocation: blocks made and deleted on any thread
// keep their contents, slabs go back to the system once their blocks are
// deleted, and blocks made on either side of a switch to the global heap are
// deleted correctly.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <cstdint>
#include <fstream>
#include <string>
#include <memory>
#include <thread>
#include <vector>

#include "shpbytes.h"
#include "shpread.h"
#include "testsupport.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSlabs = false;  // every block comes from the global heap
#else
constexpr bool kSlabs = true;
#endif

// An arc of one part whose points all hold `tag`.
zrArcViewArcShape* TaggedArc(double tag, long points) {
    auto* arc = new zrArcViewArcShape(1);
    arc->ShapeType = 3;
    arc->ShapePart[0].NumPoints = points;
    arc->ShapePart[0].Points = new zrArcViewPoint[static_cast<size_t>(points)];
    for (long k = 0; k < points; ++k) arc->ShapePart[0].Points[k] = {tag, -tag};
    arc->NumPoints = points;
    return arc;
}

bool HoldsTag(const zrArcViewArcShape& arc, double tag) {
    const zrArcViewPart& part = arc.ShapePart[0];
    for (long k = 0; k < part.NumPoints; ++k)
        if (part.Points[k].x != tag || part.Points[k].y != -tag) return false;
    return true;
}

// Whether the page holding `p` is still mapped in this process.
bool Mapped(const void* p) {
    const long page = ::sysconf(_SC_PAGESIZE);
    auto at = reinterpret_cast<std::uintptr_t>(p) & ~static_cast<std::uintptr_t>(page - 1);
    unsigned char resident;
    errno = 0;
    return ::mincore(reinterpret_cast<void*>(at), static_cast<size_t>(page), &resident) == 0 ||
           errno != ENOMEM;
}

// Whether the page holding `p` is mapped and holds memory.
bool Resident(const void* p) {
    const long page = ::sysconf(_SC_PAGESIZE);
    auto at = reinterpret_cast<std::uintptr_t>(p) & ~static_cast<std::uintptr_t>(page - 1);
    unsigned char resident = 0;
    if (::mincore(reinterpret_cast<void*>(at), static_cast<size_t>(page), &resident) != 0)
        return false;
    return (resident & 1) != 0;
}

TEST(ShapeAllocation, ManyThreads_ShapesKeepTheirPointsWhereverDeleted) {
    constexpr int kThreads = 8;
    constexpr int kShapes = 20000;
    std::vector<std::vector<zrArcViewArcShape*>> made(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &made] {
            for (int i = 0; i < kShapes; ++i) {
                // Point arrays of several sizes, the largest past the slabs' blocks.
                const long points = 1 + (i % 7) * (i % 3 == 0 ? 20 : 1);
                made[t].push_back(TaggedArc(t * 1e6 + i, points));
            }
        });
    }
    for (std::thread& th : threads) th.join();
    // Every thread's shapes are checked, then half are deleted on other threads.
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kShapes; ++i)
            ASSERT_TRUE(HoldsTag(*made[t][i], t * 1e6 + i)) << t << " " << i;
    threads.clear();
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &made] {
            auto& mine = made[(t + 1) % kThreads];
            for (size_t i = 0; i < mine.size(); i += 2) {
                delete mine[i];
                mine[i] = nullptr;
            }
        });
    }
    for (std::thread& th : threads) th.join();
    for (int t = 0; t < kThreads; ++t)
        for (int i = 1; i < kShapes; i += 2)
            ASSERT_TRUE(HoldsTag(*made[t][i], t * 1e6 + i)) << t << " " << i;
    for (auto& mine : made)
        for (zrArcViewArcShape* arc : mine) delete arc;
}

TEST(ShapeAllocation, BlocksAligned_ForEachClass) {
    std::vector<std::unique_ptr<zrArcViewShape>> keep;
    for (long n : {1L, 2L, 3L, 5L, 64L, 100L}) {
        auto* arc = TaggedArc(1, n);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(arc) % alignof(zrArcViewArcShape), 0u);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(arc->ShapePart) % alignof(zrArcViewPart), 0u);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(arc->ShapePart[0].Points) % 16, 0u) << n;
        keep.emplace_back(arc);
        keep.emplace_back(new zrArcViewPolygonShape(static_cast<long>(n)));
        keep.emplace_back(new zrArcViewPointShape);
    }
}

TEST(ShapeAllocation, ShapesOfAnEndedThread_SlabUnmappedWhenAllDeleted) {
    if (!kSlabs) GTEST_SKIP() << "blocks come from the global heap under AddressSanitizer";
    std::vector<zrArcViewArcShape*> made;
    std::thread([&made] {
        for (int i = 0; i < 50000; ++i) made.push_back(TaggedArc(i, 4));
    }).join();
    const void* first = made.front();
    const void* last = made.back()->ShapePart[0].Points;
    ASSERT_TRUE(Mapped(first));
    ASSERT_TRUE(Mapped(last));
    for (size_t i = 0; i + 1 < made.size(); ++i) delete made[i];
    EXPECT_TRUE(Mapped(last)) << "a slab with a block in use stays";
    delete made.back();
    EXPECT_FALSE(Mapped(first));
    EXPECT_FALSE(Mapped(last));
}

// Deleting most shapes gives their pages back while the slab stays for the
// shapes kept, which keep their points.
TEST(ShapeAllocation, MostShapesDeleted_TheirPagesGoBack) {
    if (!kSlabs) GTEST_SKIP() << "blocks come from the global heap under AddressSanitizer";
    constexpr int kShapes = 60000;
    constexpr int kKeepEvery = 500;
    std::vector<zrArcViewArcShape*> made;
    std::thread([&made] {
        for (int i = 0; i < kShapes; ++i) made.push_back(TaggedArc(i, 4));
    }).join();
    for (zrArcViewArcShape* arc : made) ASSERT_TRUE(Resident(arc->ShapePart[0].Points));
    // Deleted on a thread that ends, so that everything it gathered is settled.
    std::thread([&made] {
        for (int i = 0; i < kShapes; ++i) {
            if (i % kKeepEvery == 0) continue;
            delete made[i];
            made[i] = nullptr;
        }
    }).join();
    int resident = 0, pages = 0;
    for (int i = 0; i < kShapes; i += kKeepEvery) {
        ASSERT_TRUE(HoldsTag(*made[i], i)) << i;
        EXPECT_TRUE(Mapped(made[i]));
        // A page well inside the stretch of deleted shapes after a kept one.
        if (i + kKeepEvery >= kShapes) break;
        const auto* middle = reinterpret_cast<const char*>(made[i]) +
                             (reinterpret_cast<const char*>(made[i + kKeepEvery]) -
                              reinterpret_cast<const char*>(made[i])) / 2;
        if (!Mapped(middle)) continue;  // another slab lies in between
        ++pages;
        resident += Resident(middle) ? 1 : 0;
    }
    EXPECT_GT(pages, 0);
    EXPECT_EQ(resident, 0) << "of " << pages << " pages between kept shapes";
    // The page after the one where a kept shape ends holds only deleted
    // shapes' blocks (one of which may run into it from the kept page).
    int after = 0, residentAfter = 0;
    for (int i = 0; i + kKeepEvery < kShapes; i += kKeepEvery) {
        const auto* end = reinterpret_cast<const char*>(made[i]->ShapePart[0].Points + 4);
        const char* next = reinterpret_cast<const char*>(
            (reinterpret_cast<std::uintptr_t>(end - 1) | 4095) + 1);
        if (next >= reinterpret_cast<const char*>(made[i + kKeepEvery]) || !Mapped(next)) continue;
        ++after;
        residentAfter += Resident(next) ? 1 : 0;
    }
    EXPECT_GT(after, 0);
    EXPECT_EQ(residentAfter, 0) << "of " << after << " pages just after kept shapes";
    for (zrArcViewArcShape* arc : made) delete arc;
}

// Deleting back and forth between two slabs, and between slabs and the
// records that run across a slab's end, on a thread that goes on: each slab
// stays while a block of it is in use and is unmapped once the last goes.
TEST(ShapeAllocation, DeletesAlternatingBetweenSlabs_KeptShapesStayAndSlabsGo) {
    if (!kSlabs) GTEST_SKIP() << "blocks come from the global heap under AddressSanitizer";
    constexpr int kShapes = 60000;
    constexpr int kKeepEvery = 700;
    std::vector<zrArcViewArcShape*> made;
    std::thread([&made] {
        // Point arrays of several sizes, so that records run across slab ends.
        for (int i = 0; i < kShapes; ++i) made.push_back(TaggedArc(i, 1 + i % 9));
    }).join();
    const void* first = made.front();
    const void* last = made[(kShapes - 1) / kKeepEvery * kKeepEvery]->ShapePart[0].Points;
    auto drop = [&made](int i) {
        if (i % kKeepEvery == 0) return;
        delete made[i];
        made[i] = nullptr;
    };
    for (int i = 0; i < kShapes / 2; ++i) {
        drop(i);
        drop(i + kShapes / 2);
    }
    for (int i = 0; i < kShapes; i += kKeepEvery) ASSERT_TRUE(HoldsTag(*made[i], i)) << i;
    EXPECT_TRUE(Mapped(first));
    EXPECT_TRUE(Mapped(last));
    for (int i = kShapes - 1; i >= 0; --i) delete made[i];
    EXPECT_FALSE(Mapped(first));
    EXPECT_FALSE(Mapped(last));
}

// The slab of a thread that ended is where the next thread goes on.
TEST(ShapeAllocation, ShortLivedThreads_GoOnInTheSlabHandedOn) {
    if (!kSlabs) GTEST_SKIP() << "blocks come from the global heap under AddressSanitizer";
    constexpr int kThreads = 50;
    std::vector<zrArcViewArcShape*> kept;
    for (int t = 0; t < kThreads; ++t) {
        std::thread([&kept, t] {
            for (int i = 0; i < 3; ++i) kept.push_back(TaggedArc(t * 10 + i, 4));
        }).join();
    }
    auto slabOf = [](const void* p) { return reinterpret_cast<std::uintptr_t>(p) >> 21; };
    int sameSlab = 0;
    for (size_t i = 3; i < kept.size(); i += 3)
        sameSlab += slabOf(kept[i]) == slabOf(kept[i - 3]) ? 1 : 0;
    EXPECT_GE(sameSlab, kThreads - 3);
    for (size_t i = 0; i < kept.size(); ++i)
        ASSERT_TRUE(HoldsTag(*kept[i], static_cast<double>((i / 3) * 10 + i % 3))) << i;
    for (zrArcViewArcShape* arc : kept) delete arc;
}

// The process's mapped memory in KiB.
long MappedKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0) return std::stol(line.substr(7));
    return -1;
}

// A large read maps room ahead of the shapes and has pages made meanwhile;
// what it did not reach is given back when the read ends, and everything
// when the shapes go.
// Whether the process is down to the calling thread within `limit`.
bool OnlyThisThreadWithin(std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int threads = 0;
        for (const auto& e : std::filesystem::directory_iterator("/proc/self/task")) {
            (void)e;
            ++threads;
        }
        if (threads == 1) return true;
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

TEST(ShapeAllocation, LargeRead_RoomAheadGivenBack) {
    const int kRecords = 200000;
    shptest::Bytes b = shptest::Header(3, {0, 0, 10, 10});
    for (int i = 0; i < kRecords; ++i) {
        shptest::Record r;
        r.type = 3;
        r.starts = {0};
        r.xy = {double(i), 1, double(i) + 1, 2, double(i) + 2, 3, double(i) + 3, 4};
        shptest::AppendRecord(b, i + 1, r);
    }
    shptest::Finish(b);
    zrtest::TempDir dir;
    const std::string path = dir.File("arcs.shp");
    zrtest::WriteFileBytes(path, b);

    std::thread([&path, kRecords] {
        // A first read starts the helper threads.
        zrArcViewShapeReader reader;
        shptest::ReadFile(reader, path);
        reader.DeleteShapes();
        const long before = MappedKiB();
        shptest::ReadFile(reader, path);
        ASSERT_EQ(reader.GetNumShapes(), kRecords);
        const long afterRead = MappedKiB();
        for (long i = 0; i < reader.GetNumShapes(); i += 997) {
            const auto* arc = static_cast<const zrArcViewArcShape*>(reader.GetShape2(i));
            ASSERT_EQ(arc->NumPoints, 4);
            ASSERT_EQ(arc->ShapePart[0].Points[3].x, double(i) + 3) << i;
        }
        reader.DeleteShapes();
        const long afterDelete = MappedKiB();
        // The shapes take about what the file does; room reserved for the
        // half more that smaller records could need is not kept.
        const long fileKiB = static_cast<long>(kRecords) * (8 + 44 + 4 + 64) / 1024;
        EXPECT_LT(afterRead - before, 2 * fileKiB + 8 * 1024);
        EXPECT_LT(afterDelete - before, 8 * 1024);
    }).join();

    // The helpers end once the reads are over: the library keeps no thread.
    EXPECT_TRUE(OnlyThisThreadWithin(std::chrono::seconds(5)));

    // A child process, which has none of the helpers, reads as well.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        zrArcViewShapeReader reader;
        shptest::ReadFile(reader, path);
        ::_exit(reader.GetNumShapes() == kRecords ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

TEST(ShapeAllocation, MakeAndDeleteOneAtATime_ReusesTheSameMemory) {
    if (!kSlabs) GTEST_SKIP() << "blocks come from the global heap under AddressSanitizer";
    std::thread([] {
        auto* arc = TaggedArc(0, 4);
        const void* shape = arc;
        const void* points = arc->ShapePart[0].Points;
        delete arc;
        for (int i = 1; i < 200000; ++i) {
            arc = TaggedArc(i, 4);
            ASSERT_EQ(static_cast<const void*>(arc), shape) << i;
            ASSERT_EQ(static_cast<const void*>(arc->ShapePart[0].Points), points) << i;
            delete arc;
        }
    }).join();
}

// Once no new slab can be mapped (an address-space limit), blocks come from
// the global heap and the slab left behind is never carved from or left
// twice: every shape made keeps its points until it is deleted.
TEST(ShapeAllocation, NoSlabToBeHad_ShapesKeepTheirPoints) {
    if (!kSlabs) GTEST_SKIP() << "blocks come from the global heap under AddressSanitizer";
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int failed = 0;
        std::thread([&failed] {
            std::ifstream statm("/proc/self/statm");
            unsigned long pages = 0;
            statm >> pages;
            // Room for a few slabs and some heap, then nothing.
            const rlim_t limit = pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) + (12 << 20);
            const rlimit as{limit, limit};
            if (setrlimit(RLIMIT_AS, &as) != 0) {
                failed = 2;
                return;
            }
            std::vector<zrArcViewArcShape*> made;
            made.reserve(200000);
            int refused = 0;
            for (int i = 0; i < 200000 && refused < 100; ++i) {
                try {
                    made.push_back(TaggedArc(static_cast<double>(made.size()), 4));
                } catch (const std::bad_alloc&) {
                    ++refused;
                }
            }
            for (size_t i = 0; i < made.size(); ++i)
                if (!HoldsTag(*made[i], static_cast<double>(i))) failed = 1;
            for (zrArcViewArcShape* arc : made) delete arc;
        }).join();
        _exit(failed);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    ASSERT_TRUE(WIFEXITED(status)) << "stopped by signal " << WTERMSIG(status);
    EXPECT_EQ(0, WEXITSTATUS(status));
}

TEST(ShapeAllocation, SwitchToGlobalHeap_BlocksOfBothSidesDeleted) {
    zrArcViewArcShape* before = TaggedArc(1, 4);
    zrShapeBlocksFromGlobalHeap(true);
    zrArcViewArcShape* during = TaggedArc(2, 4);
    zrArcViewPart* parts = new zrArcViewPart[3];
    zrShapeBlocksFromGlobalHeap(false);
    zrArcViewArcShape* after = TaggedArc(3, 4);
    EXPECT_TRUE(HoldsTag(*before, 1));
    EXPECT_TRUE(HoldsTag(*during, 2));
    EXPECT_TRUE(HoldsTag(*after, 3));
    delete before;
    delete[] parts;
    delete during;
    delete after;
}

// Callers that used the other standard forms of new before the classes had
// allocation functions of their own still build and work.
TEST(ShapeAllocation, NothrowAndPlacementForms_StillAvailable) {
    zrArcViewPolygonShape* shape = new (std::nothrow) zrArcViewPolygonShape(1);
    ASSERT_NE(shape, nullptr);
    shape->ShapePart[0].Points = new (std::nothrow) zrArcViewPoint[3];
    ASSERT_NE(shape->ShapePart[0].Points, nullptr);
    shape->ShapePart[0].NumPoints = 3;
    shape->ShapePart[0].Points[2] = {1.5, -2.5};
    EXPECT_EQ(shape->ShapePart[0].Points[2].x, 1.5);
    delete shape;

    alignas(zrArcViewPart) unsigned char storage[sizeof(zrArcViewPart)];
    auto* part = new (storage) zrArcViewPart;
    EXPECT_EQ(part->NumPoints, 0);
    part->~zrArcViewPart();
    delete[] new (std::nothrow) zrArcViewPart[2];
}

}  // namespace
