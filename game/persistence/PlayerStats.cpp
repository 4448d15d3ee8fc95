/*
 * Stores the per-mode totals as named text entries and reads them back. Two tables of member
 * pointers drive both directions: one pairs a prefix with a mode, the other a name with a counted
 * total, and a stored name is the two joined. The seconds go their own way because they are a
 * double. Reading fills zeroed totals and gives up on the whole text at the first entry it can't
 * place or parse.
 */
#include "game/persistence/PlayerStats.h"

#include "game/persistence/OwnKeyText.h"

namespace game {

namespace {

/// The counted totals, by their stored names; the seconds are written apart, with decimals.
struct CountField {
    const char* name;
    long long ModeStats::*member;
};
// A row here is enough for a new total to be written and read in both modes. The names are part of
// the stored form, so a renamed one makes older texts unreadable.
constexpr CountField kCounts[] = {
    {"gamesPlayed", &ModeStats::gamesPlayed},       {"blocksBroken", &ModeStats::blocksBroken},
    {"ballsLost", &ModeStats::ballsLost},           {"highestLevel", &ModeStats::highestLevel},
    {"powerupsCaught", &ModeStats::powerupsCaught}, {"cuboidsEarned", &ModeStats::cuboidsEarned},
};
constexpr const char* kSeconds = "secondsPlayed";

struct ModeField {
    const char* prefix;
    ModeStats PlayerStats::*member;
};
constexpr ModeField kModes[] = {{"classic.", &PlayerStats::classic}, {"survival.", &PlayerStats::survival}};

/// The longest play the text may claim, seconds: a thousand years.
constexpr double kMaxSeconds = 3.2e10;

}  // namespace

std::string PlayerStats::ToText() const {
    OwnKeyEntries entries;
    for (const ModeField& mode : kModes) {
        const ModeStats& stats = this->*mode.member;
        const std::string prefix = mode.prefix;
        entries.emplace_back(prefix + "gamesPlayed", std::to_string(stats.gamesPlayed));
        entries.emplace_back(prefix + kSeconds, OwnKeyText::SecondsText(stats.secondsPlayed));
        // gamesPlayed was already written ahead of the seconds, so the loop passes over it to keep
        // it from appearing twice.
        for (const CountField& field : kCounts)
            if (field.member != &ModeStats::gamesPlayed)
                entries.emplace_back(prefix + field.name, std::to_string(stats.*field.member));
    }
    return OwnKeyText::Write(kKind, kVersion, entries);
}

std::optional<PlayerStats> PlayerStats::FromText(const std::string& text, std::string* why) {
    const std::optional<OwnKeyEntries> entries = OwnKeyText::Read(text, kKind, kVersion, why);
    if (!entries) return std::nullopt;
    PlayerStats stats;
    for (const auto& [name, value] : *entries) {
        bool known = false;
        for (const ModeField& mode : kModes) {
            const std::string prefix = mode.prefix;
            // For "classic.ballsLost" the first prefix matches and "ballsLost" is left to look up;
            // a name with neither prefix stays unknown.
            if (name.compare(0, prefix.size(), prefix) != 0) continue;
            ModeStats& totals = stats.*mode.member;
            const std::string total = name.substr(prefix.size());
            if (total == kSeconds) {
                const std::optional<double> seconds = OwnKeyText::ParseSeconds(value, kMaxSeconds);
                // Leaves the mode loop with known still false, so a bad number is reported like an
                // unknown name.
                if (!seconds) break;
                totals.secondsPlayed = *seconds;
                known = true;
            }
            for (const CountField& field : kCounts) {
                if (total != field.name) continue;
                const std::optional<long long> count = OwnKeyText::ParseCount(value, kMaxCount);
                if (!count) break;
                totals.*field.member = *count;
                known = true;
            }
            // The prefix has matched and no other mode shares it, so looking further is pointless.
            break;
        }
        if (!known) {
            if (why)
                *why =
                    std::string("\"").append(name).append("=").append(value).append("\" is no total this game keeps");
            return std::nullopt;
        }
    }
    return stats;
}

}  // namespace game
