// Slab allocation of the shape classes' blocks.
//
// A file of many small records makes three small blocks per record; through
// the global heap they cost an allocation each, a page fault every few dozen
// records, and on deletion millions of freed chunks that the heap merges
// later at the caller's expense. Here a thread bumps a pointer through a slab
// (blocks of every size together, so that a record's shape, parts and points
// lie side by side), and a slab is unmapped as soon as none of its blocks is
// in use.
//
// Counting. A slab counts its blocks in use without an atomic step per
// allocation: the owning thread counts what it hands out and adds that count
// once, when it leaves the slab; until then the count carries a large bias,
// so it cannot reach zero while the owner is there. Every free subtracts one.
// The count reaches zero exactly once, after the owner left, the last block
// went and no thread still holds the slab, and whoever brings it there unmaps
// the slab.
//
// Giving pages back. Each 4 KiB page counts the blocks that start in it, in
// the same way (the owner adds its count when its cursor moves past the page;
// a bias keeps the page open until then). A page holds only its own blocks
// and the tail of one block of the page before, since no block is larger than
// a page; so a page whose count is zero, and whose predecessor's count is
// zero or whose predecessor's last block ends inside it, holds nothing and is
// returned with MADV_DONTNEED. A freeing thread gathers
// such pages into a run and returns the run in one call (when the run stops
// growing, or the thread has gone on to free from two other slabs, or it
// ends), and takes its frees from a page's count in one step per page. While
// it gathers, it holds the slab (a pin in the slab's count), so the slab is
// not unmapped and reused under it. A slab whose last block goes meanwhile is
// unmapped with nothing returned first: deleting every shape in order costs
// one call per slab.
//
// Huge pages only where they pay: a thread's first slab is of ordinary pages
// (a thread that makes a few shapes costs a few pages), later ones are marked
// for huge pages. A thread that ends hands its partly used slab on to the
// next thread that needs one, instead of leaving its room unused.
//
// Under AddressSanitizer every block comes from the global heap, so that its
// checks of leaks, overflows and uses after free see each block.
#include "shpalloc.h"

#include <pthread.h>
#include <sys/mman.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <condition_variable>
#include <mutex>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define ZR_SHPALLOC_GLOBAL_ONLY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZR_SHPALLOC_GLOBAL_ONLY 1
#endif
#endif

namespace zrshpalloc {
namespace {

std::atomic<bool> globalOnly{false};

void* FromGlobal(std::size_t n) { return ::operator new(n); }

#ifndef ZR_SHPALLOC_GLOBAL_ONLY

constexpr std::size_t kSlab = std::size_t{2} << 20;
constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 1024;  // larger blocks come from the global heap
constexpr unsigned kPageBits = 12;
constexpr std::size_t kPage = std::size_t{1} << kPageBits;
constexpr std::size_t kPages = kSlab / kPage;
// The count of a slab or page while its owner may still add blocks to it.
constexpr long kOwned = long{1} << 40;
// The count of a slab handed on by a thread that ended, for the next to take.
constexpr long kHandedOn = long{1} << 32;
constexpr int kOpen = 1 << 30;

struct Slab {
    std::atomic<long> inUse{kOwned};
    // Whether the slab is kept off huge pages, as it is once it returns pages:
    // the system would otherwise fill the returned pages again to make a huge page.
    std::atomic<bool> small{false};
    std::atomic<int> pageBlocks[kPages];
    // The block that runs on from each page into the next, by its place in
    // the page plus one (0: none), and whether it was freed.
    std::atomic<std::uint16_t> crossing[kPages];
    std::atomic<bool> crossingFreed[kPages];
    Slab() { Open(0, kPages); }
    void Open(std::size_t from, std::size_t to) {
        for (std::size_t page = from; page < to; ++page) {
            pageBlocks[page].store(kOpen, std::memory_order_relaxed);
            crossing[page].store(0, std::memory_order_relaxed);
            crossingFreed[page].store(false, std::memory_order_relaxed);
        }
    }
};
// The slab's counts, then its blocks.
constexpr std::size_t kHeader = (sizeof(Slab) + 63) & ~std::size_t{63};

// Which 2 MiB regions of the address space are slabs, so that a free tells a
// slab block from a global heap block by its address alone: one bit per
// region, in leaves of 2^13 regions made on first use and kept.
constexpr unsigned kRegionBits = 21;
constexpr unsigned kLeafBits = 13;
constexpr unsigned kAddressBits = 47;
constexpr std::size_t kLeaves = std::size_t{1} << (kAddressBits - kRegionBits - kLeafBits);
constexpr std::size_t kLeafWords = (std::size_t{1} << kLeafBits) / 64;

struct Leaf {
    std::atomic<std::uint64_t> words[kLeafWords];
};

std::atomic<Leaf*> leaves[kLeaves];

Leaf* LeafOf(std::uintptr_t region, bool make) {
    std::atomic<Leaf*>& slot = leaves[region >> kLeafBits];
    Leaf* leaf = slot.load(std::memory_order_acquire);
    if (leaf || !make) return leaf;
    auto* fresh = static_cast<Leaf*>(std::calloc(1, sizeof(Leaf)));
    if (!fresh) return nullptr;
    if (slot.compare_exchange_strong(leaf, fresh, std::memory_order_acq_rel)) return fresh;
    std::free(fresh);
    return leaf;
}

bool Mark(std::uintptr_t base) {
    const std::uintptr_t region = base >> kRegionBits;
    Leaf* leaf = LeafOf(region, true);
    if (!leaf) return false;
    const std::uintptr_t bit = region & ((1u << kLeafBits) - 1);
    leaf->words[bit / 64].fetch_or(std::uint64_t{1} << (bit % 64), std::memory_order_release);
    return true;
}

void Unmark(std::uintptr_t base) {
    const std::uintptr_t region = base >> kRegionBits;
    const std::uintptr_t bit = region & ((1u << kLeafBits) - 1);
    LeafOf(region, false)
        ->words[bit / 64]
        .fetch_and(~(std::uint64_t{1} << (bit % 64)), std::memory_order_release);
}

bool IsSlab(std::uintptr_t base) {
    const std::uintptr_t region = base >> kRegionBits;
    if ((region >> kLeafBits) >= kLeaves) return false;
    Leaf* leaf = LeafOf(region, false);
    if (!leaf) return false;
    const std::uintptr_t bit = region & ((1u << kLeafBits) - 1);
    return leaf->words[bit / 64].load(std::memory_order_acquire) >> (bit % 64) & 1;
}

// A fresh region of a slab's size and alignment, marked as a slab, or null.
void* MapRegion(bool huge) {
    void* got =
        ::mmap(nullptr, 2 * kSlab, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (got == MAP_FAILED) return nullptr;
    const auto at = reinterpret_cast<std::uintptr_t>(got);
    const std::uintptr_t base = (at + kSlab - 1) & ~(kSlab - 1);
    if (base > at) ::munmap(got, base - at);
    if (base + kSlab < at + 2 * kSlab)
        ::munmap(reinterpret_cast<void*>(base + kSlab), at + kSlab - base);
    void* region = reinterpret_cast<void*>(base);
    if ((base >> (kRegionBits + kLeafBits)) >= kLeaves || !Mark(base)) {
        ::munmap(region, kSlab);
        return nullptr;
    }
#if defined(MADV_HUGEPAGE) && defined(MADV_NOHUGEPAGE)
    ::madvise(region, kSlab, huge ? MADV_HUGEPAGE : MADV_NOHUGEPAGE);
#endif
    return region;
}

// Starts a slab in a region (which its first write may fault in).
Slab* MakeSlab(void* region, bool huge) {
    Slab* made = new (region) Slab;
    made->small.store(!huge, std::memory_order_relaxed);
    return made;
}

// A fresh slab, or null.
Slab* MapSlab(bool huge) {
    void* region = MapRegion(huge);
    return region ? MakeSlab(region, huge) : nullptr;
}

void UnmapRegion(void* region) {
    Unmark(reinterpret_cast<std::uintptr_t>(region));
    ::munmap(region, kSlab);
}

void UnmapSlab(Slab* slab) { UnmapRegion(slab); }

char* PageAt(Slab* slab, std::size_t page) { return reinterpret_cast<char*>(slab) + page * kPage; }

void Reclaim(Slab* slab);

// Takes `n` from a slab's count; unmaps the slab when that was the last.
void Drop(Slab* slab, long n) {
    const long left = slab->inUse.fetch_sub(n, std::memory_order_acq_rel) - n;
    if (left == 0) UnmapSlab(slab);
    if (left == kHandedOn) Reclaim(slab);
}

// What a thread has gathered from its frees: pages that hold nothing, to be
// returned in one call, and the blocks freed from one page, to be taken from
// that page's count in one step. Both belong to one slab, pinned meanwhile.
struct Frees {
    Slab* slab = nullptr;
    std::size_t page = 0;
    int blocks = 0;
    std::size_t runFrom = 0, runTo = 0;  // pages [runFrom, runTo)
};

// The slab freed from before the one being freed from, held as well: a
// record's blocks may lie on both sides of a slab's end, so deleting shapes
// in order comes back to the earlier slab for its last blocks, and that slab
// is then unmapped whole instead of first returning its pages. Thread-local
// in the model the cursor below explains.
#define ZR_SHPALLOC_TLS __attribute__((tls_model("initial-exec")))
thread_local Frees earlierFrees ZR_SHPALLOC_TLS;

void ReturnRun(Frees& f) {
    if (f.runTo > f.runFrom) {
#ifdef MADV_NOHUGEPAGE
        if (!f.slab->small.exchange(true, std::memory_order_relaxed))
            ::madvise(f.slab, kSlab, MADV_NOHUGEPAGE);
#endif
        ::madvise(PageAt(f.slab, f.runFrom), (f.runTo - f.runFrom) * kPage, MADV_DONTNEED);
    }
    f.runFrom = f.runTo = 0;
}

void AddToRun(Frees& f, std::size_t page) {
    if (page >= f.runFrom && page < f.runTo) return;
    if (page != f.runTo) {
        ReturnRun(f);
        f.runFrom = page;
    }
    f.runTo = page + 1;
}

bool Empty(const Slab* slab, std::size_t page) {
    return slab->pageBlocks[page].load(std::memory_order_seq_cst) == 0;
}

// The page holds no block start any more: it is empty unless a block in use
// runs into it from the page before, and the page after is empty when it
// holds no block start either. (A freed block that ran on into an empty
// page empties that page too: see Release.)
bool NothingRunsOn(const Slab* slab, std::size_t page) {
    return slab->crossing[page].load(std::memory_order_relaxed) == 0 ||
           slab->crossingFreed[page].load(std::memory_order_seq_cst) || Empty(slab, page);
}

void PageEmptied(Frees& f, std::size_t page) {
    if (page > 0 && NothingRunsOn(f.slab, page - 1)) AddToRun(f, page);
    if (page + 1 < kPages && Empty(f.slab, page + 1)) AddToRun(f, page + 1);
}

void TakeFromPage(Frees& f) {
    if (f.blocks == 0) return;
    std::atomic<int>& n = f.slab->pageBlocks[f.page];
    if (n.fetch_sub(f.blocks, std::memory_order_seq_cst) == f.blocks) PageEmptied(f, f.page);
    f.blocks = 0;
}

// Returns what was gathered and lets the slab go.
void Settle(Frees& f) {
    if (!f.slab) return;
    TakeFromPage(f);
    ReturnRun(f);
    Slab* slab = f.slab;
    f.slab = nullptr;
    Drop(slab, 1);
}

// Forgets what was gathered from a slab that holds no block any more.
void Forget(Frees& f) {
    f.blocks = 0;
    f.runFrom = f.runTo = 0;
    f.slab = nullptr;
}

struct Cursor {
    char* next;
    char* end;
    Slab* slab;
    long handedOut;
    std::size_t page;  // the page of the last block handed out
    int pageBlocks;    // blocks handed out that start in it
    int slabsMade;
};

// The owner's blocks of the page it has moved past join the page's count.
void ClosePage(Cursor& c, Frees& f) {
    std::atomic<int>& n = c.slab->pageBlocks[c.page];
    const int add = c.pageBlocks - kOpen;
    c.pageBlocks = 0;
    if (n.fetch_add(add, std::memory_order_acq_rel) + add == 0) {
        if (f.slab == c.slab) PageEmptied(f, c.page);
        else if (earlierFrees.slab == c.slab) PageEmptied(earlierFrees, c.page);
    }
}

// The owner leaves its slab: its counts join the slab's.
void Leave(Cursor& c, Frees& f) {
    ClosePage(c, f);
    const long add = c.handedOut - kOwned;
    if (c.slab->inUse.fetch_add(add, std::memory_order_acq_rel) + add == 0) {
        if (f.slab == c.slab) Forget(f);
        if (earlierFrees.slab == c.slab) Forget(earlierFrees);
        UnmapSlab(c.slab);
    }
    c.slab = nullptr;
}

// Partly used slabs of threads that ended, for the next threads to go on
// with. A slab in the list holds, instead of its owner's bias, a smaller one,
// so that whoever frees its last block can tell and take it out to unmap it.
struct HandedOnSlab {
    Slab* slab;
    char* next;
};
struct Handed {
    std::mutex lock;
    HandedOnSlab slabs[16];
    int count = 0;
};
Handed* NewHanded();
Handed& HandedOn() {
    static Handed* handed = NewHanded();  // never destroyed: threads may end after exit starts
    return *handed;
}

// Takes a slab that holds only the list's bias out of the list and unmaps it.
void Reclaim(Slab* slab) {
    Handed& h = HandedOn();
    {
        std::lock_guard<std::mutex> hold(h.lock);
        int i = 0;
        while (i < h.count && h.slabs[i].slab != slab) ++i;
        if (i == h.count) return;  // taken by a thread meanwhile
        h.slabs[i] = h.slabs[--h.count];
    }
    Drop(slab, kHandedOn);
}

// The calling thread's slab and frees. Plain thread-local data, so reaching it
// costs no guard, in the initial-exec model, so it is found without a call
// each time (a few bytes of the static room the system keeps for such
// libraries); the object below settles both at thread end.
thread_local Cursor cursor ZR_SHPALLOC_TLS;
thread_local Frees frees ZR_SHPALLOC_TLS;
thread_local bool threadEnded ZR_SHPALLOC_TLS = false;

// Every block of the owner's slab is free and nobody else looks at it: the
// slab starts over, so that making and deleting one shape at a time keeps
// reusing the same memory.
void StartOver(Cursor& c) {
    c.slab->Open(0, c.page + 1);
    // What a large read filled goes back; a few pages stay for the next shapes.
    constexpr std::size_t kKeptPages = 16;
    if (c.page >= kKeptPages) {
#ifdef MADV_NOHUGEPAGE
        if (!c.slab->small.exchange(true, std::memory_order_relaxed))
            ::madvise(c.slab, kSlab, MADV_NOHUGEPAGE);
#endif
        // To the slab's end: a huge page made the pages past the cursor too.
        ::madvise(PageAt(c.slab, kKeptPages), (kPages - kKeptPages) * kPage, MADV_DONTNEED);
    }
    c.slab->inUse.store(kOwned, std::memory_order_relaxed);
    c.handedOut = 0;
    c.page = 0;
    c.pageBlocks = 0;
    c.next = reinterpret_cast<char*>(c.slab) + kHeader;
}
// Puts the thread's slab on the list when enough of it is left; the next
// owner starts on a fresh page, which nobody else can be returning (or where
// the slab starts, when none of its blocks is in use).
bool HandOn(Cursor& c, Frees& f) {
    // A slab whose blocks are all free, which nobody holds, starts over.
    const bool empty =
        c.handedOut + c.slab->inUse.load(std::memory_order_acquire) == kOwned;
    if (empty) StartOver(c);
    const auto base = reinterpret_cast<std::uintptr_t>(c.slab);
    const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(c.next);
    const std::uintptr_t resume = empty ? at : (at + kPage - 1) & ~(kPage - 1);
    if (base + kSlab - resume < kSlab / 8) return false;
    Handed& h = HandedOn();
    std::lock_guard<std::mutex> hold(h.lock);
    if (h.count == static_cast<int>(std::size(h.slabs))) return false;
    // The next owner goes on in the page it starts in, which stays open.
    if (!empty) ClosePage(c, f);
    c.slab->inUse.fetch_add(c.handedOut - kOwned + kHandedOn, std::memory_order_acq_rel);
    h.slabs[h.count++] = {c.slab, reinterpret_cast<char*>(resume)};
    return true;
}

bool TakeHandedOn(Cursor& c) {
    Handed& h = HandedOn();
    std::lock_guard<std::mutex> hold(h.lock);
    if (h.count == 0) return false;
    const HandedOnSlab taken = h.slabs[--h.count];
    taken.slab->inUse.fetch_add(kOwned - kHandedOn, std::memory_order_acq_rel);
    c.slab = taken.slab;
    c.next = taken.next;
    c.end = reinterpret_cast<char*>(taken.slab) + kSlab;
    c.handedOut = 0;
    c.page = static_cast<std::size_t>(taken.next - reinterpret_cast<char*>(taken.slab)) >> kPageBits;
    c.pageBlocks = 0;
    return true;
}

// Prefaulting while reading. A thread told to expect many blocks keeps a few
// slabs ahead of its cursor, and a helper thread makes their pages (the
// system's zeroing of fresh memory, the larger part of the cost of a large
// read in a fresh process) while the reading thread fills the slab before.
constexpr int kAhead = 8;
// Helpers, since fresh memory can take longer to make than to fill.
constexpr int kHelpers = 3;

struct Prefaulter {
    std::mutex lock;
    std::condition_variable work, idle;
    void* jobs[64];  // a ring, oldest first: the slab needed next
    int first = 0;
    int count = 0;
    int busy = 0;
    int started = 0;
};
Prefaulter* NewPrefaulter();
Prefaulter& ThePrefaulter() {
    static Prefaulter* p = NewPrefaulter();  // never destroyed: a helper may still be ending at exit
    return *p;
}

// A child process has none of its parent's helpers, and a lock held at the
// fork stays held: both start afresh there (pages not yet made are then made
// by whoever writes them).
Prefaulter* prefaulterMade = nullptr;
Handed* handedMade = nullptr;
void AfterForkInChild() {
    if (prefaulterMade) {
        Prefaulter* p = prefaulterMade;
        new (&p->lock) std::mutex;
        new (&p->work) std::condition_variable;
        new (&p->idle) std::condition_variable;
        p->first = p->count = p->busy = p->started = 0;
    }
    if (handedMade) new (&handedMade->lock) std::mutex;
}
void WatchForks() {
    static const bool watching = ::pthread_atfork(nullptr, nullptr, AfterForkInChild) == 0;
    (void)watching;
}
Prefaulter* NewPrefaulter() {
    WatchForks();
    return prefaulterMade = new Prefaulter;
}
Handed* NewHanded() {
    WatchForks();
    return handedMade = new Handed;
}

// Makes a region's pages without changing what they hold.
void Populate(void* region) {
#ifdef MADV_POPULATE_WRITE
    ::madvise(region, kSlab, MADV_POPULATE_WRITE);
#else
    (void)region;
#endif
}

// How long a helper waits for more work before it ends: the library keeps no
// thread of its own between reads, and the next large read starts helpers anew.
constexpr std::chrono::milliseconds kHelperIdle{200};

void PrefaultLoop() {
    Prefaulter& p = ThePrefaulter();
    std::unique_lock<std::mutex> hold(p.lock);
    for (;;) {
        if (!p.work.wait_for(hold, kHelperIdle, [&p] { return p.count > 0; })) {
            --p.started;
            return;
        }
        void* region = p.jobs[p.first];
        p.first = (p.first + 1) % static_cast<int>(std::size(p.jobs));
        --p.count;
        ++p.busy;
        hold.unlock();
        Populate(region);
        hold.lock();
        --p.busy;
        if (p.count == 0 && p.busy == 0) p.idle.notify_all();
    }
}

void* PrefaultThread(void*) {
    PrefaultLoop();
    return nullptr;
}

// Asks for the slab's pages to be made; false when no helper can take it.
bool QueuePrefault(void* region) {
    Prefaulter& p = ThePrefaulter();
    std::lock_guard<std::mutex> hold(p.lock);
    while (p.started < kHelpers) {
        // A small stack: the helpers call nothing deep.
        pthread_attr_t attr;
        pthread_t helper;
        bool made = ::pthread_attr_init(&attr) == 0;
        made = made && ::pthread_attr_setstacksize(&attr, std::size_t{64} << 10) == 0 &&
               ::pthread_create(&helper, &attr, PrefaultThread, nullptr) == 0;
        ::pthread_attr_destroy(&attr);
        if (!made) {
            if (p.started == 0) return false;
            break;
        }
        ::pthread_detach(helper);
        ++p.started;
    }
    const int size = static_cast<int>(std::size(p.jobs));
    if (p.count == size) return false;
    p.jobs[(p.first + p.count) % size] = region;
    ++p.count;
    p.work.notify_one();
    return true;
}

// Waits until no slab is being made, so that a spare's pages can be dropped
// without the helper making them again behind.
void WaitForPrefaults() {
    Prefaulter& p = ThePrefaulter();
    std::unique_lock<std::mutex> hold(p.lock);
    p.idle.wait(hold, [&p] { return p.count == 0 && p.busy == 0; });
}

// A run of regions reserved at once for an expected read, so that the
// reading thread makes no mapping calls while the helpers fault pages in
// (those calls would wait for them); the regions from `next` on are not yet
// started as slabs, and the first `queued` of them are being faulted in.
struct Spares {
    char* next;
    char* end;
    int queued;
};
thread_local Spares spares ZR_SHPALLOC_TLS;

// The most slabs reserved in one run.
constexpr std::size_t kLongestReserve = 256;

void QueueAhead(Spares& sp) {
    while (sp.queued < kAhead &&
           sp.next + static_cast<std::size_t>(sp.queued) * kSlab < sp.end &&
           QueuePrefault(sp.next + static_cast<std::size_t>(sp.queued) * kSlab))
        ++sp.queued;
}

void Reserve(Spares& sp, std::size_t bytes) {
    std::size_t slabs = (bytes + kSlab - 1) / kSlab;
    if (slabs > kLongestReserve) slabs = kLongestReserve;
    if (slabs < 2) return;  // too little to be worth it
    const std::size_t length = slabs * kSlab;
    void* got = ::mmap(nullptr, length + kSlab, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (got == MAP_FAILED) return;
    const auto at = reinterpret_cast<std::uintptr_t>(got);
    const std::uintptr_t base = (at + kSlab - 1) & ~(kSlab - 1);
    if (base > at) ::munmap(got, base - at);
    if (base + length < at + length + kSlab)
        ::munmap(reinterpret_cast<void*>(base + length), at + kSlab - base);
    std::size_t marked = 0;
    while (marked < slabs && (base >> (kRegionBits + kLeafBits)) < kLeaves &&
           Mark(base + marked * kSlab))
        ++marked;
    if (marked < slabs)
        ::munmap(reinterpret_cast<void*>(base + marked * kSlab), (slabs - marked) * kSlab);
    if (marked == 0) return;
#ifdef MADV_HUGEPAGE
    ::madvise(reinterpret_cast<void*>(base), marked * kSlab, MADV_HUGEPAGE);
#endif
    sp.next = reinterpret_cast<char*>(base);
    sp.end = sp.next + marked * kSlab;
    sp.queued = 0;
    QueueAhead(sp);
}

// The next reserved region, started as a slab, or null.
Slab* TakeSpare() {
    Spares& sp = spares;
    if (sp.next == sp.end) return nullptr;
    void* region = sp.next;
    sp.next += kSlab;
    if (sp.queued > 0) --sp.queued;
    QueueAhead(sp);
    return MakeSlab(region, true);
}

// Gives back the reserved regions not reached.
void SettleSpares() {
    Spares& sp = spares;
    if (sp.next == sp.end) return;
    WaitForPrefaults();
    for (char* region = sp.next; region < sp.end; region += kSlab)
        Unmark(reinterpret_cast<std::uintptr_t>(region));
    ::munmap(sp.next, static_cast<std::size_t>(sp.end - sp.next));
    sp = Spares{};
}

struct ThreadEnd {
    bool armed = false;
    ~ThreadEnd() {
        SettleSpares();
        Settle(frees);
        Settle(earlierFrees);
        if (cursor.slab && !HandOn(cursor, frees)) Leave(cursor, frees);
        cursor = Cursor{};
        threadEnded = true;
    }
};
thread_local ThreadEnd threadEnd;

// Moves the cursor to a slab with room; false when none could be had.
bool Refill(Cursor& c) {
    if (threadEnded) return false;
    threadEnd.armed = true;  // makes sure the thread's slab is settled at its end
    if (c.slab) {
        Leave(c, frees);
        // Left, and maybe unmapped: nothing more is carved from it, nor is it
        // left again when no other slab can be had.
        c.slab = nullptr;
        c.next = c.end = nullptr;
    }
    if (c.slabsMade == 0 && TakeHandedOn(c)) return true;
    Slab* fresh = TakeSpare();
    if (!fresh) fresh = MapSlab(c.slabsMade > 0);
    if (!fresh) return false;
    ++c.slabsMade;
    c.slab = fresh;
    c.next = reinterpret_cast<char*>(fresh) + kHeader;
    c.end = reinterpret_cast<char*>(fresh) + kSlab;
    c.handedOut = 0;
    c.page = 0;
    c.pageBlocks = 0;
    return true;
}

#endif

}  // namespace

void* Allocate(std::size_t n) {
#ifdef ZR_SHPALLOC_GLOBAL_ONLY
    return FromGlobal(n);
#else
    if (n == 0) n = 1;
    if (n > kLargest || globalOnly.load(std::memory_order_relaxed)) return FromGlobal(n);
    const std::size_t size = (n + kGrain - 1) & ~(kGrain - 1);
    Cursor& c = cursor;
    if (static_cast<std::size_t>(c.end - c.next) < size && !Refill(c)) return FromGlobal(n);
    char* p = c.next;
    const std::size_t page = static_cast<std::size_t>(p - reinterpret_cast<char*>(c.slab)) >> kPageBits;
    if (page != c.page) {
        ClosePage(c, frees);
        c.page = page;
    }
    ++c.pageBlocks;
    c.next += size;
    if (static_cast<std::size_t>(c.next - 1 - reinterpret_cast<char*>(c.slab)) >> kPageBits != page)
        c.slab->crossing[page].store(
            static_cast<std::uint16_t>((reinterpret_cast<std::uintptr_t>(p) & (kPage - 1)) + 1),
            std::memory_order_relaxed);
    ++c.handedOut;
    return p;
#endif
}

void Release(void* p) noexcept {
    if (!p) return;
#ifndef ZR_SHPALLOC_GLOBAL_ONLY
    const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(p) & ~(kSlab - 1);
    if (IsSlab(base)) {
        auto* slab = reinterpret_cast<Slab*>(base);
        const std::size_t page = (reinterpret_cast<std::uintptr_t>(p) - base) >> kPageBits;
        Frees& f = frees;
        if (f.slab != slab && earlierFrees.slab == slab) {
            std::swap(f, earlierFrees);
        } else if (f.slab != slab) {
            Settle(earlierFrees);
            earlierFrees = f;
            f = Frees{};
            if (threadEnded) {
                // Nothing may be gathered any more: the block leaves its counts at once.
                slab->pageBlocks[page].fetch_sub(1, std::memory_order_acq_rel);
                Drop(slab, 1);
                return;
            }
            threadEnd.armed = true;  // makes sure what is gathered is settled at thread end
            slab->inUse.fetch_add(1, std::memory_order_acq_rel);  // the pin
            f.slab = slab;
            f.page = page;
        }
        if (f.page != page) {
            TakeFromPage(f);
            f.page = page;
        }
        ++f.blocks;
        // The block that ran on into the next page: that page may be empty now.
        const auto place = static_cast<std::uint16_t>((reinterpret_cast<std::uintptr_t>(p) & (kPage - 1)) + 1);
        if (slab->crossing[page].load(std::memory_order_relaxed) == place) {
            slab->crossingFreed[page].store(true, std::memory_order_seq_cst);
            if (page + 1 < kPages && Empty(slab, page + 1)) AddToRun(f, page + 1);
        }
        Cursor& c = cursor;
        if (c.slab == slab) {
            --c.handedOut;
            if (c.handedOut + slab->inUse.load(std::memory_order_acquire) == kOwned + 1) {
                Forget(f);
                StartOver(c);
            }
            return;
        }
        // The last block, with only this thread's pin (and perhaps the list's
        // bias) left: nothing to return first.
        const long left = slab->inUse.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left == 1 || left == kHandedOn + 1) {
            Forget(f);
            Drop(slab, 1);
        }
        return;
    }
#endif
    ::operator delete(p);
}

void Expect(std::size_t bytes) noexcept {
#ifndef ZR_SHPALLOC_GLOBAL_ONLY
    if (threadEnded || globalOnly.load(std::memory_order_relaxed)) return;
    SettleSpares();
    if (bytes == 0) return;
    threadEnd.armed = true;  // makes sure the spares are settled at thread end
    // What the thread's slab still holds needs no reserving.
    const std::size_t room = cursor.slab ? static_cast<std::size_t>(cursor.end - cursor.next) : 0;
    if (bytes > room) Reserve(spares, bytes - room);
#else
    (void)bytes;
#endif
}

void UseGlobalHeap(bool on) noexcept { globalOnly.store(on, std::memory_order_relaxed); }

}  // namespace zrshpalloc
