/*
 * Stores each preference as a file of its own and replaces it whole, so that a reader finds the
 * old value or the new one. A change lands first in the table `known_`, which reads ask before the
 * disk, and then becomes a numbered job, run at once or by the writer thread. `known_` has no lock
 * and even reads add to it, so callers must stay on one thread; the queue, the outcomes, `busy_`
 * and `closing_` are shared with the writer under `mutex_`. Outcomes come back to the caller,
 * which logs them and marks failed keys at its next change or `Flush`.
 */
#include "platform/storage/FilePreferenceStore.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"

namespace engine {
namespace {

constexpr std::string_view kExtension = ".pref";
// Must keep matching the names `ReplaceAtomically` builds, or the sweep would pass its leftovers
// by.
constexpr std::string_view kTempMarker = ".pref.tmp-";  // `.<key>.pref.tmp-<pid>-<n>`
constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;

bool IsKeyChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
}

std::string Problem(std::string_view what, const std::filesystem::path& path, int error) {
    return "preferences: cannot " + std::string(what) + " " + path.string() + ": " + std::strerror(error);
}

/// What a file that isn't a regular one is, for a message.
const char* FileKind(mode_t mode) {
    if (S_ISFIFO(mode)) return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "something else";
}

/// The process that wrote a temporary file named `name`, or nothing when it isn't one.
std::optional<pid_t> TempFileWriter(std::string_view name) {
    if (name.empty() || name.front() != '.') return std::nullopt;
    // The last marker counts, since a key may itself hold dots and dashes. `.best.pref.tmp-812-3`
    // leaves `812-3` in `rest`, with `dash` at 3: the writer is process 812.
    const size_t marker = name.rfind(kTempMarker);
    if (marker == std::string_view::npos) return std::nullopt;
    const std::string_view rest = name.substr(marker + kTempMarker.size());
    const size_t dash = rest.find('-');
    if (dash == std::string_view::npos || dash == 0 || dash + 1 == rest.size()) return std::nullopt;
    long pid = 0;
    const char* end = rest.data() + dash;
    // Everything up to the dash must be one number above zero: `kill` takes zero and negative ids
    // to mean groups of processes.
    if (auto [ptr, ec] = std::from_chars(rest.data(), end, pid); ec != std::errc() || ptr != end || pid <= 0)
        return std::nullopt;
    for (const char c : rest.substr(dash + 1))
        if (c < '0' || c > '9') return std::nullopt;
    return static_cast<pid_t>(pid);
}

}  // namespace

FilePreferenceStore::FilePreferenceStore(std::filesystem::path dir, FileOps& ops)
    : FilePreferenceStore(std::move(dir), ops, Settings{}) {}

FilePreferenceStore::FilePreferenceStore(std::filesystem::path dir, FileOps& ops, Settings settings)
    : dir_(std::move(dir)), ops_(ops), settings_(settings) {
    // A read-only store may share the folder with a running copy, so it removes nothing and starts
    // no thread.
    if (settings_.readOnly) return;
    SweepLeftovers();
    if (settings_.writes == Writes::OnWriterThread) writer_ = std::thread([this] { WriterLoop(); });
}

FilePreferenceStore::~FilePreferenceStore() {
    if (writer_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            closing_ = true;
        }
        wake_.notify_all();
        writer_.join();  // it finishes the queue before it stops
    }
    Report(TakeOutcomes());
    // Closed only after the writer has stopped, since each job checks the folder through this
    // descriptor. The store owns it from construction on.
    if (settings_.lockFd >= 0) ops_.Close(settings_.lockFd);
}

bool FilePreferenceStore::HasKey(const std::string& key) const {
    const std::optional<std::filesystem::path> path = PathOf(key, "look up");
    // Only `Missing` counts as absent: a file that is there but can't be read is still a key.
    return path && ReadFile(key, *path).kind != PreferenceRead::Kind::Missing;
}

std::optional<std::string> FilePreferenceStore::GetString(const std::string& key) const {
    PreferenceRead read = Read(key);
    if (read.kind != PreferenceRead::Kind::Text) return std::nullopt;
    return std::move(read.text);
}

PreferenceRead FilePreferenceStore::Read(const std::string& key) const {
    const std::optional<std::filesystem::path> path = PathOf(key, "read");
    if (!path) return PreferenceRead{PreferenceRead::Kind::Failed, {}, *KeyProblem(key)};
    return ReadFile(key, *path);
}

PreferenceRead FilePreferenceStore::ReadFile(const std::string& key, const std::filesystem::path& path) const {
    PreferenceRead read;
    // A value still waiting in the queue is read from here, so a caller sees its own change before
    // the disk holds it. An entry that answers without a value gives the same result as a file
    // that isn't there.
    if (const auto it = known_.find(key); it != known_.end() && it->second.Says()) {
        if (it->second.value) {
            read.kind = PreferenceRead::Kind::Text;
            read.text = *it->second.value;
        }
        return read;
    }
    // Never blocking: a named pipe in the file's place opens at once and is refused below.
    const int fd = ops_.Open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (fd < 0) {
        if (errno == ENOENT) return read;  // no file, no key
        read.kind = PreferenceRead::Kind::Failed;
        read.error = std::strerror(errno);
        return read;
    }
    read = ReadBounded(fd);
    ops_.Close(fd);
    // Only text is remembered. A missing or unreadable file is tried again at the next read, so
    // one that turns up later is found.
    if (read.kind == PreferenceRead::Kind::Text) known_[key].value = read.text;
    return read;
}

PreferenceRead FilePreferenceStore::ReadBounded(int fd) const {
    PreferenceRead read;
    read.kind = PreferenceRead::Kind::Failed;
    // What is open is checked, not what the name pointed to a moment before.
    struct stat info {};
    if (ops_.Fstat(fd, &info) != 0) {
        read.error = std::strerror(errno);
        return read;
    }
    if (S_ISDIR(info.st_mode)) {
        read.error = std::strerror(EISDIR);
        return read;
    }
    if (!S_ISREG(info.st_mode)) {
        read.error = std::string("it is ") + FileKind(info.st_mode) + ", not a regular file";
        return read;
    }
    const std::string tooLarge = "it is larger than " + std::to_string(kMaxValueBytes >> 20) + " MiB";
    if (info.st_size < 0 || static_cast<uint64_t>(info.st_size) > kMaxValueBytes) {
        read.error = tooLarge;
        return read;
    }
    // The size is only a hint (a file still growing, a kernel file that says 0): the reading
    // itself stops one byte past the bound.
    std::string text;
    text.reserve(static_cast<size_t>(info.st_size));
    char buffer[4096];
    while (text.size() <= kMaxValueBytes) {
        // With exactly `kMaxValueBytes` read, `room` is 1: end of file then means the value just
        // fits, while one more byte ends the loop and refuses it.
        const size_t room = std::min(sizeof buffer, kMaxValueBytes + 1 - text.size());
        const ssize_t got = ops_.Read(fd, buffer, room);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            read.error = std::strerror(errno);
            return read;
        }
        if (got == 0) {
            read.kind = PreferenceRead::Kind::Text;
            read.text = std::move(text);
            return read;
        }
        text.append(buffer, static_cast<size_t>(got));
    }
    read.error = tooLarge;
    return read;
}

// `PathOf` is called for its check and its message alone; `Perform` builds the path again. With a
// writer thread, true means the change was taken on, and `Flush` tells whether it reached the
// disk.
bool FilePreferenceStore::SetString(const std::string& key, const std::string& value) {
    if (!PathOf(key, "store")) return false;
    return Change(key, value);
}

bool FilePreferenceStore::DeleteKey(const std::string& key) {
    if (!PathOf(key, "delete")) return false;
    return Change(key, std::nullopt);
}

bool FilePreferenceStore::Flush() {
    if (writer_.joinable()) {
        std::unique_lock<std::mutex> lock(mutex_);
        // An empty queue isn't enough: the writer takes a job out before it writes it, and `busy_`
        // covers that gap.
        idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
    }
    Report(TakeOutcomes());
    // Looks at every key, not just those written since the last call, so one failed key keeps the
    // answer false until a later change to it succeeds.
    for (const auto& [key, known] : known_)
        if (known.failed) return false;
    return true;
}

std::optional<std::string> FilePreferenceStore::KeyProblem(std::string_view key) {
    if (key.empty()) return "the key is empty";
    // The emptiness test has to come first, because `front` needs a character. Refusing a leading
    // dot also shuts out `..`.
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

bool FilePreferenceStore::Change(const std::string& key, std::optional<std::string> value) {
    Known& known = known_[key];
    if (settings_.readOnly) {
        // Played on in memory: the key reads what was set, and nothing reaches the disk.
        known.value = std::move(value);
        // Makes `Flush` answer false from now on, as this change was never stored.
        known.failed = true;
        return false;
    }
    Report(TakeOutcomes());
    // Setting the same value again costs no write, unless the last try is known to have failed:
    // then it goes on and serves as a retry.
    if (known.Says() && !known.failed && known.value == value) return true;  // holds it already, or will
    const bool tooLarge = value && value->size() > kMaxValueBytes;
    known.value = value;
    known.job = ++lastJob_;
    known.failed = false;
    Job job{key, std::move(value), known.job};
    if (tooLarge) {
        // It could never be read back: kept for this run only.
        Report({Outcome{key, job.id,
                        "preferences: cannot store key \"" + key + "\": its value is larger than " +
                            std::to_string(kMaxValueBytes >> 20) + " MiB, the most a key may hold"}});
        return false;
    }

    if (!writer_.joinable()) {
        std::string problem = Perform(job);
        const bool done = problem.empty();
        Report({Outcome{key, job.id, std::move(problem)}});
        return done;
    }
    {
        // Only waiting jobs can be replaced; the one being written has left the queue. With none
        // yet taken, A=1, A=2 leaves A=2 alone, but A=1, B=5, A=3 keeps all three, as B is last
        // when A=3 comes.
        std::lock_guard<std::mutex> lock(mutex_);
        // A newer value of the key last queued replaces it; any other order stays as asked.
        if (!queue_.empty() && queue_.back().key == key)
            queue_.back() = std::move(job);
        else
            queue_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
}

std::string FilePreferenceStore::Perform(const Job& job) {
    if (std::string lost = LockProblem(); !lost.empty()) return lost;
    const std::filesystem::path path = dir_ / (job.key + std::string(kExtension));
    if (job.value) return ReplaceAtomically(path, *job.value);
    if (ops_.Unlink(path.c_str()) != 0) {
        if (errno == ENOENT) return {};  // nothing stored: the key is gone either way
        return Problem("delete", path, errno);
    }
    return SyncDir();
}

std::string FilePreferenceStore::ReplaceAtomically(const std::filesystem::path& target, const std::string& value) {
    // The temporary name starts with a dot, which no key may, so it never shadows a key.
    std::string tempName = ".";
    tempName.append(target.filename().string()).append(".tmp-").append(std::to_string(::getpid()));
    tempName.append("-").append(std::to_string(++tempCounter_));
    const std::filesystem::path temp = dir_ / tempName;
    const int fd = ops_.Open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kOwnerOnly);
    if (fd < 0) return Problem("create a file for", target, errno);
    std::string problem = WriteAll(fd, value, target);
    // The bytes are flushed before the rename; the other way round, a crash could leave the key's
    // name on an empty or partial file.
    if (problem.empty() && ops_.Fsync(fd) != 0) problem = Problem("flush", target, errno);
    if (ops_.Close(fd) != 0 && problem.empty()) problem = Problem("close", target, errno);
    if (problem.empty()) problem = LockProblem();  // the folder may have gone while the file was written
    if (problem.empty() && ops_.Rename(temp.c_str(), target.c_str()) != 0) problem = Problem("replace", target, errno);
    if (!problem.empty()) {
        // The old file is untouched; only the half-written copy goes.
        ops_.Unlink(temp.c_str());
        return problem;
    }
    return SyncDir();
}

std::string FilePreferenceStore::WriteAll(int fd, const std::string& value, const std::filesystem::path& target) {
    const char* data = value.data();
    size_t left = value.size();
    while (left > 0) {
        // A write may take only part: if 4096 of 10000 bytes go, `data` moves on by 4096 and
        // `left` is 5904. An empty value skips the loop and leaves an empty file, which reads back
        // as empty text, not as a missing key.
        const ssize_t written = ops_.Write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return Problem("write", target, errno);
        }
        if (written == 0) return Problem("write", target, EIO);
        data += written;
        left -= static_cast<size_t>(written);
    }
    return {};
}

// Flushes the folder, since the rename or removal is recorded there and not in the file. When this
// fails the new state may already be in place, yet the job counts as failed, so setting the same
// value again writes it once more.
std::string FilePreferenceStore::SyncDir() {
    const int fd = ops_.Open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return Problem("open", dir_, errno);
    std::string problem;
    if (ops_.Fsync(fd) != 0) problem = Problem("flush", dir_, errno);
    ops_.Close(fd);
    return problem;
}

std::string FilePreferenceStore::LockProblem() {
    if (settings_.lockFd < 0) return {};
    if (!lockLost_) {
        // The lock file held open can't be replaced by another under the same inode, so a
        // different one (or none) at its name means the folder there is not the one locked.
        const std::filesystem::path lockFile = dir_ / kLockFile;
        struct stat held {};
        struct stat named {};
        if (ops_.Fstat(settings_.lockFd, &held) != 0) return Problem("check the lock of", dir_, errno);
        if (ops_.Stat(lockFile.c_str(), &named) != 0) {
            // Other errors don't prove the folder gone, so they fail this job alone and the next
            // one checks again.
            if (errno != ENOENT && errno != ENOTDIR) return Problem("check the lock of", dir_, errno);
            lockLost_ = true;
        } else {
            lockLost_ = held.st_dev != named.st_dev || held.st_ino != named.st_ino;
        }
    }
    if (!lockLost_) return {};
    return "preferences: the data dir " + dir_.string() +
           " was moved, deleted or replaced while this copy of the game used it; nothing more is stored there, "
           "so this run's progress from now on will not be kept";
}

void FilePreferenceStore::Report(std::vector<Outcome> outcomes) {
    for (Outcome& outcome : outcomes) {
        // Only the newest job of a key decides. If job 4 fails after job 5 was queued for the same
        // key, the key isn't marked and waits for 5.
        if (const auto it = known_.find(outcome.key); it != known_.end() && it->second.job == outcome.id)
            it->second.failed = !outcome.problem.empty();
        if (outcome.problem.empty()) {
            lastProblem_.clear();
        } else if (outcome.problem != lastProblem_) {
            // A full disk fails every store alike: one line, until something changes.
            Log::Error(outcome.problem);
            lastProblem_ = std::move(outcome.problem);
        }
    }
}

std::vector<FilePreferenceStore::Outcome> FilePreferenceStore::TakeOutcomes() {
    if (!writer_.joinable()) return {};
    std::lock_guard<std::mutex> lock(mutex_);
    return std::exchange(outcomes_, {});
}

void FilePreferenceStore::WriterLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return closing_ || !queue_.empty(); });
        if (queue_.empty()) break;  // closing, and nothing left to write
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        // Disk work runs unlocked, so the caller can go on queueing while a slow flush is under
        // way.
        lock.unlock();
        std::string problem = Perform(job);
        lock.lock();
        // Put in before `busy_` drops, under the same hold of the mutex, so a waiting `Flush`
        // finds it when it wakes.
        outcomes_.push_back(Outcome{std::move(job.key), job.id, std::move(problem)});
        busy_ = false;
        idle_.notify_all();
    }
}

void FilePreferenceStore::SweepLeftovers() {
    // A run killed between creating its temporary file and renaming it leaves the file; the
    // files of a process still running are its own business.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(dir_, error)) {
        const std::string name = entry.path().filename().string();
        const std::optional<pid_t> writer = TempFileWriter(name);
        if (!writer || *writer == ::getpid()) continue;
        // Signal 0 only asks whether the process exists. A refusal for lack of permission still
        // means it does, so `ESRCH` alone lets the file go.
        if (::kill(*writer, 0) == 0 || errno != ESRCH) continue;
        ops_.Unlink(entry.path().c_str());
    }
}

}  // namespace engine
