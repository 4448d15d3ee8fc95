#pragma once
/// The settings screen: music and effects volume in steps, vibration, the colour-safe block
/// palette, reduced motion and the left-handed HUD. Holds the player's settings, applies them
/// to the mixer, the camera, the particles, the blocks and the HUD, and stores them under
/// their own key whenever one changes. A damaged stored copy is kept aside and the defaults
/// play on; the defaults change nothing in how the game plays.

#include <vector>

#include "game/persistence/PlayerSettings.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiElements.h"

namespace game {

using namespace engine;

class HapticFeedback;
class PlayerCamera;

class SettingsMenu : public Behaviour {
public:
    PlayerSettings settings;

    // ---- what the settings act on ----
    Ref<PlayerCamera> playerCamera;  // shakes, unless motion is reduced
    Ref<HapticFeedback> haptics;     // vibration on or off
    /// Share of particles emitted with reduced motion, 0 to 1.
    float reducedParticleShare = 0.35f;
    /// A control in a top corner of the HUD, where it stands for a right-handed player; a
    /// left-handed HUD shows it mirrored across the screen's middle.
    struct CornerControl {
        Ref<UiRect> rect;
        Vector2 anchor{0.0f, 0.0f};
        Vector2 pivot{0.0f, 0.0f};
        Vector2 position{0.0f, 0.0f};
    };
    std::vector<CornerControl> hudCornerControls;

    // ---- what the screen shows ----
    Ref<PanelGroup> settingsPanel;
    Ref<Text> musicVolumeText;
    Ref<Text> sfxVolumeText;
    Ref<Text> vibrationText;
    Ref<Text> paletteText;
    Ref<Text> motionText;
    Ref<Text> handText;

    /// Takes down where a corner control stands now, as its right-handed place.
    static CornerControl CornerOf(UiRect& rect);

    void Awake() override;
    void Start() override;

    // ---- the screen's controls ----
    void StepMusicVolume(int steps);
    void StepSfxVolume(int steps);
    void ToggleVibration();
    void ToggleColorSafePalette();
    void ToggleReducedMotion();
    void ToggleLeftHandedHud();

    /// Every setting onto what it acts on (also after the settings are replaced by hand).
    void Apply();
    /// Stores the settings, unless their key could not be read this run.
    void Store();

private:
    void Changed();
    void RefreshTexts();

    bool storable_ = true;
};

}  // namespace game
