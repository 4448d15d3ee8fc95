#pragma once
/// Where the game keeps its preference files, and opening the store there.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/storage/FileOps.h"
#include "platform/storage/FilePreferenceStore.h"
#include "platform/storage/PreferenceStore.h"

namespace engine {

/// Reads an environment variable; null when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;

/// The data dir, first of: `cliValue` (the `--data-dir` flag), `$PUCKBREAK_DATA_DIR`,
/// `$XDG_DATA_HOME/puckbreak`, `~/.local/share/puckbreak`. Empty variables count as unset and
/// a relative `$XDG_DATA_HOME` is ignored, as the XDG rules ask. Empty when there is no home
/// folder to fall back on.
std::filesystem::path ResolveDataDir(const std::optional<std::string>& cliValue);
/// The same, reading the environment through `env` (tests pass their own).
std::filesystem::path ResolveDataDir(const std::optional<std::string>& cliValue, const EnvironmentLookup& env);

/// How the store is opened.
struct StoreOpening {
    /// Only reading is wanted (the command line's `--print-save`): no lock is taken, and a
    /// folder that can't be written is not mentioned.
    bool readOnly = false;
    /// Where the store's durable writes run: on a writer thread of its own, unless the
    /// platform has no threads (a browser build without them).
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    FilePreferenceStore::Writes writes = FilePreferenceStore::Writes::Synchronous;
#else
    FilePreferenceStore::Writes writes = FilePreferenceStore::Writes::OnWriterThread;
#endif
};

/// A file store in `dir`, creating the folder if needed (each folder made is flushed into its
/// parent, so it outlasts a crash), holding an advisory lock on it for the life of the store
/// (so two copies of the game never write over each other's progress; see
/// `FilePreferenceStore::Settings::lockFd` for a folder replaced while it runs).
/// Each of these is one line on standard error and a store that still reads what is there but
/// keeps this run's changes in memory: the folder can't be written, or another process holds
/// its lock. When the folder can't be created or isn't one, one line names it and the reason,
/// and the game goes on with an in-memory store (progress then lasts only for this run).
std::unique_ptr<PreferenceStore> OpenPreferenceStore(const std::filesystem::path& dir, FileOps& ops = FileOps::System(),
                                                     StoreOpening opening = {});

}  // namespace engine
