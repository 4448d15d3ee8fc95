#pragma once
/// Where the game keeps its preference files, and opening the store there.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/storage/FileOps.h"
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

/// A file store in `dir`, creating the folder if needed. When the folder can't be created or
/// written, one line on standard error names it and the reason, and the game goes on with an
/// in-memory store (progress then lasts only for this run).
std::unique_ptr<PreferenceStore> OpenPreferenceStore(const std::filesystem::path& dir,
                                                     FileOps& ops = FileOps::System());

}  // namespace engine
