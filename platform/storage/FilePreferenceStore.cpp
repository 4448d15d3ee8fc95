#include "platform/storage/FilePreferenceStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/core/Log.h"

namespace engine {
namespace {

constexpr std::string_view kExtension = ".pref";

bool IsKeyChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
}

}  // namespace

FilePreferenceStore::FilePreferenceStore(std::filesystem::path dir, FileOps& ops) : dir_(std::move(dir)), ops_(ops) {}

bool FilePreferenceStore::HasKey(const std::string& key) const {
    const std::optional<std::filesystem::path> path = PathOf(key, "look up");
    if (!path) return false;
    std::error_code error;
    return std::filesystem::is_regular_file(*path, error);
}

std::optional<std::string> FilePreferenceStore::GetString(const std::string& key) const {
    const std::optional<std::filesystem::path> path = PathOf(key, "read");
    if (!path) return std::nullopt;
    std::error_code error;
    if (!std::filesystem::exists(*path, error)) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        Fail("cannot read", *path, errno);
        return std::nullopt;
    }
    std::string value((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        Fail("cannot read", *path, errno);
        return std::nullopt;
    }
    return value;
}

bool FilePreferenceStore::SetString(const std::string& key, const std::string& value) {
    const std::optional<std::filesystem::path> path = PathOf(key, "store");
    if (!path) return false;
    return ReplaceAtomically(*path, value);
}

bool FilePreferenceStore::DeleteKey(const std::string& key) {
    const std::optional<std::filesystem::path> path = PathOf(key, "delete");
    if (!path) return false;
    if (ops_.Unlink(path->c_str()) != 0) {
        if (errno == ENOENT) return true;  // nothing stored: the key is gone either way
        Fail("cannot delete", *path, errno);
        return false;
    }
    return SyncDir();
}

std::optional<std::string> FilePreferenceStore::KeyProblem(std::string_view key) {
    if (key.empty()) return "the key is empty";
    if (key.front() == '.') return "the key starts with a dot";
    if (key.size() > kMaxKeyLength) return "the key is longer than " + std::to_string(kMaxKeyLength) + " characters";
    for (const char c : key)
        if (!IsKeyChar(c)) return "the key may only hold letters, digits, '.', '_' and '-'";
    return std::nullopt;
}

std::optional<std::filesystem::path> FilePreferenceStore::PathOf(std::string_view key,
                                                                 std::string_view operation) const {
    if (const std::optional<std::string> problem = KeyProblem(key)) {
        Log::Error("preferences: cannot " + std::string(operation) + " key \"" + std::string(key) + "\": " + *problem);
        return std::nullopt;
    }
    return dir_ / (std::string(key) + std::string(kExtension));
}

bool FilePreferenceStore::ReplaceAtomically(const std::filesystem::path& target, const std::string& value) {
    // The temporary name starts with a dot, which no key may, so it never shadows a key.
    std::string tempName = ".";
    tempName.append(target.filename().string()).append(".tmp-").append(std::to_string(::getpid()));
    tempName.append("-").append(std::to_string(++tempCounter_));
    const std::filesystem::path temp = dir_ / tempName;
    const int fd = ops_.Open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        Fail("cannot create", temp, errno);
        return false;
    }
    bool ok = WriteAll(fd, value, temp);
    if (ok && ops_.Fsync(fd) != 0) {
        Fail("cannot flush", temp, errno);
        ok = false;
    }
    if (ops_.Close(fd) != 0 && ok) {
        Fail("cannot close", temp, errno);
        ok = false;
    }
    if (ok && ops_.Rename(temp.c_str(), target.c_str()) != 0) {
        Fail("cannot replace", target, errno);
        ok = false;
    }
    if (!ok) {
        // The old file is untouched; only the half-written copy goes.
        const int saved = errno;
        ops_.Unlink(temp.c_str());
        errno = saved;
        return false;
    }
    return SyncDir();
}

bool FilePreferenceStore::WriteAll(int fd, const std::string& value, const std::filesystem::path& temp) {
    const char* data = value.data();
    size_t left = value.size();
    while (left > 0) {
        const ssize_t written = ops_.Write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            Fail("cannot write", temp, errno);
            return false;
        }
        if (written == 0) {
            Fail("cannot write", temp, EIO);
            return false;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

bool FilePreferenceStore::SyncDir() {
    const int fd = ops_.Open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) {
        Fail("cannot open", dir_, errno);
        return false;
    }
    const bool ok = ops_.Fsync(fd) == 0;
    if (!ok) Fail("cannot flush", dir_, errno);
    ops_.Close(fd);
    return ok;
}

void FilePreferenceStore::Fail(std::string_view what, const std::filesystem::path& path, int error) const {
    Log::Error("preferences: " + std::string(what) + " " + path.string() + ": " + std::strerror(error));
}

}  // namespace engine
