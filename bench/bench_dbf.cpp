// The attribute table: the database engine stand-in delivering every field of
// every record against shapelib's DBFReadStringAttribute loop and against a
// plain read of the table's bytes.
#include <benchmark/benchmark.h>
#include <shapefil.h>

#include <cstring>
#include <string>
#include <vector>

#include "bde/idapi.h"
#include "benchsupport.h"

namespace {

void SetThroughput(benchmark::State& state, const std::string& dbf, std::int64_t records) {
    state.SetBytesProcessed(state.iterations() * zrbench::FileSize(dbf));
    state.SetItemsProcessed(state.iterations() * records);
}

// The engine calls in the order the attribute reader makes them, with every
// field of every record fetched.
void ReadEngine(benchmark::State& state, std::string dbf) {
    unsigned long records = 0;
    for (auto _ : state) {
        hDBIDb db = nullptr;
        hDBICur cur = nullptr;
        if (DbiInitFn(DBIINTFVER, nullptr) != DBIERR_NONE ||
            DbiOpenDatabase(nullptr, nullptr, dbiREADONLY, dbiOPENSHARED, nullptr, 0, nullptr,
                            nullptr, &db) != DBIERR_NONE ||
            DbiOpenTable(db, dbf.c_str(), "DBASE", nullptr, nullptr, 0, dbiREADONLY, dbiOPENSHARED,
                         xltNONE, false, nullptr, &cur) != DBIERR_NONE) {
            DbiExit();
            state.SkipWithError("the engine cannot open the table");
            return;
        }
        CURProps props;
        DbiGetCursorProps(cur, &props);
        std::vector<FLDDesc> fields(props.iFields);
        DbiGetFieldDescs(cur, fields.data());
        DbiSetToBegin(cur);
        DbiGetRecordCount(cur, &records);
        std::vector<unsigned char> record(props.iRecBufSize);
        char text[1024];
        int blank = 0;
        std::size_t delivered = 0;
        for (unsigned long r = 0; r < records; ++r) {
            if (DbiGetNextRecord(cur, dbiNOLOCK, record.data(), nullptr) != DBIERR_NONE) break;
            for (unsigned short i = 0; i < props.iFields; ++i) {
                DbiGetField(cur, static_cast<unsigned short>(i + 1), record.data(), text, &blank);
                delivered += static_cast<unsigned char>(text[0]);
            }
        }
        benchmark::DoNotOptimize(delivered);
        DbiCloseDatabase(&db);
        DbiExit();
    }
    SetThroughput(state, dbf, static_cast<std::int64_t>(records));
}

void ReadShapelib(benchmark::State& state, std::string dbf) {
    int records = 0;
    for (auto _ : state) {
        DBFHandle h = DBFOpen(dbf.c_str(), "rb");
        if (!h) {
            state.SkipWithError("shapelib cannot open the table");
            return;
        }
        records = DBFGetRecordCount(h);
        int fields = DBFGetFieldCount(h);
        std::size_t delivered = 0;
        for (int r = 0; r < records; ++r) {
            for (int i = 0; i < fields; ++i) {
                const char* text = DBFReadStringAttribute(h, r, i);
                delivered += static_cast<unsigned char>(text[0]);
            }
        }
        benchmark::DoNotOptimize(delivered);
        DBFClose(h);
    }
    SetThroughput(state, dbf, records);
}

// The table's bytes into a fresh buffer: what any reader must at least pay.
// The buffer is aligned, as the engine's block is: into one at malloc's
// 16-byte offset the copy is several times slower, which is no floor.
void ReadBytes(benchmark::State& state, std::string dbf) {
    for (auto _ : state) {
        const std::int64_t size = zrbench::FileSize(dbf);
        zrbench::AlignedBuffer buffer = zrbench::NewAligned(size);
        const int fd = ::open(dbf.c_str(), O_RDONLY);
        if (fd >= 0) {
            benchmark::DoNotOptimize(zrbench::ReadWhole(fd, buffer.get(), size));
            ::close(fd);
        }
        benchmark::DoNotOptimize(buffer.get());
    }
    SetThroughput(state, dbf, 0);
}

template <class Fn>
void Register(const std::string& name, Fn fn, const std::string& dbf) {
    benchmark::RegisterBenchmark(name.c_str(), fn, dbf)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    zrbench::UseFreshLargeBlocks();
    for (const char* table : {"table", "polygons"}) {
        // polygons.dbf is the ten-field table beside the polygon file.
        const std::string name = std::strcmp(table, "table") == 0 ? "table" : "table10";
        std::string dbf = zrbench::DataFile(std::string(table) + ".dbf");
        Register("dbf/" + name + "/limit_bytes", ReadBytes, dbf);
        Register("dbf/" + name + "/shapelib", ReadShapelib, dbf);
        Register("dbf/" + name + "/engine", ReadEngine, dbf);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
