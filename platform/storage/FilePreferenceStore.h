#pragma once
/// A preference store on disk: each key in its own file `<dir>/<key>.pref`, holding the value's
/// bytes and nothing else. A write replaces the file atomically (temporary file in the same
/// folder, write, fsync, rename over the old file, fsync the folder), so a crash or a full disk
/// leaves either the old value or the new one, never a mix. Files it creates are readable and
/// writable by their owner alone.
///
/// The store remembers what each key holds (what it last read or was given), so a value equal
/// to that is not written again, and a value that could not be written is still what the key
/// reads in this run. The durable writes can run on a writer thread of the store's own, so the
/// caller never waits on the disk: writes happen in the order asked, a newer value of a key
/// still waiting replaces the older one, and every queued write is done before the store goes.
///
/// A key's file is only read when it is a regular file of at most `kMaxValueBytes`: anything
/// else (a named pipe, a device, a huge file) reads as a key that can't be read, at once and
/// without reading more than that bound, and is left as it is.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/storage/FileOps.h"
#include "platform/storage/PreferenceStore.h"

namespace engine {

class FilePreferenceStore final : public PreferenceStore {
public:
    /// Longest key accepted; keeps `<key>.pref` and its temporary name within a file name.
    static constexpr size_t kMaxKeyLength = 200;
    /// The most any key of the store may hold, in bytes: 1 MiB, far above anything the game
    /// keeps (the save record is well under 1 KiB). A bigger file is not read, and a bigger
    /// value is not stored (it is kept in memory for this run, with one line saying why).
    static constexpr size_t kMaxValueBytes = size_t{1} << 20;
    /// The lock file a data dir's owner holds (see `OpenPreferenceStore`).
    static constexpr std::string_view kLockFile = ".lock";

    /// Where the durable writes run.
    enum class Writes {
        Synchronous,     // inside SetString and DeleteKey, on the caller's thread
        OnWriterThread,  // queued for the store's own thread; the caller never waits on the disk
    };

    struct Settings {
        Writes writes = Writes::Synchronous;
        /// Reads only: nothing on disk is written or removed, and what is set is kept in memory
        /// for this run (another copy of the game holds the folder, or it can't be written).
        bool readOnly = false;
        /// An open descriptor of the folder's lock file `kLockFile`, holding its lock; the store
        /// closes it when it goes. Before each write the store checks that the lock file in
        /// `dir` is still this one: once the folder has been moved, deleted or replaced (where
        /// another copy of the game may own it now), the store says so once and stores no more.
        int lockFd = -1;
    };

    /// A store in `dir`, which must exist (see `OpenPreferenceStore`). `ops` defaults to the
    /// real system calls; it must outlive the store. A writable store first removes the
    /// temporary files that runs killed halfway through a write left behind.
    explicit FilePreferenceStore(std::filesystem::path dir, FileOps& ops = FileOps::System());
    FilePreferenceStore(std::filesystem::path dir, FileOps& ops, Settings settings);
    /// Finishes every queued write first.
    ~FilePreferenceStore() override;
    FilePreferenceStore(const FilePreferenceStore&) = delete;
    FilePreferenceStore& operator=(const FilePreferenceStore&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    /// False for a store that only reads.
    bool writable() const { return !settings_.readOnly; }

    bool HasKey(const std::string& key) const override;
    std::optional<std::string> GetString(const std::string& key) const override;
    PreferenceRead Read(const std::string& key) const override;
    bool SetString(const std::string& key, const std::string& value) override;
    bool DeleteKey(const std::string& key) override;
    bool Flush() override;

    /// Why `key` can't name a file of this store, or nothing when it can. Keys are kept to
    /// letters, digits, '.', '_' and '-', not empty and not starting with a dot, so no key can
    /// reach outside the folder or collide with a temporary file.
    static std::optional<std::string> KeyProblem(std::string_view key);

private:
    /// One durable change of one key: a new value, or (no value) its removal.
    struct Job {
        std::string key;
        std::optional<std::string> value;
        uint64_t id = 0;
    };
    struct Outcome {
        std::string key;
        uint64_t id = 0;
        std::string problem;  // empty: done
    };
    /// What this run knows a key holds.
    struct Known {
        std::optional<std::string> value;  // nothing: no value
        uint64_t job = 0;                  // the latest change asked for, 0 for none
        bool failed = false;               // that change did not reach the disk
        /// Whether this run knows anything about the key yet.
        bool Says() const { return job != 0 || failed || value.has_value(); }
    };

    /// The file of `key`, or nothing (after one message on standard error) when it's invalid.
    std::optional<std::filesystem::path> PathOf(std::string_view key, std::string_view operation) const;
    /// What `key` holds as far as this run knows, else what its file at `path` holds.
    PreferenceRead ReadFile(const std::string& key, const std::filesystem::path& path) const;
    /// The value in the open file `fd`, when it is a regular file within the bound.
    PreferenceRead ReadBounded(int fd) const;
    /// Notes the change in memory and writes it, now or on the writer thread.
    bool Change(const std::string& key, std::optional<std::string> value);
    /// The disk work of one change; empty when done, else what went wrong.
    std::string Perform(const Job& job);
    /// Writes `value` to a fresh temporary file next to `target` and renames it over `target`.
    std::string ReplaceAtomically(const std::filesystem::path& target, const std::string& value);
    std::string WriteAll(int fd, const std::string& value, const std::filesystem::path& target);
    /// Makes the rename itself durable.
    std::string SyncDir();
    /// Why this store may not write into its folder any more, or empty while it still holds
    /// the folder's lock. Runs where the writes run.
    std::string LockProblem();
    /// Takes the outcomes of finished writes: marks failed keys and says what went wrong,
    /// once until it changes (a success, or a different problem).
    void Report(std::vector<Outcome> outcomes);
    std::vector<Outcome> TakeOutcomes();
    void WriterLoop();
    void SweepLeftovers();

    std::filesystem::path dir_;
    FileOps& ops_;
    Settings settings_;
    unsigned long tempCounter_ = 0;  // keeps temporary names apart within this process
    bool lockLost_ = false;          // the folder is no longer the one locked; touched where writes run

    // The caller's side.
    mutable std::map<std::string, Known> known_;
    uint64_t lastJob_ = 0;
    std::string lastProblem_;  // the problem last reported; empty after a success

    // Shared with the writer thread.
    std::mutex mutex_;
    std::condition_variable wake_;  // a job was queued, or the store is closing
    std::condition_variable idle_;  // the writer finished a job
    std::deque<Job> queue_;
    std::vector<Outcome> outcomes_;
    bool busy_ = false;
    bool closing_ = false;
    std::thread writer_;
};

}  // namespace engine
