#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "harness.h"
#include "testsupport.h"

namespace zrfuzz {
// Test names and failure messages show the target by its name.
void PrintTo(const Target& target, std::ostream* os) { *os << target.Name; }
}  // namespace zrfuzz

namespace {

namespace fs = std::filesystem;

// The valid fixtures each target starts its fuzzing from, by folder and
// extension under tests/data.
struct Seeds {
    const char* Target;
    std::vector<std::pair<const char*, const char*>> Folders;
};

const Seeds kSeeds[] = {
    {"shapefile", {{"shapefile", ".shp"}, {"sample", ".shp"}}},
    {"dbf", {{"bde", ".dbf"}, {"sample", ".dbf"}}},
    {"arrays", {{"arrays", ".txt"}}},
    {"dates", {}},
    {"listcell", {}},
    {"attributes", {{"bde", ".dbf"}, {"sample", ".dbf"}}},
};

// Corpus files are small: the folder holds inputs, not data sets.
constexpr std::size_t kLargestInput = 64 * 1024;

std::vector<fs::path> FilesIn(const fs::path& folder, const char* extension) {
    std::vector<fs::path> files;
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file()) continue;
        if (extension && entry.path().extension() != extension) continue;
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string Replay(zrfuzz::Harness run, const fs::path& file) {
    const std::vector<unsigned char> bytes = zrtest::ReadFileBytes(file.string());
    return run(bytes.data(), bytes.size());
}

class CorpusReplay : public ::testing::TestWithParam<zrfuzz::Target> {};

TEST_P(CorpusReplay, EveryBadInput_holds) {
    const zrfuzz::Target target = GetParam();
    const auto files = FilesIn(zrtest::DataPath(std::string("corpus/") + target.Name), nullptr);
    ASSERT_FALSE(files.empty()) << "no committed inputs for " << target.Name;
    for (const fs::path& file : files) {
        EXPECT_LE(fs::file_size(file), kLargestInput) << file;
        EXPECT_EQ(Replay(target.Run, file), "") << file;
    }
}

TEST_P(CorpusReplay, EverySeedFixture_holds) {
    const zrfuzz::Target target = GetParam();
    for (const Seeds& seeds : kSeeds) {
        if (std::strcmp(seeds.Target, target.Name) != 0) continue;
        for (const auto& [folder, extension] : seeds.Folders) {
            const auto files = FilesIn(zrtest::DataPath(folder), extension);
            EXPECT_FALSE(files.empty()) << folder;
            for (const fs::path& file : files) EXPECT_EQ(Replay(target.Run, file), "") << file;
        }
    }
}

std::vector<zrfuzz::Target> AllTargets() {
    std::size_t count = 0;
    const zrfuzz::Target* targets = zrfuzz::Targets(count);
    return {targets, targets + count};
}

INSTANTIATE_TEST_SUITE_P(Corpus, CorpusReplay, ::testing::ValuesIn(AllTargets()),
                         [](const ::testing::TestParamInfo<zrfuzz::Target>& info) {
                             return std::string(info.param.Name);
                         });

}  // namespace
