/*
 * Derives the seeds of a day and its stages, and keeps the daily best and streak as lines of text
 * under one preference key. StoreDailyGame loads the record, folds the finished game in through
 * AfterDailyGame and writes the result back. DayNumber serves twice: it rejects malformed dates on
 * reading, and it turns dates into day counts so that the streak can test for consecutive days.
 */
#include "game/flow/DailyChallenge.h"

#include <charconv>
#include <sstream>

#include "platform/storage/PreferenceStore.h"

namespace game {
namespace {

constexpr std::string_view kHeader = "puckbreak-daily 1";

// Digits only, so a sign or space fails while leading zeros pass ("08" is 8). Overflow and
// out-of-range numbers fail too, and value is written only on success.
bool ReadInt(std::string_view text, int64_t least, int64_t most, int64_t& value) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) return false;
    int64_t read = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
    if (error != std::errc() || end != text.data() + text.size() || read < least || read > most) return false;
    value = read;
    return true;
}

/// "1234567" as "1,234,567".
std::string WithThousands(int value) {
    // Widened before negating, because the lowest int has no positive counterpart in int.
    std::string digits = std::to_string(value < 0 ? -static_cast<int64_t>(value) : value);
    // Works from the right so that earlier positions stay valid: seven digits take commas at 4,
    // then at 1.
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(static_cast<size_t>(at), ",");
    return value < 0 ? "-" + digits : digits;
}

}  // namespace

uint64_t DaySeed(std::string_view day) {
    // FNV-1a over the day's text, then a SplitMix finish so near days seed far apart.
    uint64_t h = 0xcbf29ce484222325ull;
    for (const char c : day) {
        h ^= static_cast<uint8_t>(c);
        h *= 0x100000001b3ull;
    }
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}

// Level 0 yields the day's seed unchanged. The multiplier is odd, so different levels of one day
// can't share a seed.
uint64_t StageSeed(uint64_t daySeed, int level) {
    return daySeed ^ (static_cast<uint64_t>(static_cast<uint32_t>(level)) * 0x9E3779B97F4A7C15ull);
}

std::optional<int64_t> DayNumber(std::string_view day) {
    int64_t y = 0, m = 0, d = 0;
    // The length test must come first, since it makes the indexing and substr calls valid.
    if (day.size() != 10 || day[4] != '-' || day[7] != '-' || !ReadInt(day.substr(0, 4), 1, 9999, y) ||
        !ReadInt(day.substr(5, 2), 1, 12, m) || !ReadInt(day.substr(8, 2), 1, 31, d))
        return std::nullopt;
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month is already known to be 1 to 12, so the index is in range. 2023-02-29 fails here,
    // 2024-02-29 passes.
    if (d > kDays[m - 1] + (m == 2 && leap ? 1 : 0)) return std::nullopt;
    // Days from the civil calendar (Howard Hinnant's algorithm).
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Years run from March here, which puts the leap day last. 1 January gives (153 * 10 + 2) / 5
    // + 1 - 1 = 306.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The offset makes 1970-01-01 day 0: 4 * 146097 + 135080 - 719468.
    return era * 146097 + doe - 719468;
}

DailyRecord AfterDailyGame(DailyRecord record, const std::string& day, int score, int level) {
    // A new day replaces the best even with a lower score; within a day, a tie keeps the earlier
    // level.
    if (record.bestDay != day) {
        record.bestDay = day;
        record.bestScore = score;
        record.bestLevel = level;
    } else if (score > record.bestScore) {
        record.bestScore = score;
        record.bestLevel = level;
    }
    const std::optional<int64_t> today = DayNumber(day);
    const std::optional<int64_t> last = DayNumber(record.lastDay);
    // Further games on the same day leave the streak alone. The day after adds one, across month
    // ends too; a gap, an earlier day or an unreadable date restarts it at 1.
    if (!(today && last && *today == *last)) {
        const bool next = today && last && *today == *last + 1;
        record.streak = next ? record.streak + 1 : 1;
        record.lastDay = day;
    }
    return record;
}

// The reader needs the header first and one space between name and value; the order of the fields
// is free.
std::string WriteDailyRecord(const DailyRecord& record) {
    std::ostringstream out;
    out << kHeader << "\n"
        << "bestDay " << record.bestDay << "\n"
        << "bestScore " << record.bestScore << "\n"
        << "bestLevel " << record.bestLevel << "\n"
        << "lastDay " << record.lastDay << "\n"
        << "streak " << record.streak << "\n";
    return out.str();
}

std::optional<DailyRecord> ReadDailyRecord(std::string_view text) {
    DailyRecord record;
    size_t at = 0;
    bool first = true;
    while (at < text.size()) {
        // A last line without a newline ends at the text's end, and the step past it then stops
        // the loop.
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (first) {
            if (line != kHeader) return std::nullopt;
            first = false;
            continue;
        }
        if (line.empty()) continue;
        const size_t space = line.find(' ');
        const std::string_view name = line.substr(0, space);
        // A line without a space is all name with an empty value, which passes for a day but fails
        // for a number.
        const std::string_view value = space == std::string_view::npos ? std::string_view{} : line.substr(space + 1);
        int64_t number = 0;
        if (name == "bestDay" || name == "lastDay") {
            if (!value.empty() && !DayNumber(value)) return std::nullopt;
            (name == "bestDay" ? record.bestDay : record.lastDay) = std::string(value);
        } else if (name == "bestScore" || name == "bestLevel" || name == "streak") {
            // The upper bound keeps the cast to int below from overflowing.
            if (!ReadInt(value, 0, 0x7fffffff, number)) return std::nullopt;
            (name == "bestScore"   ? record.bestScore
             : name == "bestLevel" ? record.bestLevel
                                   : record.streak) = static_cast<int>(number);
        }
        // Lines of a later version that this one doesn't know are passed over.
    }
    // Empty text never reaches the header test, so it is rejected here.
    if (first) return std::nullopt;
    return record;
}

DailyRecord LoadDailyRecord(const engine::PreferenceStore& store) {
    const std::optional<std::string> text = store.GetString(kDailyKey);
    if (!text) return {};
    // Text that can't be read counts as no record, so the next stored game overwrites it.
    return ReadDailyRecord(*text).value_or(DailyRecord{});
}

void StoreDailyGame(engine::PreferenceStore& store, const std::string& day, int score, int level) {
    store.SetString(kDailyKey, WriteDailyRecord(AfterDailyGame(LoadDailyRecord(store), day, score, level)));
}

// A score of 1234 at level 7 ends the line with "1,234 points, level 7"; only a score of exactly 1
// takes the singular.
std::string DailyShareLine(const std::string& day, int score, int level) {
    return "Puckbreak daily " + day + ": " + WithThousands(score) + (score == 1 ? " point" : " points") + ", level " +
           std::to_string(level);
}

}  // namespace game
