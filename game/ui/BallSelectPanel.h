#pragma once
/// The ball shop screen. One purchase costs `ballCost` cuboids and unlocks a ball drawn at
/// random from those not owned yet, revealed with an animation, two sounds and trails. Owned
/// balls appear as buttons; pressing one equips it, and every ball image in the menus shows
/// the ball equipped.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiElements.h"

namespace engine {
class Animator;
class AudioSource;
class TrailRenderer;
}  // namespace engine

namespace game {

using namespace engine;

class BallButton;

class BallSelectPanel : public Behaviour {
public:
    int ballCost = 100;                                 // cuboids per purchase
    float animationLength = 2.0f;                       // seconds of the reveal, for WaitForAnimation
    Ref<PanelGroup> ballSelectPanel;                    // the ball buttons and the buy button
    Ref<PanelGroup> purchaseBallPanel;                  // the reveal
    Ref<Image> ballUnlockedImage;                       // the ball a purchase unlocked
    Ref<Animator> purchaseBallAnimator;                 // plays "Ball Purchased"
    Ref<Button> purchaseBallButton;                     // its child text carries the label
    std::vector<Ref<Image>> ballImages;                 // every place that shows the equipped ball
    std::vector<Ref<TrailRenderer>> ballCapsuleTrails;  // shown only while the reveal is up
    Ref<AudioSource> unlockSound;                       // 0.25 s after a purchase
    Ref<AudioSource> unlockSound2;                      // at once on a purchase
    Color allUnlockedColor = Color::White();            // the "All Unlocked" label, on the bare button

private:
    std::vector<Ref<BallButton>> ballButtons;  // every ball button, gathered at creation
    bool allBallsOwned = false;                // only ever turns true

public:
    /// Seconds between the two unlock sounds.
    static constexpr float kUnlockSoundDelay = 0.25f;

    void Awake() override;
    void Start() override;
    void Update() override;

    void PurchaseBall();
    void CollectBall();
    /// Started from the reveal's animation or a control: after the reveal, back to the
    /// selection.
    Routine WaitForAnimation();
    bool AllBallsOwned() const;
    void ToggleBallSelect(bool enable);
    void ToggleBallPurchase(bool enable);
    void UpdateInfo();
    void CheckButtons();
    void UpdateButtons();
    void UpdateImages();

    const std::vector<Ref<BallButton>>& buttons() const { return ballButtons; }
    bool allOwnedMarked() const { return allBallsOwned; }

private:
    void MarkAllOwned();
    void SetTrailsShown(bool shown);
    Routine WaitForUnlockSound();
};

}  // namespace game
