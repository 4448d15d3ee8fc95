#pragma once
/// How the player wants the game to sound, feel and look, kept under the key "settings" of its
/// own (never in the save record) as a small versioned text. The two mute switches stay in the
/// save record; the volumes here apply while a group is not muted.

#include <optional>
#include <string>

namespace game {

struct PlayerSettings {
    /// Steps of a volume, from 0 (silent) to kVolumeSteps (full).
    static constexpr int kVolumeSteps = 10;

    int musicVolume = kVolumeSteps;
    int sfxVolume = kVolumeSteps;
    bool vibration = true;          // a pulse at puck hits and block breaks
    bool colorSafePalette = false;  // blocks in colours told apart with any colour vision
    bool reducedMotion = false;     // no camera shake, fewer particles
    bool leftHandedHud = false;     // the HUD's corner controls change sides

    bool operator==(const PlayerSettings&) const = default;

    static constexpr const char* kKind = "puckbreak-settings";
    static constexpr int kVersion = 1;

    std::string ToText() const;
    /// The settings `text` holds, or nothing when it is damaged (then `why` says how). Settings
    /// the text leaves out keep their defaults.
    static std::optional<PlayerSettings> FromText(const std::string& text, std::string* why = nullptr);

    /// A volume step as a mixer level: full is 0 dB, none is −80 dB (silence), and the steps
    /// between follow the square of the share, as the ear hears loudness.
    static float VolumeLevel(int step);
};

}  // namespace game
