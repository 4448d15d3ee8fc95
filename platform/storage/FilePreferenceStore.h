#pragma once
/// A preference store on disk: each key in its own file `<dir>/<key>.pref`, holding the value's
/// bytes and nothing else. A write replaces the file atomically (temporary file in the same
/// folder, write, fsync, rename over the old file, fsync the folder), so a crash or a full disk
/// leaves either the old value or the new one, never a mix.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/storage/FileOps.h"
#include "platform/storage/PreferenceStore.h"

namespace engine {

class FilePreferenceStore final : public PreferenceStore {
public:
    /// Longest key accepted; keeps `<key>.pref` and its temporary name within a file name.
    static constexpr size_t kMaxKeyLength = 200;

    /// A store in `dir`, which must exist (see `OpenPreferenceStore`). `ops` defaults to the
    /// real system calls; it must outlive the store.
    explicit FilePreferenceStore(std::filesystem::path dir, FileOps& ops = FileOps::System());

    const std::filesystem::path& dir() const { return dir_; }

    bool HasKey(const std::string& key) const override;
    std::optional<std::string> GetString(const std::string& key) const override;
    bool SetString(const std::string& key, const std::string& value) override;
    bool DeleteKey(const std::string& key) override;

    /// Why `key` can't name a file of this store, or nothing when it can. Keys are kept to
    /// letters, digits, '.', '_' and '-', not empty and not starting with a dot, so no key can
    /// reach outside the folder or collide with a temporary file.
    static std::optional<std::string> KeyProblem(std::string_view key);

private:
    /// The file of `key`, or nothing (after one message on standard error) when it's invalid.
    std::optional<std::filesystem::path> PathOf(std::string_view key, std::string_view operation) const;
    /// Writes `value` to a fresh temporary file next to `target` and renames it over `target`.
    bool ReplaceAtomically(const std::filesystem::path& target, const std::string& value);
    bool WriteAll(int fd, const std::string& value, const std::filesystem::path& temp);
    /// Makes the rename itself durable.
    bool SyncDir();
    void Fail(std::string_view what, const std::filesystem::path& path, int error) const;

    std::filesystem::path dir_;
    FileOps& ops_;
    unsigned long tempCounter_ = 0;  // keeps temporary names apart within this process
};

}  // namespace engine
