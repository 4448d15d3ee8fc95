#pragma once
/// Shows in the HUD every timed effect while it lasts, each as its pickup's icon with a bar
/// that drains as its time runs out: the gun, the balls' phasing, slow motion (drained as the
/// time scale climbs back to 1), and the puck's changed mode. A mode lasts until the next
/// shift or respawn, not for a set time, so its bar stands full. The bars shown line up from
/// the first place on, in the order listed. It only reads the objects it watches.

#include <array>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiElements.h"

namespace game {

using namespace engine;

class GameplayHud;
class Puck;
class PuckDragInput;

class EffectBars : public Behaviour {
public:
    enum class Effect { Gun, Phase, Slowmotion, PuckMode };
    static constexpr int kEffectCount = 4;

    /// One effect's icon and bar.
    struct Bar {
        Effect effect = Effect::Gun;
        Ref<PanelGroup> group;   // shown while the effect lasts
        Ref<UiRect> place;       // where it stands in the row
        Ref<UiRect> fill;        // the draining part; its width is the share left
        float fullWidth = 0.0f;  // reference pixels of a full bar
    };

    // ---- set on the HUD ----
    std::vector<Bar> bars;  // in the order they line up
    Vector2 firstPlace;     // position of the first bar shown, reference pixels
    float step = 0.0f;      // from one bar shown to the next, reference pixels across
    Ref<PuckDragInput> gun;
    Ref<Puck> puck;
    Ref<GameplayHud> gameplayHud;  // slow motion reads as it stood while paused

    void Update() override;

    // ---- read access for tests ----
    /// The share of the effect's bar still full, 0 when it is not shown.
    float Share(Effect effect) const { return share_[Index(effect)]; }

private:
    static size_t Index(Effect effect) { return static_cast<size_t>(effect); }
    /// What is left of the effect now, in its own measure (seconds, or the time scale's gap to
    /// 1); 0 when it is not in force.
    float Left(Effect effect) const;

    std::array<float, kEffectCount> full_{};  // what was left at its fullest since it began
    std::array<float, kEffectCount> last_{};
    std::array<float, kEffectCount> share_{};
};

}  // namespace game
