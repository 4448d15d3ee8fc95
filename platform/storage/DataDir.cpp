#include "platform/storage/DataDir.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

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
/// permission bits alone don't tell (root, read-only mounts, full disks).
std::optional<std::string> WriteProblem(const std::filesystem::path& dir, FileOps& ops) {
    const std::filesystem::path probe = dir / (".write-probe-" + std::to_string(::getpid()));
    const int fd = ops.Open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return std::strerror(errno);
    ops.Close(fd);
    ops.Unlink(probe.c_str());
    return std::nullopt;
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

std::unique_ptr<PreferenceStore> OpenPreferenceStore(const std::filesystem::path& dir, FileOps& ops) {
    const auto fallBack = [&](const std::string& reason) -> std::unique_ptr<PreferenceStore> {
        Log::Error("cannot use the data dir " + (dir.empty() ? std::string("(none found)") : dir.string()) + ": " +
                   reason + "; progress will not be kept after this run");
        return std::make_unique<MemoryPreferenceStore>();
    };
    if (dir.empty()) return fallBack("no home folder and no --data-dir or $PUCKBREAK_DATA_DIR");

    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) return fallBack(error.message());
    if (!std::filesystem::is_directory(dir, error)) return fallBack("it is not a folder");
    if (const std::optional<std::string> problem = WriteProblem(dir, ops)) return fallBack(*problem);
    return std::make_unique<FilePreferenceStore>(dir, ops);
}

}  // namespace engine
