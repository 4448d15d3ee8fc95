/*
 * Writes and reads the line-based text, and turns single values into numbers and back. `Write`
 * ends each line, the last included, with a newline, and `Read` relies on that to notice a text
 * that was cut short. Values pass through both as raw strings; checking their form and range is
 * left to the number parsers.
 */
#include "game/persistence/OwnKeyText.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace game {

namespace {

bool AllDigits(const std::string& text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

// Nothing is escaped: a name holding '=' or a newline, or a value holding a newline, would not
// read back as written.
std::string OwnKeyText::Write(const std::string& kind, int version, const OwnKeyEntries& entries) {
    std::string text = kind + " " + std::to_string(version) + "\n";
    for (const auto& [name, value] : entries) text.append(name).append("=").append(value).append("\n");
    return text;
}

std::optional<OwnKeyEntries> OwnKeyText::Read(const std::string& text, const std::string& kind, int version,
                                              std::string* why) {
    const auto fail = [why](std::string reason) -> std::optional<OwnKeyEntries> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    const std::string header = kind + " " + std::to_string(version);
    size_t at = text.find('\n');
    if (at == std::string::npos || text.compare(0, at, header) != 0 || at != header.size())
        return fail("its first line is not \"" + header + "\"");
    OwnKeyEntries entries;
    std::set<std::string> names;
    int lineNumber = 1;
    for (size_t start = at + 1; start < text.size(); start = at + 1) {
        ++lineNumber;
        at = text.find('\n', start);
        // Without this, "n=120" cut down to "n=12" would pass as a whole entry.
        if (at == std::string::npos) return fail("line " + std::to_string(lineNumber) + " is cut off");
        const std::string line = text.substr(start, at - start);
        // The first '=' splits the line, so "a=b=c" gives the value "b=c"; an empty value is
        // accepted, an empty name is not.
        const size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0)
            return fail("line " + std::to_string(lineNumber) + " is not name=value");
        std::string name = line.substr(0, equals);
        if (!names.insert(name).second) return fail("\"" + name + "\" stands twice");
        entries.emplace_back(std::move(name), line.substr(equals + 1));
    }
    return entries;
}

std::optional<long long> OwnKeyText::ParseCount(const std::string& value, long long max) {
    if (!AllDigits(value)) return std::nullopt;
    long long n = 0;
    // Digits too many for a long long come back as an error here, before `max` is compared.
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), n);
    if (error != std::errc{} || end != value.data() + value.size() || n > max) return std::nullopt;
    return n;
}

std::optional<double> OwnKeyText::ParseSeconds(const std::string& value, double max) {
    // "12" gets the fraction "0" and passes; "12." leaves an empty fraction and "1.2.3" leaves
    // "2.3", so both fail the digit check.
    const size_t dot = value.find('.');
    const std::string whole = value.substr(0, dot);
    const std::string fraction = dot == std::string::npos ? "0" : value.substr(dot + 1);
    if (!AllDigits(whole) || !AllDigits(fraction) || whole.size() > 15) return std::nullopt;
    // Digits and one point only, checked above: strtod reads nothing else here (the game keeps
    // the "C" locale, whose point is '.').
    const double seconds = std::strtod(value.c_str(), nullptr);
    if (!std::isfinite(seconds) || seconds > max) return std::nullopt;
    return seconds;
}

std::string OwnKeyText::SecondsText(double seconds) {
    // The fewest decimals that read back as the very same number.
    char buffer[64];
    // For 2.5, no decimals do not read back as 2.5, but "2.5" does, so the loop stops at one. The
    // format never uses an exponent, which `ParseSeconds` would refuse.
    for (int decimals = 0; decimals <= 17; ++decimals) {
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, seconds);
        if (std::strtod(buffer, nullptr) == seconds) break;
    }
    return buffer;
}

}  // namespace game
