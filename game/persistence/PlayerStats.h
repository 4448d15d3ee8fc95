#pragma once
/// What a player has done over every game of a mode, kept under the key "stats" of its own
/// (never in the save record) as a small versioned text.

#include <optional>
#include <string>

namespace game {

/// The totals of one mode.
struct ModeStats {
    long long gamesPlayed = 0;
    double secondsPlayed = 0.0;  // real seconds of play, pauses left out
    long long blocksBroken = 0;
    long long ballsLost = 0;
    long long highestLevel = 0;  // 0 before the first game
    long long powerupsCaught = 0;
    long long cuboidsEarned = 0;  // caught in play

    bool operator==(const ModeStats&) const = default;
};

struct PlayerStats {
    ModeStats classic;
    ModeStats survival;

    ModeStats& Of(bool classicMode) { return classicMode ? classic : survival; }
    const ModeStats& Of(bool classicMode) const { return classicMode ? classic : survival; }
    bool operator==(const PlayerStats&) const = default;

    /// What the first line names, and the version this game writes and reads.
    static constexpr const char* kKind = "puckbreak-stats";
    static constexpr int kVersion = 1;
    /// Counts beyond this read as damage: no player gets there.
    static constexpr long long kMaxCount = 1'000'000'000'000LL;

    /// The stored form: one "<mode>.<total>=<value>" line each.
    std::string ToText() const;
    /// The totals `text` holds, or nothing when it is damaged (then `why` says how). Totals
    /// the text leaves out read as 0.
    static std::optional<PlayerStats> FromText(const std::string& text, std::string* why = nullptr);
};

}  // namespace game
