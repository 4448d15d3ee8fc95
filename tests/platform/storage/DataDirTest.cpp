#include "platform/storage/DataDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/FilePreferenceStore.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

EnvironmentLookup FakeEnvironment(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

TEST(DataDir, ResolvesFlagThenVariablesThenHome) {
    const std::map<std::string, std::string> all = {
        {"PUCKBREAK_DATA_DIR", "/env/pb"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/player"}};
    const struct {
        const char* name;
        std::optional<std::string> flag;
        std::map<std::string, std::string> env;
        fs::path expected;
    } cases[] = {
        {"the flag wins", "/flag/dir", all, "/flag/dir"},
        {"then PUCKBREAK_DATA_DIR", std::nullopt, all, "/env/pb"},
        {"then XDG_DATA_HOME", std::nullopt, {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/player"}}, "/xdg/puckbreak"},
        {"then the home folder", std::nullopt, {{"HOME", "/home/player"}}, "/home/player/.local/share/puckbreak"},
        {"empty values count as unset",
         "",
         {{"PUCKBREAK_DATA_DIR", ""}, {"XDG_DATA_HOME", ""}, {"HOME", "/home/player"}},
         "/home/player/.local/share/puckbreak"},
        {"a relative XDG_DATA_HOME is ignored",
         std::nullopt,
         {{"XDG_DATA_HOME", "relative/dir"}, {"HOME", "/home/player"}},
         "/home/player/.local/share/puckbreak"},
        {"a relative flag is taken as given", "saves", all, "saves"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ResolveDataDir(c.flag, FakeEnvironment(c.env)), c.expected);
    }
}

class DataDirStore : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "puckbreak-datadir-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        Log::SetSink([this](std::string_view line) { log.emplace_back(line); });
    }
    void TearDown() override {
        Log::SetSink({});
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    fs::path root;
    std::vector<std::string> log;
};

TEST_F(DataDirStore, CreatesTheFolderAndStoresFilesThere) {
    const fs::path dir = root / "deep" / "puckbreak";
    std::unique_ptr<PreferenceStore> store = OpenPreferenceStore(dir);
    ASSERT_NE(dynamic_cast<FilePreferenceStore*>(store.get()), nullptr);
    EXPECT_TRUE(store->SetString("save", "x"));
    EXPECT_TRUE(fs::is_regular_file(dir / "save.pref"));
    EXPECT_TRUE(log.empty());
    // The write probe leaves nothing behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(DataDirStore, AFolderThatCannotBeCreatedFallsBackToMemoryWithOneMessage) {
    // A regular file where a parent folder should be: fails even for root.
    std::ofstream(root / "not-a-folder") << "x";
    const fs::path dir = root / "not-a-folder" / "puckbreak";

    std::unique_ptr<PreferenceStore> store = OpenPreferenceStore(dir);

    ASSERT_NE(dynamic_cast<MemoryPreferenceStore*>(store.get()), nullptr);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(dir.string()), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("Not a directory"), std::string::npos) << log[0];
    // The game goes on: the memory store works.
    EXPECT_TRUE(store->SetString("save", "kept for this run"));
    EXPECT_EQ(store->GetString("save"), "kept for this run");
}

TEST_F(DataDirStore, AFolderThatIsAFileFallsBack) {
    std::ofstream(root / "file") << "x";
    std::unique_ptr<PreferenceStore> store = OpenPreferenceStore(root / "file");
    EXPECT_NE(dynamic_cast<MemoryPreferenceStore*>(store.get()), nullptr);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find((root / "file").string()), std::string::npos) << log[0];
}

TEST_F(DataDirStore, AFolderThatCannotBeWrittenFallsBack) {
    // Permission bits don't stop root, so the refusal comes through the file seam.
    struct ReadOnlyDisk : FileOps {
        int Open(const char* path, int flags, mode_t mode) override {
            if (flags & O_CREAT) {
                errno = EROFS;
                return -1;
            }
            return FileOps::Open(path, flags, mode);
        }
    } readOnly;

    std::unique_ptr<PreferenceStore> store = OpenPreferenceStore(root, readOnly);

    EXPECT_NE(dynamic_cast<MemoryPreferenceStore*>(store.get()), nullptr);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(root.string()), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("Read-only file system"), std::string::npos) << log[0];
}

TEST_F(DataDirStore, NoDataDirAtAllFallsBack) {
    std::unique_ptr<PreferenceStore> store = OpenPreferenceStore(fs::path());
    EXPECT_NE(dynamic_cast<MemoryPreferenceStore*>(store.get()), nullptr);
    EXPECT_EQ(log.size(), 1u);
}

}  // namespace
}  // namespace engine
