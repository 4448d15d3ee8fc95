/*
 * Turns the player's settings into named text entries and back, and maps a volume step to
 * decibels. Writing and reading share the two volume names and the switch table, so both sides
 * agree on what is stored. Reading starts from the defaults and is strict: one unknown name or bad
 * value refuses the whole text.
 */
#include "game/persistence/PlayerSettings.h"

#include <algorithm>
#include <cmath>

#include "game/persistence/OwnKeyText.h"

namespace game {

namespace {

constexpr const char* kMusicVolume = "musicVolume";
constexpr const char* kSfxVolume = "sfxVolume";

struct SwitchField {
    const char* name;
    bool PlayerSettings::*member;
};
// Both directions loop over this table, so a new switch needs one row here. Dropping or renaming a
// row makes FromText refuse texts that still hold the old name.
constexpr SwitchField kSwitches[] = {
    {"vibration", &PlayerSettings::vibration},
    {"colorSafePalette", &PlayerSettings::colorSafePalette},
    {"reducedMotion", &PlayerSettings::reducedMotion},
    {"leftHandedHud", &PlayerSettings::leftHandedHud},
};

constexpr float kSilence = -80.0f;  // dB

}  // namespace

std::string PlayerSettings::ToText() const {
    OwnKeyEntries entries{{kMusicVolume, std::to_string(musicVolume)}, {kSfxVolume, std::to_string(sfxVolume)}};
    for (const SwitchField& field : kSwitches) entries.emplace_back(field.name, this->*field.member ? "1" : "0");
    return OwnKeyText::Write(kKind, kVersion, entries);
}

std::optional<PlayerSettings> PlayerSettings::FromText(const std::string& text, std::string* why) {
    const std::optional<OwnKeyEntries> entries = OwnKeyText::Read(text, kKind, kVersion, why);
    if (!entries) return std::nullopt;
    PlayerSettings settings;
    for (const auto& [name, value] : *entries) {
        // Stays false for an unknown name and for a known name with an unusable value, so both end
        // in the same refusal.
        bool known = false;
        if (name == kMusicVolume || name == kSfxVolume) {
            if (const std::optional<long long> step = OwnKeyText::ParseCount(value, kVolumeSteps)) {
                (name == kMusicVolume ? settings.musicVolume : settings.sfxVolume) = static_cast<int>(*step);
                known = true;
            }
        }
        for (const SwitchField& field : kSwitches) {
            if (name != field.name || (value != "0" && value != "1")) continue;
            settings.*field.member = value == "1";
            known = true;
        }
        if (!known) {
            if (why)
                *why =
                    std::string("\"").append(name).append("=").append(value).append("\" is no setting this game knows");
            return std::nullopt;
        }
    }
    return settings;
}

float PlayerSettings::VolumeLevel(int step) {
    const int clamped = std::clamp(step, 0, kVolumeSteps);
    // Must come before the logarithm, which has no finite value at a share of 0. Step 5 gives 40 *
    // log10(0.5), about -12 dB, and step 1 gives -40 dB.
    if (clamped == 0) return kSilence;
    if (clamped == kVolumeSteps) return 0.0f;
    const float share = static_cast<float>(clamped) / static_cast<float>(kVolumeSteps);
    return 40.0f * std::log10(share);
}

}  // namespace game
