/*
 * Writes recorded runs out and reads them back, through both the binary form and the store text,
 * then feeds damaged input to the readers. Sample supplies the recording most tests start from,
 * and ExpectSameRuns compares two recordings run by run. AddFrame folds a frame into the previous
 * run when the two are alike, so tests check runs and frames separately. A reader hands back
 * either a replay or an error text, and tests look at the replay before using it.
 */
#include "game/persistence/Replay.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

namespace game {
namespace {

using engine::FrameTouch;
using engine::InputFrame;
using engine::TouchPhase;

/// A short run with something of everything a frame can hold: a held finger that moves and
/// stays, a tap, keys, a pad, a focus loss, two frame lengths and a -0 that must not read as 0.
Replay Sample() {
    Replay r;
    r.seed = 0x0123456789abcdefull;
    r.menuClassicMode = false;
    r.menuLevel = 3;
    r.screenWidth = 540;
    r.screenHeight = 960;
    r.noAds = true;
    r.today = "2027-01-03";
    r.dailyDay = "2027-01-02";
    r.gameDay = "2027-01-02";
    r.saveText = "<SaveState>\n  <cuboids>7</cuboids>\n</SaveState>";
    r.classicMode = true;
    r.startLevel = 3;
    r.score = 1234;
    r.levelReached = 5;
    r.gameStartFrame = 2;

    const float frame = 1.0f / 60.0f;
    r.AddFrame(frame, {});
    r.AddFrame(frame, {});
    InputFrame down;
    down.touches = {{0, {100.0f, 200.0f}, TouchPhase::Began, true}};
    r.AddFrame(frame, down);
    InputFrame moved;
    moved.touches = {{0, {-0.0f, 201.5f}, TouchPhase::Moved, true}, {3, {5.0f, 6.0f}, TouchPhase::Began, false}};
    moved.keysPressed = 1u << 3;
    // Bits 3 and 5 make 8 + 32 = 40. Only bit 3 is also in keysPressed, so pressed and held differ
    // and a mix-up of the two would show.
    moved.keysHeld = 1u << 3 | 1u << 5;
    r.AddFrame(0.02f, moved);
    InputFrame still;
    still.touches = {{0, {-0.0f, 201.5f}, TouchPhase::Stationary, true}, {3, {5.0f, 6.0f}, TouchPhase::Ended, false}};
    still.padPressed = 2;
    still.padHeld = 6;
    still.padAxes = {-0.5f, 1.0f};
    r.AddFrame(frame, still);
    InputFrame lost;
    lost.touches = {{0, {-0.0f, 201.5f}, TouchPhase::Canceled, false}};
    lost.focusLost = true;
    r.AddFrame(frame, lost);
    return r;
}

void ExpectSameRuns(const Replay& a, const Replay& b) {
    // ASSERT leaves only this function, not the calling test. It is needed here because the loop
    // indexes both lists by the size of the first.
    ASSERT_EQ(a.runs.size(), b.runs.size());
    for (size_t i = 0; i < a.runs.size(); ++i) {
        EXPECT_EQ(a.runs[i].repeat, b.runs[i].repeat) << "run " << i;
        // A float comparison takes -0.0 and 0.0 as equal, so lengths and x positions are compared
        // by their bits.
        EXPECT_EQ(std::bit_cast<uint32_t>(a.runs[i].seconds), std::bit_cast<uint32_t>(b.runs[i].seconds)) << i;
        EXPECT_EQ(a.runs[i].input, b.runs[i].input) << "run " << i;
        for (size_t t = 0; t < a.runs[i].input.touches.size(); ++t)
            EXPECT_EQ(std::bit_cast<uint32_t>(a.runs[i].input.touches[t].position.x),
                      std::bit_cast<uint32_t>(b.runs[i].input.touches[t].position.x));
    }
}

TEST(ReplayTest, ReadsBackWhatWasWrittenToTheBit) {
    const Replay written = Sample();
    // The runs are empty (two frames), down, moved, still and lost. This is an ASSERT because the
    // last check of the test indexes runs[2].
    ASSERT_EQ(written.runs.size(), 5u) << "the two empty frames share a run";
    EXPECT_EQ(written.FrameCount(), 6u);

    const ReplayRead read = ReadReplay(WriteReplay(written));
    ASSERT_TRUE(read.replay) << read.error;
    const Replay& r = *read.replay;
    EXPECT_EQ(r.seed, written.seed);
    EXPECT_EQ(r.menuClassicMode, false);
    EXPECT_EQ(r.menuLevel, 3);
    EXPECT_EQ(r.screenWidth, 540);
    EXPECT_EQ(r.screenHeight, 960);
    EXPECT_TRUE(r.noAds);
    EXPECT_EQ(r.today, "2027-01-03");
    EXPECT_EQ(r.dailyDay, "2027-01-02");
    EXPECT_EQ(r.gameDay, "2027-01-02");
    EXPECT_EQ(r.saveText, written.saveText);
    EXPECT_TRUE(r.classicMode);
    EXPECT_EQ(r.startLevel, 3);
    EXPECT_EQ(r.score, 1234);
    EXPECT_EQ(r.levelReached, 5);
    EXPECT_EQ(r.gameStartFrame, 2u);
    ExpectSameRuns(r, written);
    // Run 2 is `moved`, whose first finger has x = -0.0. Comparing with the literal also catches a
    // sign lost while the sample was being built, which a comparison with `written` would miss.
    EXPECT_EQ(std::bit_cast<uint32_t>(r.runs[2].input.touches[0].position.x), std::bit_cast<uint32_t>(-0.0f));
}

TEST(ReplayTest, TheStoreKeepsItAsTextThatReadsBackAndRefusesDamage) {
    const Replay written = Sample();
    const std::string text = ReplayToStoreText(written);
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(text.rfind("puckbreak-replay 1\n", 0), 0u);
    EXPECT_EQ(text.find('\0'), std::string::npos);
    const ReplayRead read = ReplayFromStoreText(text);
    ASSERT_TRUE(read.replay) << read.error;
    ExpectSameRuns(*read.replay, written);
    EXPECT_EQ(read.replay->score, 1234);
    // The header line is 19 characters long, so replacing the character at index 40 damages the
    // body and not the header.
    for (const std::string& bad : {std::string(), std::string("puckbreak-replay 2\nAAAA"), text + "A",
                                   text.substr(0, text.size() - 4), text.substr(0, 40) + "*" + text.substr(41)})
        EXPECT_FALSE(ReplayFromStoreText(bad).replay) << bad.substr(0, 30);
}

TEST(ReplayTest, AStillFingerOrNoneCostsOneRunHoweverLong) {
    Replay r;
    r.screenWidth = r.screenHeight = 100;
    InputFrame held;
    held.touches = {{0, {10.0f, 20.0f}, TouchPhase::Stationary, true}};
    for (int i = 0; i < 10000; ++i) r.AddFrame(1.0f / 60.0f, held);
    for (int i = 0; i < 10000; ++i) r.AddFrame(1.0f / 60.0f, {});
    // Size follows the number of runs, not of frames: 20000 frames become two runs and fit in
    // under 80 bytes.
    EXPECT_EQ(r.runs.size(), 2u);
    EXPECT_EQ(r.FrameCount(), 20000u);
    EXPECT_LT(WriteReplay(r).size(), 80u);
}

TEST(ReplayTest, ForeignNewerTruncatedAndDamagedFilesSayWhy) {
    const std::string good = WriteReplay(Sample());
    std::string newer = good;
    // The magic word fills bytes 0 to 7. The checksum is left as it was, so the reader must judge
    // the format number before the checksum to give the expected message.
    newer[8] = 9;  // the format number
    const struct {
        const char* name;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"empty", "", "it is not a replay file"},
        {"a save record", "<?xml version=\"1.0\"?><SaveState/>", "it is not a replay file"},
        {"only the magic word", "PUCKRPLY", "it is truncated"},
        {"a newer format", newer, "it is a replay of a newer format (9; this game reads 1)"},
        {"one byte short", good.substr(0, good.size() - 1), "it is truncated"},
        {"its checksum changed", good.substr(0, good.size() - 1) + "?", "it is damaged (its checksum does not match)"},
        {"cut in its frames", good.substr(0, good.size() / 2), "it is truncated"},
        {"a byte added", good + "x", "it is damaged (bytes after the last frame)"},
    };
    // Messages are compared whole, so rewording one in the reader means changing it here too.
    for (const auto& c : cases) {
        const ReplayRead read = ReadReplay(c.bytes);
        EXPECT_FALSE(read.replay) << c.name;
        EXPECT_EQ(read.error, c.error) << c.name;
    }
}

TEST(ReplayTest, EveryCutAndEveryChangedByteIsRefused) {
    const std::string good = WriteReplay(Sample());
    for (size_t size = 0; size < good.size(); ++size) {
        const ReplayRead read = ReadReplay(good.substr(0, size));
        EXPECT_FALSE(read.replay) << "cut to " << size << " bytes";
        EXPECT_FALSE(read.error.empty());
        EXPECT_EQ(read.error.find('\n'), std::string::npos);
    }
    for (size_t at = 0; at < good.size(); ++at) {
        std::string bad = good;
        // XOR with a value other than zero changes whatever byte is there, so no position is
        // tested with its old content.
        bad[at] = static_cast<char>(bad[at] ^ 0x5a);
        const ReplayRead read = ReadReplay(bad);
        EXPECT_FALSE(read.replay) << "byte " << at << " changed";
        EXPECT_FALSE(read.error.empty());
    }
}

TEST(ReplayTest, ACountLargerThanTheFileIsRefusedWithoutReadingOn) {
    // A header claiming billions of runs in a few bytes: refused as truncated, nothing reserved.
    Replay r = Sample();
    r.runs.clear();
    // With the runs gone there are no frames, and a start at frame 2 would lie past the end.
    r.gameStartFrame = 0;
    std::string bytes = WriteReplay(r);
    bytes.resize(bytes.size() - 5);  // the run count (0) and the checksum
    // Each byte carries seven bits, and its top bit says that another follows. Three 0xff and a
    // 0x7f give 28 set bits, 268,435,455.
    for (int i = 0; i < 3; ++i) bytes.push_back('\xff');
    bytes.push_back('\x7f');  // 268 million runs
    // The explicit length is needed, since a plain C string would end at its first zero and append
    // nothing.
    bytes.append("\0\0\0\0", 4);
    const ReplayRead read = ReadReplay(bytes);
    EXPECT_FALSE(read.replay);
    EXPECT_EQ(read.error, "it is truncated");
}

}  // namespace
}  // namespace game
