#pragma once
/// Names what the puck just caught, for a moment, over the puck: "Split!", "Phase", "Slow
/// motion", "Gun", the name of the puck's new mode, "+1 health", or the cuboid balance. The
/// pickups tell it as they are taken; it only shows.

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiElements.h"

namespace game {

using namespace engine;

class Powerup;
class Puck;

class PickupNotice : public Behaviour {
public:
    // ---- set on the HUD ----
    Ref<PanelGroup> panel;  // hidden between pickups
    Ref<UiRect> place;      // put over the puck every frame the name shows
    Ref<Text> label;
    Ref<Puck> puck;                          // where the name shows; its mode names a shift
    std::vector<std::string> puckModeNames;  // by mode index
    std::string splitName = "Split!";
    std::string phaseName = "Phase";
    std::string slowmotionName = "Slow motion";
    std::string gunName = "Gun";
    std::string healthName = "+1 health";
    std::string cuboidName = "+1 cuboid: ";  // the balance follows
    float showLength = 1.3f;                 // real seconds a name stays; slow motion must not stretch it
    float fadeLength = 0.35f;                // real seconds of fading at the end of that
    float lift = 150.0f;                     // reference pixels over the puck's centre where the name starts
    float rise = 70.0f;                      // reference pixels it drifts up while it shows

    /// After the pickup's effects: its name, or its names joined when it grants several.
    void PowerupTaken(const Powerup& pickup);
    /// After a cuboid is counted, with the balance it left.
    void CuboidTaken(int balance);

    void Update() override;

    // ---- read access for tests ----
    bool showing() const { return left_ > 0.0f; }
    const std::string& shownText() const { return shown_; }

private:
    void Show(std::string text);
    void Place();

    std::string shown_;
    float left_ = 0.0f;  // real seconds the name has left
};

}  // namespace game
