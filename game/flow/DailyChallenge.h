#pragma once
/// The daily challenge: one Classic game a day, the same for every player, whose stages,
/// block kinds and drops come from the day alone. What it keeps (the day's best score and the
/// run of consecutive days played) lives under a key of its own in the store, as a small
/// versioned text that a damaged copy can't crash: it then starts afresh.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class PreferenceStore;
}

namespace game {

/// The store key of the challenge's record.
inline constexpr const char* kDailyKey = "daily";

struct DailyRecord {
    std::string bestDay;  // the day `bestScore` was made on ("YYYY-MM-DD"), or empty
    int bestScore = 0;    // the best score of that day's challenge
    int bestLevel = 1;    // the level that game reached
    std::string lastDay;  // the last day a challenge was played
    int streak = 0;       // consecutive days played, up to `lastDay`

    bool operator==(const DailyRecord&) const = default;
};

/// The seed of a day "YYYY-MM-DD": the same on every machine.
uint64_t DaySeed(std::string_view day);
/// The seed of one stage of a day's challenge.
uint64_t StageSeed(uint64_t daySeed, int level);
/// Days since 1970-01-01 of a valid day "YYYY-MM-DD", or nothing.
std::optional<int64_t> DayNumber(std::string_view day);

/// The record after a game of `day`'s challenge ended with `score` at `level`: the day's
/// best rises (a new day starts its own), and the streak grows on the day after the last one
/// played, stays on the same day and starts again at 1 after a gap.
DailyRecord AfterDailyGame(DailyRecord record, const std::string& day, int score, int level);

std::string WriteDailyRecord(const DailyRecord& record);
/// The record in `text`, or nothing when it isn't one this game wrote.
std::optional<DailyRecord> ReadDailyRecord(std::string_view text);
/// The stored record, or a fresh one when there is none or it can't be read.
DailyRecord LoadDailyRecord(const engine::PreferenceStore& store);
/// Records a finished game of `day`'s challenge in the store.
void StoreDailyGame(engine::PreferenceStore& store, const std::string& day, int score, int level);

/// What a player shares: "Puckbreak daily 2027-01-02: 1,234 points, level 5".
std::string DailyShareLine(const std::string& day, int score, int level);

}  // namespace game
