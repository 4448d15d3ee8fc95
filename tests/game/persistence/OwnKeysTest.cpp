// The statistics and settings texts: what they store, what reads back, and what a damaged,
// foreign or unreadable copy does (nothing crashes, nothing is lost).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/persistence/OwnKeyText.h"
#include "game/persistence/PlayerSettings.h"
#include "game/persistence/PlayerStats.h"
#include "platform/storage/PreferenceStore.h"
#include "tests/platform/storage/StorageTestSupport.h"

namespace game {
namespace {

// Classic's seven values all differ, so two totals swapped in writing or reading would break the
// equality. The seconds end in .25 and .5, which a double holds exactly, so they can be compared
// with ==.
PlayerStats SomeStats() {
    PlayerStats stats;
    stats.classic = {12, 754.25, 910, 31, 7, 44, 263};
    stats.survival = {3, 61.5, 48, 3, 4, 2, 9};
    return stats;
}

// Music volume and vibration are set away from their defaults, full and on, so a reader that
// dropped either would be noticed.
PlayerSettings SomeSettings() {
    PlayerSettings settings;
    settings.musicVolume = 3;
    settings.sfxVolume = 0;
    settings.vibration = false;
    settings.colorSafePalette = true;
    settings.reducedMotion = true;
    settings.leftHandedHud = true;
    return settings;
}

// FromText can also be called without a reason to fill in. These two wrappers always pass one on,
// in the form LoadOwnKey is given as its parser.
std::optional<PlayerStats> ParseStats(const std::string& text, std::string* why) {
    return PlayerStats::FromText(text, why);
}
std::optional<PlayerSettings> ParseSettings(const std::string& text, std::string* why) {
    return PlayerSettings::FromText(text, why);
}

TEST(OwnKeysTest, StatsTextReadsBackExactlyAndSaysWhatItIs) {
    const PlayerStats stats = SomeStats();
    const std::string text = stats.ToText();
    // rfind with position 0 matches only at the very start, so this pins the header and the first
    // two lines and leaves the rest of the text free.
    EXPECT_EQ(text.rfind("puckbreak-stats 1\nclassic.gamesPlayed=12\nclassic.secondsPlayed=754.25\n", 0), 0u) << text;
    // An empty optional never equals a value, so this also fails if the text is refused.
    EXPECT_EQ(PlayerStats::FromText(text), stats);
    EXPECT_EQ(PlayerStats::FromText("puckbreak-stats 1\n"), PlayerStats{}) << "totals left out read as 0";
}

TEST(OwnKeysTest, SettingsTextReadsBackExactlyAndDefaultsFillTheGaps) {
    const PlayerSettings settings = SomeSettings();
    // The whole text is compared, which fixes the names, their order and switches written as 0 or
    // 1. Renaming a setting would make texts already stored unreadable, since unknown names are
    // refused.
    EXPECT_EQ(settings.ToText(),
              "puckbreak-settings 1\nmusicVolume=3\nsfxVolume=0\nvibration=0\ncolorSafePalette=1\n"
              "reducedMotion=1\nleftHandedHud=1\n");
    EXPECT_EQ(PlayerSettings::FromText(settings.ToText()), settings);
    const std::optional<PlayerSettings> partial = PlayerSettings::FromText("puckbreak-settings 1\nreducedMotion=1\n");
    ASSERT_TRUE(partial);
    EXPECT_TRUE(partial->reducedMotion);
    EXPECT_EQ(partial->musicVolume, PlayerSettings::kVolumeSteps);
    EXPECT_TRUE(partial->vibration);
}

TEST(OwnKeysTest, DamagedOrForeignTextsReadAsNothingAndSayWhy) {
    const std::string stats = SomeStats().ToText();
    const std::string settings = SomeSettings().ToText();
    struct Case {
        const char* what;
        std::string text;
        bool isStats;
    };
    // Most of these break a single rule of an otherwise valid text: the exact header, known names
    // given once, plain digits, values in range. The count of twenty nines is beyond even 64 bits,
    // whose largest value is about 1.8e19. The binary text is given its length, 26, because it
    // contains a zero byte, where a string built from the bare literal would end.
    const Case cases[] = {
        {"empty", "", true},
        {"cut off mid-line", stats.substr(0, stats.size() - 3), true},
        {"a newer version", "puckbreak-stats 2\nclassic.gamesPlayed=1\n", true},
        {"the other key's text", settings, true},
        {"a save record", "<?xml version=\"1.0\"?><SaveState/>", true},
        {"a negative count", "puckbreak-stats 1\nclassic.ballsLost=-1\n", true},
        {"a count with a sign", "puckbreak-stats 1\nclassic.ballsLost=+1\n", true},
        {"a count too large", "puckbreak-stats 1\nclassic.ballsLost=99999999999999999999\n", true},
        {"seconds not a number", "puckbreak-stats 1\nsurvival.secondsPlayed=1e9\n", true},
        {"an unknown total", "puckbreak-stats 1\nclassic.wins=4\n", true},
        {"a total twice", "puckbreak-stats 1\nclassic.ballsLost=1\nclassic.ballsLost=2\n", true},
        {"no name", "puckbreak-stats 1\n=4\n", true},
        {"carriage returns", "puckbreak-stats 1\r\nclassic.ballsLost=1\r\n", true},
        {"a volume past full", "puckbreak-settings 1\nmusicVolume=11\n", false},
        {"a switch that is neither 0 nor 1", "puckbreak-settings 1\nvibration=yes\n", false},
        {"an unknown setting", "puckbreak-settings 1\ntheme=dark\n", false},
        {"binary", std::string("puckbreak-settings 1\n\0\xff=\x01\n", 26), false},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a reason left by an earlier one can't hide a refusal that gives
        // none.
        std::string why;
        const bool read = c.isStats ? PlayerStats::FromText(c.text, &why).has_value()
                                    : PlayerSettings::FromText(c.text, &why).has_value();
        EXPECT_FALSE(read) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

TEST(OwnKeysTest, VolumeStepsMapOntoTheMixerFromSilenceToFull) {
    EXPECT_EQ(PlayerSettings::VolumeLevel(PlayerSettings::kVolumeSteps), 0.0f);
    EXPECT_EQ(PlayerSettings::VolumeLevel(0), -80.0f);
    // Read as decibels, this is a quarter of full amplitude: 20 * log10(0.25) is about -12.04.
    // Step 0 needs a fixed floor, since the logarithm of zero has no finite value.
    EXPECT_NEAR(PlayerSettings::VolumeLevel(5), -12.04f, 0.01f);
    // Each step must be louder than the one below, so no two positions sound alike. The loop
    // starts at 1 because step 0 has nothing below it.
    for (int step = 1; step <= PlayerSettings::kVolumeSteps; ++step)
        EXPECT_GT(PlayerSettings::VolumeLevel(step), PlayerSettings::VolumeLevel(step - 1)) << step;
}

TEST(OwnKeysTest, ARecordRoundTripsThroughTheStoreUnderItsOwnKey) {
    engine::MemoryPreferenceStore prefs;
    prefs.SetString("stats", SomeStats().ToText());
    prefs.SetString("settings", SomeSettings().ToText());
    // Both records sit in one store, so this also shows that neither key disturbs the other.
    const OwnKeyLoad<PlayerStats> stats = LoadOwnKey<PlayerStats>(prefs, "stats", ParseStats);
    const OwnKeyLoad<PlayerSettings> settings = LoadOwnKey<PlayerSettings>(prefs, "settings", ParseSettings);
    EXPECT_EQ(stats.record, SomeStats());
    EXPECT_EQ(settings.record, SomeSettings());
    EXPECT_TRUE(stats.storable && settings.storable);

    // A missing key is the normal first run and not a failure: the caller gets the defaults and
    // may store over them, unlike with a key that can't be read.
    const OwnKeyLoad<PlayerStats> none = LoadOwnKey<PlayerStats>(prefs, "nothing-here", ParseStats);
    EXPECT_EQ(none.record, PlayerStats{});
    EXPECT_TRUE(none.storable);
    EXPECT_FALSE(prefs.HasKey("nothing-here")) << "a missing key is not written by reading it";
}

TEST(OwnKeysTest, ADamagedCopyIsKeptAsideAndTheDefaultsPlayOn) {
    storage_test::LogCapture log;
    engine::MemoryPreferenceStore prefs;
    // Cut off in the middle of a name, after a volume line that is valid by itself.
    const std::string damaged = "puckbreak-settings 1\nmusicVolume=4\nsfxVol";
    prefs.SetString("settings", damaged);
    const OwnKeyLoad<PlayerSettings> loaded = LoadOwnKey<PlayerSettings>(prefs, "settings", ParseSettings);
    // The music volume of 4 isn't rescued from the part before the cut: a text is taken whole or
    // not at all.
    EXPECT_EQ(loaded.record, PlayerSettings{});
    EXPECT_TRUE(loaded.storable);
    // The record stays storable, so a later change will replace the text under "settings". The
    // copy under the second key is what keeps the damaged text from being lost then.
    EXPECT_EQ(prefs.GetString("settings.unreadable"), damaged);
    EXPECT_EQ(prefs.GetString("settings"), damaged) << "left as it is until the player changes something";
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("settings.unreadable"), std::string::npos) << log.lines[0];
}

/// A store whose key is there but cannot be read (a file without read permission).
class UnreadableStore final : public engine::PreferenceStore {
public:
    bool HasKey(const std::string&) const override { return true; }
    std::optional<std::string> GetString(const std::string&) const override { return std::nullopt; }
    // Fails the test on the spot if the loader tries to write, whatever it goes on to return.
    bool SetString(const std::string&, const std::string&) override {
        ADD_FAILURE() << "nothing may be stored over a key that cannot be read";
        return false;
    }
    bool DeleteKey(const std::string&) override { return false; }
    // GetString gives nothing both for a missing key and for one that can't be read. The kind
    // returned here is what tells the two apart, and the message carries the store's own reason.
    engine::PreferenceRead Read(const std::string&) const override {
        return {engine::PreferenceRead::Kind::Failed, "", "Permission denied"};
    }
};

TEST(OwnKeysTest, AKeyThatCannotBeReadIsNeverStoredOver) {
    storage_test::LogCapture log;
    UnreadableStore prefs;
    const OwnKeyLoad<PlayerStats> loaded = LoadOwnKey<PlayerStats>(prefs, "stats", ParseStats);
    EXPECT_EQ(loaded.record, PlayerStats{});
    // Here there is no text to put aside, and the stored record may be perfectly good. Marking it
    // not storable tells the caller to leave the key alone, while the game goes on with defaults.
    EXPECT_FALSE(loaded.storable);
    ASSERT_EQ(log.lines.size(), 1u);
    // The store's reason has to reach the log, so that a permission problem can be told from a
    // damaged text.
    EXPECT_NE(log.lines[0].find("Permission denied"), std::string::npos);
}

}  // namespace
}  // namespace game
