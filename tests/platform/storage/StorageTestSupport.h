#pragma once
/// What the storage tests share: a fresh folder, captured log lines, a look at the files, and
/// the real system calls with a chosen step made to fail (or to wait) the way a full disk, a
/// lost device or a slow one would.

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/FileOps.h"

namespace storage_test {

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
        engine::Log::SetSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    ~LogCapture() { engine::Log::SetSink({}); }
    std::vector<std::string> lines;
};

inline std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

inline std::vector<std::string> FileNames(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

/// The permission bits of `path` itself.
inline unsigned Mode(const fs::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 07777;
}

/// Real system calls, except that one chosen step fails; a write fails after putting half of
/// its bytes down. Writes can also be held until released, as on a very slow disk. Every
/// replace is noted with the file it replaced and the bytes it brought.
class FaultyOps : public engine::FileOps {
public:
    /// `EndlessRead`: every read fills what it is given, up to 64 MiB in all, whatever size the
    /// file has (a kernel file, or one still growing).
    enum class Step { None, Create, WriteHalfway, Fsync, Rename, OpenForReading, Read, EndlessRead };
    Step failAt = Step::None;
    int error = 0;  // the errno a failing step gives; 0: the step's usual one
    static constexpr size_t kEndlessBytes = size_t{64} << 20;
    size_t bytesRead = 0;  // by `EndlessRead`

    int Open(const char* path, int flags, mode_t mode) override {
        if (failAt == Step::Create && (flags & O_CREAT)) return Fail(EACCES);
        // Only a file that is there can refuse to be read.
        if (failAt == Step::OpenForReading && (flags & O_ACCMODE) == O_RDONLY && !(flags & O_DIRECTORY) &&
            fs::exists(path))
            return Fail(EACCES);
        return FileOps::Open(path, flags, mode);
    }
    ssize_t Read(int fd, void* data, size_t size) override {
        if (failAt == Step::EndlessRead) {
            size = std::min(size, kEndlessBytes - bytesRead);
            std::fill_n(static_cast<char*>(data), size, 'x');
            bytesRead += size;
            return static_cast<ssize_t>(size);
        }
        return failAt == Step::Read ? Fail(EIO) : FileOps::Read(fd, data, size);
    }
    ssize_t Write(int fd, const void* data, size_t size) override {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            ++writesStarted_;
            changed_.notify_all();
            changed_.wait(lock, [this] { return !held_; });
        }
        if (failAt == Step::WriteHalfway) {
            if (FileOps::Write(fd, data, size / 2) < 0) return -1;
            return Fail(ENOSPC);
        }
        return FileOps::Write(fd, data, size);
    }
    int Fsync(int fd) override { return failAt == Step::Fsync ? Fail(EIO) : FileOps::Fsync(fd); }
    int Rename(const char* from, const char* to) override {
        if (failAt == Step::Rename) return Fail(EXDEV);
        std::string brought = ReadFile(from);
        const int result = FileOps::Rename(from, to);
        if (result == 0) {
            std::lock_guard<std::mutex> lock(mutex_);
            replaced_.emplace_back(fs::path(to).filename().string(), std::move(brought));
        }
        return result;
    }

    /// Writes wait from now on until `Release`.
    void Hold() {
        std::lock_guard<std::mutex> lock(mutex_);
        held_ = true;
    }
    void Release() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            held_ = false;
        }
        changed_.notify_all();
    }
    /// Waits until `count` writes have begun (a held one counts once it waits).
    void AwaitWrites(int count) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return writesStarted_ >= count; });
    }
    int writesStarted() {
        std::lock_guard<std::mutex> lock(mutex_);
        return writesStarted_;
    }
    /// (file name, bytes) of every replace so far, in order.
    std::vector<std::pair<std::string, std::string>> replaced() {
        std::lock_guard<std::mutex> lock(mutex_);
        return replaced_;
    }

private:
    int Fail(int usual) {
        errno = error != 0 ? error : usual;
        return -1;
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    bool held_ = false;
    int writesStarted_ = 0;
    std::vector<std::pair<std::string, std::string>> replaced_;
};

}  // namespace storage_test
