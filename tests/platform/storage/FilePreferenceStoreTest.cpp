/*
 * Drives the file store directly, on a folder that exists already: one file per key, replacement
 * through a temporary file, deletion, bounded reading and the sweep of leftovers. The
 * parameterised tests take the same steps in both write modes and call Flush before they look at
 * the disk, because a queued value is not yet a file. Faults and stalls come from FaultyOps, which
 * is declared before the store and so outlives it. A second store on the same folder plays the
 * next run and sees only the disk, while the first shows what the current run still holds. Log
 * lines are counted as strictly as values.
 */
#include "platform/storage/FilePreferenceStore.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/platform/storage/StorageTestSupport.h"

namespace engine {
namespace {

using namespace storage_test;

TEST(FilePreferenceStore, KeepsEachKeyInItsOwnFileByteForByte) {
    TempDir dir;
    FilePreferenceStore store(dir.path());
    // The length is given because the text holds a NUL, where a plain literal would end. The parts
    // take 10, 9, 1 and 4 bytes, which makes 24; the 25th is the literal's own terminator, so the
    // value ends in a NUL too.
    const std::string value = std::string("line one\r\nline two\n\0tail", 25);

    ASSERT_TRUE(store.SetString("save", value));
    ASSERT_TRUE(store.SetString("save.unreadable", "other"));

    EXPECT_TRUE(store.HasKey("save"));
    EXPECT_EQ(store.GetString("save"), value);
    // Read without a Flush first, so this relies on the default settings writing on the caller's
    // thread.
    EXPECT_EQ(ReadFile(dir.path() / "save.pref"), value);
    EXPECT_EQ(store.GetString("save.unreadable"), "other");
    // There is no .lock in the list: the lock file comes with OpenPreferenceStore, not with a
    // store built directly.
    EXPECT_EQ(FileNames(dir.path()), (std::vector<std::string>{"save.pref", "save.unreadable.pref"}));

    // A second store on the same folder (the next run) sees the same values.
    FilePreferenceStore again(dir.path());
    EXPECT_EQ(again.GetString("save"), value);
}

TEST(FilePreferenceStore, ReplacesAndDeletes) {
    TempDir dir;
    FilePreferenceStore store(dir.path());
    ASSERT_TRUE(store.SetString("save", "a much longer first value"));
    // The second value is shorter on purpose. Writing over the old file without cutting it would
    // leave the tail of the first value behind.
    ASSERT_TRUE(store.SetString("save", "short"));
    EXPECT_EQ(store.GetString("save"), "short");

    EXPECT_TRUE(store.DeleteKey("save"));
    EXPECT_FALSE(store.HasKey("save"));
    EXPECT_EQ(store.GetString("save"), std::nullopt);
    EXPECT_TRUE(store.DeleteKey("save"));  // already gone is not a failure
    EXPECT_TRUE(FileNames(dir.path()).empty());
}

// An empty file and a missing one must stay apart: GetString gives "" for the first and nullopt
// for the second.
TEST(FilePreferenceStore, EmptyValueIsStillAKey) {
    TempDir dir;
    FilePreferenceStore store(dir.path());
    ASSERT_TRUE(store.SetString("save", ""));
    EXPECT_TRUE(store.HasKey("save"));
    EXPECT_EQ(store.GetString("save"), "");
}

using Writes = FilePreferenceStore::Writes;

FilePreferenceStore::Settings WritingOn(Writes writes) {
    FilePreferenceStore::Settings settings;
    settings.writes = writes;
    return settings;
}

/// Each store test that touches the disk runs with the writes on the caller's thread and on
/// the writer thread: the two must end the same.
class FilePreferenceStoreWrites : public ::testing::TestWithParam<Writes> {};

INSTANTIATE_TEST_SUITE_P(Modes, FilePreferenceStoreWrites,
                         ::testing::Values(Writes::Synchronous, Writes::OnWriterThread), [](const auto& info) {
                             // The text becomes part of the test's name, where GoogleTest accepts
                             // only letters, digits and underscores.
                             return std::string(info.param == Writes::Synchronous ? "synchronous" : "writer_thread");
                         });

// The rows follow the order of one store: create the temporary file, write it, flush it, rename
// it. The key's own file is touched only by the rename, so a fault at any of these steps leaves
// the old value whole.
TEST_P(FilePreferenceStoreWrites, AWriteThatFailsAtAnyStepLeavesTheOldValueOnDiskAndTheNewOneInMemory) {
    const struct {
        FaultyOps::Step step;
        // These are the system's texts for EACCES, ENOSPC, EIO and EXDEV, the errno values that
        // FaultyOps gives for these steps while its `error` is 0.
        const char* reason;  // what the message names
    } cases[] = {
        {FaultyOps::Step::Create, "Permission denied"},
        {FaultyOps::Step::WriteHalfway, "No space left on device"},
        {FaultyOps::Step::Fsync, "Input/output error"},
        {FaultyOps::Step::Rename, "Invalid cross-device link"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        TempDir dir;
        FaultyOps ops;
        FilePreferenceStore store(dir.path(), ops, WritingOn(GetParam()));
        ASSERT_TRUE(store.SetString("save", "<old record/>"));
        // The old value must be on disk before the fault is set, or the writer thread could meet
        // the fault while still storing it. `failAt` has no lock either, so it is changed only
        // while no write is under way.
        ASSERT_TRUE(store.Flush());

        ops.failAt = c.step;
        LogCapture log;
        const bool accepted = store.SetString("save", "<new record that is much longer than the old one/>");
        // On the caller's thread the fault is known when SetString returns. On the writer thread
        // it shows only at the Flush below.
        EXPECT_EQ(accepted, GetParam() == Writes::OnWriterThread) << "only a queued write can look fine at first";
        EXPECT_FALSE(store.Flush());

        // The disk keeps the old record whole; this run plays on with the new one.
        EXPECT_EQ(ReadFile(dir.path() / "save.pref"), "<old record/>");
        EXPECT_EQ(FilePreferenceStore(dir.path()).GetString("save"), "<old record/>");
        EXPECT_EQ(store.GetString("save"), "<new record that is much longer than the old one/>");
        EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"save.pref"}) << "a temporary file was left";
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(c.reason), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find("save.pref"), std::string::npos) << log.lines[0];

        // Once the disk is back, the same value is tried again rather than taken as stored.
        ops.failAt = FaultyOps::Step::None;
        EXPECT_TRUE(store.SetString("save", "<new record that is much longer than the old one/>"));
        EXPECT_TRUE(store.Flush());
        EXPECT_EQ(ReadFile(dir.path() / "save.pref"), "<new record that is much longer than the old one/>");
    }
}

TEST_P(FilePreferenceStoreWrites, AFailedFirstWriteLeavesNoKey) {
    TempDir dir;
    FaultyOps ops;
    ops.failAt = FaultyOps::Step::WriteHalfway;
    FilePreferenceStore store(dir.path(), ops, WritingOn(GetParam()));
    LogCapture log;
    // The result differs between the modes and is left unchecked; Flush gives false in both.
    store.SetString("save", "<record/>");
    EXPECT_FALSE(store.Flush());
    // Of the 9 bytes, 4 are written before the fault. Had they gone straight to save.pref, the
    // next run would find a key holding "<rec".
    EXPECT_FALSE(FilePreferenceStore(dir.path()).HasKey("save"));
    EXPECT_TRUE(FileNames(dir.path()).empty());
}

TEST_P(FilePreferenceStoreWrites, AFullDiskIsToldOnceAndAgainOnlyWhenThatChanges) {
    TempDir dir;
    FaultyOps ops;
    FilePreferenceStore store(dir.path(), ops, WritingOn(GetParam()));
    LogCapture log;
    const auto attempt = [&](FaultyOps::Step step, int error, int round) {
        ops.failAt = step;
        ops.error = error;
        // The round number makes each value new, so no round can be skipped as already stored.
        store.SetString("save", "<record " + std::to_string(round) + "/>");
        // Ends the round before the next one changes `failAt` and `error`, which the writer thread
        // reads without a lock.
        store.Flush();
    };
    // A second a store, for a minute: one line.
    for (int round = 0; round < 60; ++round) attempt(FaultyOps::Step::WriteHalfway, ENOSPC, round);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("No space left on device"), std::string::npos) << log.lines[0];

    attempt(FaultyOps::Step::WriteHalfway, EDQUOT, 60);  // a different failure is news
    attempt(FaultyOps::Step::WriteHalfway, EDQUOT, 61);
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[1].find("quota"), std::string::npos) << log.lines[1];

    attempt(FaultyOps::Step::None, 0, 62);  // a success ends the episode, silently
    EXPECT_EQ(log.lines.size(), 2u);
    // ENOSPC was told in round 0, but the success in round 62 ended that episode, so the same
    // failure is told again. That makes three lines for 62 failures and one success up to here,
    // and this one.
    attempt(FaultyOps::Step::WriteHalfway, ENOSPC, 63);
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_NE(log.lines[2].find("No space left on device"), std::string::npos) << log.lines[2];
}

TEST_P(FilePreferenceStoreWrites, AValueTheKeyAlreadyHoldsIsNotWrittenAgain) {
    TempDir dir;
    WriteFile(dir.path() / "save.pref", "<as found/>");
    FaultyOps ops;
    FilePreferenceStore store(dir.path(), ops, WritingOn(GetParam()));

    ASSERT_EQ(store.GetString("save"), "<as found/>");
    EXPECT_TRUE(store.SetString("save", "<as found/>"));  // what was read is what it holds
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(ops.writesStarted(), 0);

    // The first of the five differs from what was read and is written. The other four match what
    // the store holds by then, even if the writer thread hasn't finished, so the count below is 1.
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(store.SetString("save", "<changed/>"));
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(ops.writesStarted(), 1);
    EXPECT_EQ(ReadFile(dir.path() / "save.pref"), "<changed/>");

    // A key removed and set again is written again.
    EXPECT_TRUE(store.DeleteKey("save"));
    EXPECT_TRUE(store.SetString("save", "<changed/>"));
    EXPECT_TRUE(store.Flush());
    // Removing the key starts no write, so the count goes from 1 to 2 and not to 3.
    EXPECT_EQ(ops.writesStarted(), 2);
    EXPECT_EQ(ReadFile(dir.path() / "save.pref"), "<changed/>");
}

TEST_P(FilePreferenceStoreWrites, FilesItCreatesAreForTheirOwnerAlone) {
    TempDir dir;
    // With a mask of 0 the mode asked for at creation reaches the file unchanged, so the 0600
    // below must come from the store. The mask belongs to the whole process, the writer thread
    // included, and is therefore put back only after the inner block has closed the store.
    const mode_t oldMask = ::umask(0);  // whatever the user's mask lets through
    {
        FilePreferenceStore store(dir.path(), FileOps::System(), WritingOn(GetParam()));
        store.SetString("save", "<record/>");
        store.SetString("save.unreadable", "<a copy/>");
        EXPECT_TRUE(store.Flush());
    }
    ::umask(oldMask);
    EXPECT_EQ(Mode(dir.path() / "save.pref"), 0600u);
    EXPECT_EQ(Mode(dir.path() / "save.unreadable.pref"), 0600u);
}

TEST(FilePreferenceStore, TheWriterThreadKeepsTheOrderAskedAndTheLatestValueOfAKey) {
    TempDir dir;
    FaultyOps ops;
    FilePreferenceStore store(dir.path(), ops, WritingOn(Writes::OnWriterThread));

    ops.Hold();  // the disk stalls on the first write
    ASSERT_TRUE(store.SetString("save", "A"));
    // Makes sure that A is in the writer's hands and no longer in the queue. Without this wait B
    // could take A's place, and the list below would lack its first entry.
    ops.AwaitWrites(1);
    // None of these waits for the stalled disk, and each reads back at once.
    ASSERT_TRUE(store.SetString("save", "B"));
    ASSERT_TRUE(store.SetString("save", "C"));
    ASSERT_TRUE(store.SetString("other", "X"));
    // C is still waiting, but X was asked for after it. Putting D in C's place would store D ahead
    // of X, so D has to queue at the end.
    ASSERT_TRUE(store.SetString("save", "D"));
    EXPECT_EQ(store.GetString("save"), "D");
    EXPECT_EQ(store.GetString("other"), "X");
    // The file doesn't exist yet; ReadFile gives an empty string for a file it can't open.
    EXPECT_EQ(ReadFile(dir.path() / "save.pref"), "");  // nothing renamed into place yet

    ops.Release();
    EXPECT_TRUE(store.Flush());
    // B gave way to C while both waited; D came after X and stays after it.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"save.pref", "A"}, {"save.pref", "C"}, {"other.pref", "X"}, {"save.pref", "D"}};
    EXPECT_EQ(ops.replaced(), expected);
    EXPECT_EQ(ReadFile(dir.path() / "save.pref"), "D");
}

// No Flush is called here: closing the store has to work off the queue by itself.
TEST(FilePreferenceStore, EveryQueuedWriteIsDoneBeforeTheStoreGoes) {
    TempDir dir;
    FaultyOps ops;
    {
        FilePreferenceStore store(dir.path(), ops, WritingOn(Writes::OnWriterThread));
        ops.Hold();
        store.SetString("save", "first");
        ops.AwaitWrites(1);
        store.SetString("save", "last");
        store.SetString("gone", "soon");
        store.DeleteKey("gone");
        // Must come before the block ends, since closing the store waits for the held write, which
        // would never finish.
        ops.Release();
    }
    EXPECT_EQ(ReadFile(dir.path() / "save.pref"), "last");
    EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"save.pref"});
}

TEST(FilePreferenceStore, ReadingTellsAMissingKeyFromOneThatCannotBeRead) {
    const struct {
        const char* name;
        FaultyOps::Step step;
        bool directory;  // save.pref is a folder
        PreferenceRead::Kind kind;
        const char* error;
    } cases[] = {
        {"readable", FaultyOps::Step::None, false, PreferenceRead::Kind::Text, ""},
        {"permission denied", FaultyOps::Step::OpenForReading, false, PreferenceRead::Kind::Failed,
         "Permission denied"},
        {"i/o error", FaultyOps::Step::Read, false, PreferenceRead::Kind::Failed, "Input/output error"},
        {"a folder in its place", FaultyOps::Step::None, true, PreferenceRead::Kind::Failed, "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.directory)
            fs::create_directory(dir.path() / "save.pref");
        else
            WriteFile(dir.path() / "save.pref", "<record/>");
        FaultyOps ops;
        ops.failAt = c.step;
        FilePreferenceStore store(dir.path(), ops);
        LogCapture log;

        const PreferenceRead read = store.Read("save");
        EXPECT_EQ(read.kind, c.kind);
        // Compared whole, where other tests search for a part: the error is the system's text
        // alone, with no path added.
        EXPECT_EQ(read.error, c.error);
        // A failed read hands out no bytes, so a caller can't mistake a part for the value.
        EXPECT_EQ(read.text, c.kind == PreferenceRead::Kind::Text ? "<record/>" : "");
        EXPECT_TRUE(store.HasKey("save")) << "the key is there, whether or not it can be read";
        // FaultyOps refuses to open only files that exist, so even in the "permission denied" row
        // this key is missing and not failed.
        EXPECT_EQ(store.Read("missing").kind, PreferenceRead::Kind::Missing);
        EXPECT_TRUE(log.lines.empty()) << "the caller says what a failed read means";
    }
}

TEST(FilePreferenceStore, AFileThatIsNoValueReadsAsUnreadableAtOnceAndIsLeftAsItIs) {
    const size_t most = FilePreferenceStore::kMaxValueBytes;
    const struct {
        const char* name;
        // Returns void because GoogleTest's ASSERT_ macros need that. Such a failure leaves only
        // the lambda, not the test around it.
        std::function<void(const fs::path&)> make;  // puts something at the key's file
        const char* error;                          // part of the read's error; empty: read whole
    } cases[] = {
        // Opening a pipe for reading used to wait for a writer that never comes.
        {"a named pipe", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
         "a named pipe, not a regular file"},
        // Endless: read to the last byte, this ran out of memory.
        {"a link to an endless device", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); },
         "a device, not a regular file"},
        {"a link to an empty device", [](const fs::path& file) { fs::create_symlink("/dev/null", file); },
         "a device, not a regular file"},
        {"a file one byte past the bound", [&](const fs::path& file) { WriteFile(file, std::string(most + 1, 'x')); },
         "larger than 1 MiB"},
        {"a file at the bound", [&](const fs::path& file) { WriteFile(file, std::string(most, 'x')); }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const fs::path file = dir.path() / "save.pref";
        c.make(file);
        // Looks at the link itself and not at its target, so the last check of the loop can tell
        // whether a link was replaced by a plain file.
        const fs::file_status before = fs::symlink_status(file);
        FilePreferenceStore store(dir.path());
        LogCapture log;

        const PreferenceRead read = store.Read("save");
        // Only the row at the bound has no error text. The bound is inclusive: kMaxValueBytes
        // bytes are read whole, and one more is refused.
        if (*c.error == '\0') {
            EXPECT_EQ(read.kind, PreferenceRead::Kind::Text);
            EXPECT_EQ(read.text.size(), most);
            continue;
        }
        EXPECT_EQ(read.kind, PreferenceRead::Kind::Failed);
        EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
        EXPECT_TRUE(read.text.empty());
        EXPECT_TRUE(store.HasKey("save")) << "something is there, whether or not it can be read";
        // GetString gives nullopt for a failed read as for a missing key; only Read tells the two
        // apart.
        EXPECT_EQ(store.GetString("save"), std::nullopt);
        EXPECT_TRUE(log.lines.empty()) << "the caller says what a failed read means";
        EXPECT_EQ(fs::symlink_status(file).type(), before.type());
    }
}

TEST(FilePreferenceStore, ReadingStopsJustPastTheBoundWhateverSizeTheFileSays) {
    TempDir dir;
    WriteFile(dir.path() / "save.pref", "<small/>");
    FaultyOps ops;
    // The file holds just 8 bytes, so a look at its size finds nothing wrong, and the store has to
    // count what it really reads.
    ops.failAt = FaultyOps::Step::EndlessRead;
    FilePreferenceStore store(dir.path(), ops);

    const PreferenceRead read = store.Read("save");
    EXPECT_EQ(read.kind, PreferenceRead::Kind::Failed);
    EXPECT_NE(read.error.find("larger than 1 MiB"), std::string::npos) << read.error;
    // One byte past the bound is enough to know that the value is too large. FaultyOps fills
    // whatever it is asked for, so the sizes requested must add up to exactly this. Its own end at
    // 64 MiB lets a reader without a limit fail here rather than run on.
    EXPECT_EQ(ops.bytesRead, FilePreferenceStore::kMaxValueBytes + 1);
}

TEST_P(FilePreferenceStoreWrites, AValuePastTheBoundIsKeptForThisRunOnlyAndSaidOnce) {
    TempDir dir;
    FilePreferenceStore store(dir.path(), FileOps::System(), WritingOn(GetParam()));
    LogCapture log;
    const std::string huge(FilePreferenceStore::kMaxValueBytes + 1, 'h');

    // False in both modes, unlike a disk fault: the size is known before anything is queued.
    for (int attempt = 0; attempt < 3; ++attempt) EXPECT_FALSE(store.SetString("replay", huge));
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(store.GetString("replay"), huge) << "the run plays on with it";
    EXPECT_TRUE(FileNames(dir.path()).empty());
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("\"replay\""), std::string::npos) << log.lines[0];
    EXPECT_NE(log.lines[0].find("1 MiB"), std::string::npos) << log.lines[0];

    // A value at the bound is stored, and read back by the next run.
    const std::string most(FilePreferenceStore::kMaxValueBytes, 'm');
    // A value that fits ends the trouble with this key, and Flush gives true again.
    EXPECT_TRUE(store.SetString("replay", most));
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(FilePreferenceStore(dir.path()).GetString("replay"), most);
}

TEST(FilePreferenceStore, AReadOnlyStoreReadsButNeverTouchesTheDisk) {
    TempDir dir;
    WriteFile(dir.path() / "save.pref", "<on disk/>");
    FaultyOps ops;
    FilePreferenceStore::Settings settings;
    settings.readOnly = true;
    FilePreferenceStore store(dir.path(), ops, settings);
    LogCapture log;

    EXPECT_FALSE(store.writable());
    EXPECT_EQ(store.GetString("save"), "<on disk/>");
    EXPECT_FALSE(store.SetString("save", "<this run/>"));
    EXPECT_FALSE(store.SetString("new", "<this run/>"));
    // There is nothing left to wait for; false says that this run holds values the disk doesn't
    // have.
    EXPECT_FALSE(store.Flush());
    // The run plays on in memory.
    EXPECT_EQ(store.GetString("save"), "<this run/>");
    EXPECT_EQ(store.GetString("new"), "<this run/>");
    // False because the file stays, yet the key is gone for this run. The store has to remember
    // the removal, or the value on disk would show through again.
    EXPECT_FALSE(store.DeleteKey("save"));
    EXPECT_FALSE(store.HasKey("save"));

    EXPECT_EQ(ReadFile(dir.path() / "save.pref"), "<on disk/>");
    EXPECT_EQ(FileNames(dir.path()), std::vector<std::string>{"save.pref"});
    EXPECT_EQ(ops.writesStarted(), 0);
    EXPECT_TRUE(log.lines.empty()) << "whoever opened it read-only has said why, once";
}

/// The id of a process that has ended and been reaped.
pid_t GonePid() {
    // The parent must reap the child before the id counts as gone, because an ended process that
    // hasn't been waited for still has its id.
    const pid_t child = ::fork();
    // _exit skips the exit handlers and the buffered output that the child copied from the test
    // process.
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST(FilePreferenceStore, TemporaryFilesOfRunsThatAreGoneAreSweptAtStart) {
    TempDir dir;
    const std::string gone = std::to_string(GonePid());
    const std::string live = std::to_string(::getppid());  // the test runner: alive
    // Each name misses one condition for the sweep: the owner is alive, the owner is this process,
    // the id is no number, the part before .tmp- doesn't end in .pref, or it is a key's own file.
    const std::vector<std::string> kept = {
        "." + std::string("save.pref.tmp-") + live + "-1",      // another live process's
        ".save.pref.tmp-" + std::to_string(::getpid()) + "-4",  // this process's own
        ".save.pref.tmp-x-1",
        ".notes.tmp-" + gone + "-1",
        "save.pref",  // not temporary files of a store
    };
    // The second name has a key with a dot in it and a counter of two digits, so the id has to be
    // found from the .tmp- part and not from a fixed place.
    const std::vector<std::string> swept = {".save.pref.tmp-" + gone + "-1",
                                            ".save.unreadable.pref.tmp-" + gone + "-12"};
    for (const std::string& name : kept) WriteFile(dir.path() / name, "x");
    for (const std::string& name : swept) WriteFile(dir.path() / name, "half a rec");

    FilePreferenceStore::Settings readOnly;
    readOnly.readOnly = true;
    { FilePreferenceStore looker(dir.path(), FileOps::System(), readOnly); }
    EXPECT_EQ(FileNames(dir.path()).size(), kept.size() + swept.size()) << "a store that only reads removes nothing";

    // The sweep is part of opening the store; nothing needs to be stored or flushed first.
    FilePreferenceStore store(dir.path());
    std::vector<std::string> expected = kept;
    // FileNames sorts its result, and where the names fall depends on process ids that change from
    // run to run.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(FileNames(dir.path()), expected);
}

TEST(FilePreferenceStore, KeysCannotNameAPathOutsideTheDataDir) {
    // The data folder lies one level down, so that "../escape" would land in `outer`, where the
    // check after the loop sees it.
    TempDir outer;
    const fs::path dir = outer.path() / "data";
    fs::create_directory(dir);
    FilePreferenceStore store(dir);
    // The key with a NUL is given its length of 5, since a plain literal would stop after "nul"
    // and make a good key. The last one has 201 characters, one more than the longest key accepted
    // below.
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
        // A refused key isn't kept in memory either, unlike a value whose write failed.
        EXPECT_EQ(store.GetString(key), std::nullopt);
        EXPECT_FALSE(store.DeleteKey(key));
        // One line for each of the four calls above: bad keys are reported every time, not once
        // per episode as disk failures are.
        ASSERT_EQ(log.lines.size(), 4u);
        EXPECT_NE(log.lines[0].find("key"), std::string::npos);
    }
    EXPECT_TRUE(FileNames(dir).empty());
    EXPECT_EQ(FileNames(outer.path()), std::vector<std::string>{"data"});

    for (const std::string& key :
         std::vector<std::string>{"save", "save.unreadable", "A-b_c.9", std::string(200, 'k')}) {
        SCOPED_TRACE("key \"" + key + "\"");
        // nullopt means that the key has no problem; 200 characters is still within the limit.
        EXPECT_EQ(FilePreferenceStore::KeyProblem(key), std::nullopt);
        EXPECT_TRUE(store.SetString(key, "x"));
    }
}

}  // namespace
}  // namespace engine
