/*
 * Checks which data folder is picked from a flag and the environment, and which kind of store
 * comes back when a folder is opened. The first part is a pure table lookup through a fake
 * environment. The opening tests share a fixture with a fresh root folder and a captured log, so
 * they can pin both the store they get and how many messages were written. A file store is told
 * from the memory fallback by dynamic_cast, and one that can only read by writable(). Outcomes
 * that need a refusing disk, or a look at the system calls, come from small FileOps subclasses
 * declared before the store, so they outlive it.
 */
#include "platform/storage/DataDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/FilePreferenceStore.h"
#include "tests/platform/storage/StorageTestSupport.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The lambda owns the map, so the pointer it gives out stays valid as long as the function object
// it was called on. A name that is absent gives nullptr, as getenv does, while a variable set to
// "" gives a pointer to an empty string. The table below has rows for both.
EnvironmentLookup FakeEnvironment(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

// Each of the first four rows takes away the winner of the row before, which proves the order and
// not just the single sources. PUCKBREAK_DATA_DIR is used as it stands, XDG_DATA_HOME gets
// puckbreak appended, and HOME gets .local/share/puckbreak.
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

// The sink captures the fixture, so TearDown has to unset it before the fixture goes. Stores are
// locals of the test bodies and are destroyed before TearDown runs, so what they log while closing
// still lands in `log`.
class DataDirStore : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X's in place, so it needs a writable string that ends in them.
        std::string pattern = (fs::temp_directory_path() / "puckbreak-datadir-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        Log::SetSink([this](std::string_view line) { log.emplace_back(line); });
    }
    void TearDown() override {
        Log::SetSink({});
        std::error_code ignored;
        // This overload reports through the error code instead of throwing, so a leftover that
        // can't be removed doesn't fail the test.
        fs::remove_all(root, ignored);
    }
    fs::path root;
    std::vector<std::string> log;
};

TEST_F(DataDirStore, CreatesTheFolderAndStoresFilesThere) {
    const fs::path dir = root / "deep" / "puckbreak";
    std::unique_ptr<PreferenceStore> store = OpenPreferenceStore(dir);
    // The type is asserted first because the memory fallback would accept the SetString below as
    // well.
    ASSERT_NE(dynamic_cast<FilePreferenceStore*>(store.get()), nullptr);
    EXPECT_TRUE(store->SetString("save", "x"));
    // A true from SetString may only mean that the value is queued, so Flush has to come before
    // any look at the file.
    EXPECT_TRUE(store->Flush());
    EXPECT_TRUE(fs::is_regular_file(dir / "save.pref"));
    EXPECT_TRUE(log.empty());
    // The write probe leaves nothing behind; the lock file stays, for the owner alone.
    EXPECT_EQ(storage_test::FileNames(dir), (std::vector<std::string>{".lock", "save.pref"}));
    EXPECT_EQ(storage_test::Mode(dir / ".lock"), 0600u);
}

TEST_F(DataDirStore, AFolderThatCannotBeCreatedFallsBackToMemoryWithOneMessage) {
    // A regular file where a parent folder should be: fails even for root.
    std::ofstream(root / "not-a-folder") << "x";
    const fs::path dir = root / "not-a-folder" / "puckbreak";

    std::unique_ptr<PreferenceStore> store = OpenPreferenceStore(dir);

    ASSERT_NE(dynamic_cast<MemoryPreferenceStore*>(store.get()), nullptr);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(dir.string()), std::string::npos) << log[0];
    // This is the system's text for ENOTDIR: the message has to carry the reason as well as the
    // path.
    EXPECT_NE(log[0].find("Not a directory"), std::string::npos) << log[0];
    // The game goes on: the memory store works.
    EXPECT_TRUE(store->SetString("save", "kept for this run"));
    EXPECT_EQ(store->GetString("save"), "kept for this run");
}

// Here the path itself is a file, where the test above has a file as its parent. Only the path is
// pinned in the message, not the reason.
TEST_F(DataDirStore, AFolderThatIsAFileFallsBack) {
    std::ofstream(root / "file") << "x";
    std::unique_ptr<PreferenceStore> store = OpenPreferenceStore(root / "file");
    EXPECT_NE(dynamic_cast<MemoryPreferenceStore*>(store.get()), nullptr);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find((root / "file").string()), std::string::npos) << log[0];
}

TEST_F(DataDirStore, AFolderThatCannotBeWrittenIsStillReadAndSaidOnce) {
    // Permission bits don't stop root, so the refusal comes through the file seam.
    struct ReadOnlyDisk : FileOps {
        int Open(const char* path, int flags, mode_t mode) override {
            // O_RDONLY is 0 on Linux and can't be tested as a bit, so the check is for the flags
            // that create or write. Plain reads go through to the real call. errno must be set,
            // since the log line is expected to show the text for EROFS.
            if (flags & (O_CREAT | O_WRONLY | O_RDWR)) {
                errno = EROFS;
                return -1;
            }
            return FileOps::Open(path, flags, mode);
        }
    } readOnly;
    storage_test::WriteFile(root / "save.pref", "<best 1250/>");

    std::unique_ptr<PreferenceStore> store = OpenPreferenceStore(root, readOnly);

    const auto* file = dynamic_cast<FilePreferenceStore*>(store.get());
    // Unlike the two tests above, the folder exists and can be read, so a file store is expected
    // and not the memory fallback, which couldn't show the old progress.
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(file->writable());
    EXPECT_EQ(store->GetString("save"), "<best 1250/>") << "the progress there is the player's";
    // False means that nothing was stored, yet the value is held for this run: the read below
    // gives the later of the two, while the file keeps its old text.
    EXPECT_FALSE(store->SetString("save", "<this run/>"));
    EXPECT_FALSE(store->SetString("save", "<this run, later/>"));
    EXPECT_EQ(store->GetString("save"), "<this run, later/>");
    EXPECT_EQ(storage_test::ReadFile(root / "save.pref"), "<best 1250/>");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find(root.string()), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("Read-only file system"), std::string::npos) << log[0];
}

// Both copies live in one process here, so the lock has to shut out a second store even there.
// Classic fcntl record locks belong to the process and would not do that by themselves.
TEST_F(DataDirStore, ASecondCopyOnTheSameFolderReadsButStoresNothingUntilTheFirstHasGone) {
    std::unique_ptr<PreferenceStore> first = OpenPreferenceStore(root);
    ASSERT_TRUE(first->SetString("save", "<first copy's progress/>"));
    ASSERT_TRUE(first->Flush());
    ASSERT_TRUE(log.empty());

    std::unique_ptr<PreferenceStore> second = OpenPreferenceStore(root);
    const auto* file = dynamic_cast<FilePreferenceStore*>(second.get());
    ASSERT_NE(file, nullptr);
    EXPECT_FALSE(file->writable());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("another copy"), std::string::npos) << log[0];
    EXPECT_EQ(second->GetString("save"), "<first copy's progress/>");
    EXPECT_FALSE(second->SetString("save", "<an idle copy's old record/>"));
    // The result is left unchecked. What counts is that a flush doesn't push the refused value
    // over the first copy's file.
    second->Flush();
    EXPECT_EQ(storage_test::ReadFile(root / "save.pref"), "<first copy's progress/>");
    EXPECT_EQ(log.size(), 1u) << "said once";

    // Only reading needs no lock and says nothing.
    std::unique_ptr<PreferenceStore> reader = OpenPreferenceStore(root, FileOps::System(), StoreOpening{true});
    EXPECT_EQ(reader->GetString("save"), "<first copy's progress/>");
    EXPECT_EQ(log.size(), 1u);

    // The lock goes with its holder.
    first.reset();
    second.reset();
    // `reader` is still open at this point, so a writable `next` also shows that a store opened
    // only for reading holds no lock.
    std::unique_ptr<PreferenceStore> next = OpenPreferenceStore(root);
    // Casting to a reference throws std::bad_cast for another type, so a fallback to memory fails
    // the test instead of leading to a null pointer.
    EXPECT_TRUE(dynamic_cast<FilePreferenceStore&>(*next).writable());
    EXPECT_EQ(log.size(), 1u);
}

// A folder's name is an entry in its parent, so the parent has to be flushed for a new folder to
// survive a power cut.
TEST_F(DataDirStore, EachFolderItMakesIsFlushedIntoItsParent) {
    // Notes which folder each flush was for.
    struct Recorder : FileOps {
        int Open(const char* path, int flags, mode_t mode) override {
            const int fd = FileOps::Open(path, flags, mode);
            // Fsync is given only a descriptor, so the path is noted here, and for folders alone.
            if (fd >= 0 && (flags & O_DIRECTORY)) folders[fd] = path;
            return fd;
        }
        int Fsync(int fd) override {
            if (folders.count(fd)) flushed.push_back(folders[fd]);
            return FileOps::Fsync(fd);
        }
        int Close(int fd) override {
            // Descriptor numbers are used again after a close. A stale entry would make the flush
            // of a later file look like that of a folder, so it goes before the real close frees
            // the number.
            folders.erase(fd);
            return FileOps::Close(fd);
        }
        std::map<int, fs::path> folders;
        std::vector<fs::path> flushed;
    } ops;
    const fs::path dir = root / "deep" / "puckbreak";

    std::unique_ptr<PreferenceStore> store = OpenPreferenceStore(dir, ops);
    ASSERT_TRUE(dynamic_cast<FilePreferenceStore&>(*store).writable());
    // Making deep flushes root, then making puckbreak flushes root/deep. `dir` itself is not
    // expected, as no folder was made inside it.
    EXPECT_EQ(ops.flushed, (std::vector<fs::path>{root, root / "deep"}));
    // Closed before the second opening, which would otherwise find the lock taken and come back
    // read-only with a message.
    store.reset();

    // A folder already there is left as it is.
    ops.flushed.clear();
    store = OpenPreferenceStore(dir, ops);
    EXPECT_TRUE(ops.flushed.empty());
    EXPECT_TRUE(log.empty());
}

TEST_F(DataDirStore, ACopyWhoseFolderWasReplacedStopsStoringAndNeverWritesOverTheNewOne) {
    const fs::path dir = root / "data";
    const struct {
        const char* name;
        // Only takes the folder away; opening the second store makes it again.
        std::function<void()> replace;
    } cases[] = {
        {"deleted and made again", [&] { fs::remove_all(dir); }},
        {"moved aside and made again", [&] { fs::rename(dir, root / "data.old"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share folder names and one log, so what the earlier case left has to be
        // cleared first.
        log.clear();
        fs::remove_all(dir);
        fs::remove_all(root / "data.old");
        std::unique_ptr<PreferenceStore> first = OpenPreferenceStore(dir);
        ASSERT_TRUE(first->SetString("save", "<first, early/>"));
        ASSERT_TRUE(first->Flush());

        c.replace();
        std::unique_ptr<PreferenceStore> second = OpenPreferenceStore(dir);  // the folder is free again
        ASSERT_TRUE(dynamic_cast<FilePreferenceStore&>(*second).writable());
        ASSERT_TRUE(second->SetString("save", "<second's progress/>"));
        ASSERT_TRUE(second->Flush());
        ASSERT_TRUE(log.empty());

        // The first copy plays on, but its stores reach neither folder, and it says so once.
        EXPECT_TRUE(first->SetString("save", "<first, later/>")) << "queued for the writer thread";
        EXPECT_FALSE(first->Flush());
        EXPECT_EQ(first->GetString("save"), "<first, later/>");
        // The results are left open. Another store, a new key, a delete and the closing below must
        // together add no second line to the log.
        first->SetString("save", "<first, at its end/>");
        first->SetString("settings", "<first's settings/>");
        first->DeleteKey("save.unreadable");
        EXPECT_FALSE(first->Flush());
        first.reset();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_NE(log[0].find(dir.string()), std::string::npos) << log[0];
        EXPECT_NE(log[0].find("moved, deleted or replaced"), std::string::npos) << log[0];

        EXPECT_EQ(storage_test::ReadFile(dir / "save.pref"), "<second's progress/>");
        EXPECT_FALSE(fs::exists(dir / "settings.pref"));
        // Only the case that moves the folder leaves data.old. Its early value must stand, which
        // shows that the first copy doesn't follow its folder to the new name.
        if (fs::exists(root / "data.old")) {
            EXPECT_EQ(storage_test::ReadFile(root / "data.old" / "save.pref"), "<first, early/>");
        }
    }
}

TEST_F(DataDirStore, TheWriteProbeNeverFollowsALinkNorTouchesAFileAlreadyThere) {
    const fs::path victim = root / "someone-elses-file";
    storage_test::WriteFile(victim, "precious");
    const fs::path dir = root / "data";
    fs::create_directory(dir);
    // Both names are taken beforehand, one by a link and one by a file, and the folder must still
    // come out writable. They have to be kept in step with the names the store tries.
    const std::string probe = ".write-probe-" + std::to_string(::getpid());
    fs::create_symlink(victim, dir / probe);
    storage_test::WriteFile(dir / (probe + "-1"), "also not ours");

    std::unique_ptr<PreferenceStore> store = OpenPreferenceStore(dir);

    EXPECT_TRUE(dynamic_cast<FilePreferenceStore&>(*store).writable());
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(storage_test::ReadFile(victim), "precious");
    EXPECT_TRUE(fs::is_symlink(dir / probe));
    EXPECT_EQ(storage_test::ReadFile(dir / (probe + "-1")), "also not ours");
    EXPECT_EQ(storage_test::FileNames(dir), (std::vector<std::string>{".lock", probe, probe + "-1"}));
}

// An empty path must not be taken for the working folder; it counts as a failed opening, with one
// message.
TEST_F(DataDirStore, NoDataDirAtAllFallsBack) {
    std::unique_ptr<PreferenceStore> store = OpenPreferenceStore(fs::path());
    EXPECT_NE(dynamic_cast<MemoryPreferenceStore*>(store.get()), nullptr);
    EXPECT_EQ(log.size(), 1u);
}

}  // namespace
}  // namespace engine
