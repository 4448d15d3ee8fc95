#include "platform/storage/FilePreferenceStore.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

/// A fresh folder per test, removed afterwards.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "puckbreak-store-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

/// Collects log lines instead of writing them to standard error.
class LogCapture {
public:
    LogCapture() {
        Log::SetSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() { Log::SetSink({}); }
    std::vector<std::string> lines;
};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> FileNames(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(FilePreferenceStore, KeepsEachKeyInItsOwnFileByteForByte) {
    TempDir dir;
    FilePreferenceStore store(dir.path());
    const std::string value = std::string("line one\r\nline two\n\0tail", 25);

    ASSERT_TRUE(store.SetString("save", value));
    ASSERT_TRUE(store.SetString("save.unreadable", "other"));

    EXPECT_TRUE(store.HasKey("save"));
    EXPECT_EQ(store.GetString("save"), value);
    EXPECT_EQ(ReadFile(dir.path() / "save.pref"), value);
    EXPECT_EQ(store.GetString("save.unreadable"), "other");
    EXPECT_EQ(FileNames(dir.path()), (std::vector<std::string>{"save.pref", "save.unreadable.pref"}));

    // A second store on the same folder (the next run) sees the same values.
    FilePreferenceStore again(dir.path());
    EXPECT_EQ(again.GetString("save"), value);
}

TEST(FilePreferenceStore, ReplacesAndDeletes) {
    TempDir dir;
    FilePreferenceStore store(dir.path());
    ASSERT_TRUE(store.SetString("save", "a much longer first value"));
    ASSERT_TRUE(store.SetString("save", "short"));
    EXPECT_EQ(store.GetString("save"), "short");

    EXPECT_TRUE(store.DeleteKey("save"));
    EXPECT_FALSE(store.HasKey("save"));
    EXPECT_EQ(store.GetString("save"), std::nullopt);
    EXPECT_TRUE(store.DeleteKey("save"));  // already gone is not a failure
    EXPECT_TRUE(FileNames(dir.path()).empty());
}

TEST(FilePreferenceStore, EmptyValueIsStillAKey) {
    TempDir dir;
    FilePreferenceStore store(dir.path());
    ASSERT_TRUE(store.SetString("save", ""));
    EXPECT_TRUE(store.HasKey("save"));
    EXPECT_EQ(store.GetString("save"), "");
}

/// Real system calls, except that one chosen step fails the way a full disk or a lost device
/// would; a write fails after putting half of its bytes down.
class FailingOps : public FileOps {
public:
    enum class Step { None, Create, WriteHalfway, Fsync, Rename };
    Step failAt = Step::None;

    int Open(const char* path, int flags, mode_t mode) override {
        if (failAt == Step::Create && (flags & O_CREAT)) return Fail(EACCES);
        return FileOps::Open(path, flags, mode);
    }
    ssize_t Write(int fd, const void* data, size_t size) override {
        if (failAt == Step::WriteHalfway) {
            if (FileOps::Write(fd, data, size / 2) < 0) return -1;
            return Fail(ENOSPC);
        }
        return FileOps::Write(fd, data, size);
    }
    int Fsync(int fd) override { return failAt == Step::Fsync ? Fail(EIO) : FileOps::Fsync(fd); }
    int Rename(const char* from, const char* to) override {
        return failAt == Step::Rename ? Fail(EXDEV) : FileOps::Rename(from, to);
    }

private:
    static int Fail(int error) {
        errno = error;
        return -1;
    }
};

TEST(FilePreferenceStore, AWriteThatFailsAtAnyStepLeavesTheOldValue) {
    const struct {
        FailingOps::Step step;
        const char* reason;  // what the message names
    } cases[] = {
        {FailingOps::Step::Create, "Permission denied"},
        {FailingOps::Step::WriteHalfway, "No space left on device"},
        {FailingOps::Step::Fsync, "Input/output error"},
        {FailingOps::Step::Rename, "Invalid cross-device link"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        TempDir dir;
        FailingOps ops;
        FilePreferenceStore store(dir.path(), ops);
        ASSERT_TRUE(store.SetString("save", "<old record/>"));

        ops.failAt = c.step;
        LogCapture log;
        EXPECT_FALSE(store.SetString("save", "<new record that is much longer than the old one/>"));

        ops.failAt = FailingOps::Step::None;
        EXPECT_EQ(store.GetString("save"), "<old record/>");
        EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"save.pref"}) << "a temporary file was left";
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(c.reason), std::string::npos) << log.lines[0];
    }
}

TEST(FilePreferenceStore, AFailedFirstWriteLeavesNoKey) {
    TempDir dir;
    FailingOps ops;
    ops.failAt = FailingOps::Step::WriteHalfway;
    FilePreferenceStore store(dir.path(), ops);
    LogCapture log;
    EXPECT_FALSE(store.SetString("save", "<record/>"));
    EXPECT_FALSE(store.HasKey("save"));
    EXPECT_TRUE(FileNames(dir.path()).empty());
}

TEST(FilePreferenceStore, KeysCannotNameAPathOutsideTheDataDir) {
    TempDir outer;
    const fs::path dir = outer.path() / "data";
    fs::create_directory(dir);
    FilePreferenceStore store(dir);
    const std::string bad[] = {
        "",
        "../escape",
        "..",
        ".",
        ".hidden",
        "a/b",
        "/tmp/abs",
        "a\\b",
        "with space",
        "tab\tkey",
        "new\nline",
        std::string("nul\0x", 5),
        "caf\xC3\xA9",
        std::string(201, 'k'),
    };
    for (const std::string& key : bad) {
        SCOPED_TRACE("key \"" + key + "\"");
        LogCapture log;
        EXPECT_FALSE(store.SetString(key, "x"));
        EXPECT_FALSE(store.HasKey(key));
        EXPECT_EQ(store.GetString(key), std::nullopt);
        EXPECT_FALSE(store.DeleteKey(key));
        ASSERT_EQ(log.lines.size(), 4u);
        EXPECT_NE(log.lines[0].find("key"), std::string::npos);
    }
    EXPECT_TRUE(FileNames(dir).empty());
    EXPECT_EQ(FileNames(outer.path()), std::vector<std::string>{"data"});

    for (const std::string& key :
         std::vector<std::string>{"save", "save.unreadable", "A-b_c.9", std::string(200, 'k')}) {
        SCOPED_TRACE("key \"" + key + "\"");
        EXPECT_EQ(FilePreferenceStore::KeyProblem(key), std::nullopt);
        EXPECT_TRUE(store.SetString(key, "x"));
    }
}

}  // namespace
}  // namespace engine
