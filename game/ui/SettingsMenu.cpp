/*
 * Holds the player's settings and carries them to the sound, block colours, vibration, camera,
 * particles and HUD. Awake loads the record and Start applies it; after that each step or toggle
 * edits one field and calls Changed, which applies the whole record and then stores it.
 */
#include "game/ui/SettingsMenu.h"

#include <algorithm>
#include <string>

#include "game/Names.h"
#include "game/audio_fx/HapticFeedback.h"
#include "game/audio_fx/PlayerCamera.h"
#include "game/flow/GameManager.h"
#include "game/persistence/OwnKeyText.h"
#include "platform/Engine.h"
#include "platform/render/RenderSystem.h"
#include "platform/storage/PreferenceStore.h"

namespace game {

namespace {

const char* OnOff(bool on) { return on ? "On" : "Off"; }

void SetText(const Ref<Text>& text, const std::string& value) {
    if (text) text->text = value;
}

}  // namespace

// Records the right-handed placement that Apply mirrors from, so it must be taken before Apply has
// moved the rect; a mirrored placement recorded here would swap the two sides.
SettingsMenu::CornerControl SettingsMenu::CornerOf(UiRect& rect) {
    return CornerControl{&rect, rect.anchor, rect.pivot, rect.position};
}

void SettingsMenu::Awake() {
    OwnKeyLoad<PlayerSettings> loaded = LoadOwnKey<PlayerSettings>(
        engine().prefs(), kSettingsKey,
        [](const std::string& text, std::string* why) { return PlayerSettings::FromText(text, why); });
    settings = loaded.record;
    // Kept for Store: when false, changes still take effect in this session but are not written
    // over the stored text.
    storable_ = loaded.storable;
}

void SettingsMenu::Start() { Apply(); }

void SettingsMenu::StepMusicVolume(int steps) {
    // A negative count lowers the volume, and the ends hold: −1 from 0 stays 0, though it is still
    // applied and stored.
    settings.musicVolume = std::clamp(settings.musicVolume + steps, 0, PlayerSettings::kVolumeSteps);
    Changed();
}

void SettingsMenu::StepSfxVolume(int steps) {
    settings.sfxVolume = std::clamp(settings.sfxVolume + steps, 0, PlayerSettings::kVolumeSteps);
    Changed();
}

void SettingsMenu::ToggleVibration() {
    settings.vibration = !settings.vibration;
    Changed();
}

void SettingsMenu::ToggleColorSafePalette() {
    settings.colorSafePalette = !settings.colorSafePalette;
    Changed();
}

void SettingsMenu::ToggleReducedMotion() {
    settings.reducedMotion = !settings.reducedMotion;
    Changed();
}

void SettingsMenu::ToggleLeftHandedHud() {
    settings.leftHandedHud = !settings.leftHandedHud;
    Changed();
}

void SettingsMenu::Apply() {
    // 1. The volumes, through the mute switches: a muted group stays silent whatever its volume.
    if (GameManager* controller = GameManager::Instance) {
        controller->sfxVolumeLevel = PlayerSettings::VolumeLevel(settings.sfxVolume);
        controller->musicVolumeLevel = PlayerSettings::VolumeLevel(settings.musicVolume);
        controller->ToggleSFXMute(true);
        controller->ToggleMusicMute(true);
        // 2. The blocks' colours, from the next stage or row on.
        controller->colorSafePalette = settings.colorSafePalette;
    }

    // 3. Vibration.
    if (haptics) haptics->enabled = settings.vibration;

    // 4. Motion: the camera's shakes and the particles' numbers.
    if (playerCamera) playerCamera->SetReducedMotion(settings.reducedMotion);
    // Written in both cases, so switching reduced motion off brings the full number back.
    engine().render().particleShare = settings.reducedMotion ? reducedParticleShare : 1.0f;

    // 5. The HUD's corner controls, on the side the player wants them.
    for (const CornerControl& control : hudCornerControls) {
        UiRect* rect = control.rect.get();
        if (!rect) continue;
        const bool mirrored = settings.leftHandedHud;
        // Worked out from the recorded placement, not the rect's present one, so repeated calls
        // don't flip it back and forth. An anchor and pivot x of 1 with a position x of −40 become
        // 0, 0 and 40: the same gap from the other edge.
        rect->anchor = mirrored ? Vector2{1.0f - control.anchor.x, control.anchor.y} : control.anchor;
        rect->pivot = mirrored ? Vector2{1.0f - control.pivot.x, control.pivot.y} : control.pivot;
        rect->position = mirrored ? Vector2{-control.position.x, control.position.y} : control.position;
    }

    // The labels read the record itself, so they are right even when a target above is missing.
    RefreshTexts();
}

void SettingsMenu::Store() {
    if (storable_) engine().prefs().SetString(kSettingsKey, settings.ToText());
}

void SettingsMenu::Changed() {
    Apply();
    Store();
}

void SettingsMenu::RefreshTexts() {
    SetText(musicVolumeText, std::to_string(settings.musicVolume));
    SetText(sfxVolumeText, std::to_string(settings.sfxVolume));
    SetText(vibrationText, OnOff(settings.vibration));
    SetText(paletteText, OnOff(settings.colorSafePalette));
    SetText(motionText, OnOff(settings.reducedMotion));
    SetText(handText, settings.leftHandedHud ? "Left" : "Right");
}

}  // namespace game
