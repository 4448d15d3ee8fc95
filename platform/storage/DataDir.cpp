#include "platform/storage/DataDir.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/FilePreferenceStore.h"

namespace engine {
namespace {

const char* NonEmpty(const char* value) { return value && *value ? value : nullptr; }

std::filesystem::path HomeDir(const EnvironmentLookup& env) {
    if (const char* home = NonEmpty(env("HOME"))) return home;
    // No $HOME (a service or a bare container): ask the user database.
    if (const passwd* entry = ::getpwuid(::getuid()); entry && NonEmpty(entry->pw_dir)) return entry->pw_dir;
    return {};
}

/// Why files can't be written in `dir`, or nothing: a probe file is made and removed, since
/// permission bits alone don't tell (root, read-only mounts, full disks). The probe is only
/// ever a new file of our own: a file or link already under its name is left alone.
std::optional<std::string> WriteProblem(const std::filesystem::path& dir, FileOps& ops) {
    const std::string base = ".write-probe-" + std::to_string(::getpid());
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::filesystem::path probe = dir / (attempt == 0 ? base : base + "-" + std::to_string(attempt));
        const int fd = ops.Open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) return std::strerror(errno);
        ops.Close(fd);
        ops.Unlink(probe.c_str());
        return std::nullopt;
    }
    return "every probe file name is taken";
}

/// Makes `dir` and any missing folders above it, each new one made durable in its parent (a
/// crash soon after the first store must not lose the folder the record is in); the reason
/// when one can't be made. Folders already there are left as they are.
std::optional<std::string> MakeFolders(const std::filesystem::path& dir, FileOps& ops) {
    std::vector<std::filesystem::path> missing;  // innermost first
    for (std::filesystem::path level = dir; !level.empty(); level = level.parent_path()) {
        struct stat info {};
        if (ops.Stat(level.c_str(), &info) == 0) break;
        if (errno != ENOENT) return std::strerror(errno);
        missing.push_back(level);
        if (level == level.parent_path()) break;
    }
    for (auto level = missing.rbegin(); level != missing.rend(); ++level) {
        if (ops.Mkdir(level->c_str(), 0777) != 0) {
            if (errno == EEXIST) continue;  // made by another copy starting at the same moment
            return std::strerror(errno);
        }
        // Best effort: a parent that can't be opened for reading can still hold the folder.
        const std::filesystem::path parent = level->has_parent_path() ? level->parent_path() : ".";
        const int fd = ops.Open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
        if (fd < 0) continue;
        ops.Fsync(fd);
        ops.Close(fd);
    }
    return std::nullopt;
}

/// Holds the lock on `dir` for this process: an open descriptor of its lock file (the lock
/// goes when the process does, however it ends), -1 when another process holds it, or the
/// reason it can't be taken at all.
struct DirLock {
    int fd = -1;
    bool heldElsewhere = false;
    std::string problem;
};

DirLock LockDir(const std::filesystem::path& dir, FileOps& ops) {
    DirLock lock;
    const std::filesystem::path file = dir / FilePreferenceStore::kLockFile;
    lock.fd = ops.Open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock.fd < 0) {
        lock.problem = std::strerror(errno);
        return lock;
    }
    if (::flock(lock.fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ops.Close(lock.fd);
        lock.fd = -1;
        if (error == EWOULDBLOCK)
            lock.heldElsewhere = true;
        else
            lock.problem = std::strerror(error);
    }
    return lock;
}

}  // namespace

std::filesystem::path ResolveDataDir(const std::optional<std::string>& cliValue) {
    return ResolveDataDir(cliValue, [](const char* name) -> const char* { return std::getenv(name); });
}

std::filesystem::path ResolveDataDir(const std::optional<std::string>& cliValue, const EnvironmentLookup& env) {
    if (cliValue && !cliValue->empty()) return *cliValue;
    if (const char* dir = NonEmpty(env("PUCKBREAK_DATA_DIR"))) return dir;
    if (const char* xdg = NonEmpty(env("XDG_DATA_HOME")); xdg && std::filesystem::path(xdg).is_absolute())
        return std::filesystem::path(xdg) / "puckbreak";
    const std::filesystem::path home = HomeDir(env);
    if (home.empty()) return {};
    return home / ".local" / "share" / "puckbreak";
}

std::unique_ptr<PreferenceStore> OpenPreferenceStore(const std::filesystem::path& dir, FileOps& ops,
                                                     StoreOpening opening) {
    const std::string shown = dir.empty() ? std::string("(none found)") : dir.string();
    const auto fallBack = [&](const std::string& reason) -> std::unique_ptr<PreferenceStore> {
        Log::Error("cannot use the data dir " + shown + ": " + reason + "; progress will not be kept after this run");
        return std::make_unique<MemoryPreferenceStore>();
    };
    const auto readOnly = [&](const std::string& line) -> std::unique_ptr<PreferenceStore> {
        if (!line.empty()) Log::Error(line);
        FilePreferenceStore::Settings settings;
        settings.readOnly = true;
        return std::make_unique<FilePreferenceStore>(dir, ops, settings);
    };
    if (dir.empty()) return fallBack("no home folder and no --data-dir or $PUCKBREAK_DATA_DIR");

    if (const std::optional<std::string> problem = MakeFolders(dir, ops)) return fallBack(*problem);
    std::error_code error;
    if (!std::filesystem::is_directory(dir, error)) return fallBack("it is not a folder");
    if (opening.readOnly) return readOnly("");
    // What is there is still the player's: read it, and keep this run's changes in memory.
    if (const std::optional<std::string> problem = WriteProblem(dir, ops))
        return readOnly("cannot write to the data dir " + shown + ": " + *problem +
                        "; progress is read from it but this run's will not be kept");
    const DirLock lock = LockDir(dir, ops);
    if (lock.heldElsewhere)
        return readOnly("another copy of the game is using the data dir " + shown +
                        "; this one reads its progress but will not store any");
    if (lock.fd < 0)
        return readOnly("cannot lock the data dir " + shown + ": " + lock.problem +
                        "; progress is read from it but this run's will not be kept");
    FilePreferenceStore::Settings settings;
    settings.writes = opening.writes;
    settings.lockFd = lock.fd;
    return std::make_unique<FilePreferenceStore>(dir, ops, settings);
}

}  // namespace engine
