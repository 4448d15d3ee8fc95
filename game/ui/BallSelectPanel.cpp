#include "game/ui/BallSelectPanel.h"

#include "game/Names.h"
#include "game/flow/GameManager.h"
#include "game/persistence/SaveManager.h"
#include "game/ui/BallButton.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/render/Animator.h"
#include "platform/render/TrailRenderer.h"

namespace game {

namespace {

void SetShown(const Ref<PanelGroup>& panel, bool shown) {
    if (panel) panel->SetShown(shown);
}

/// The sprite of a ball look, or none when the controller lacks it.
Sprite BallSprite(int index) {
    const GameManager* controller = GameManager::Instance;
    if (!controller || index < 0 || static_cast<size_t>(index) >= controller->ballSprites.size()) return nullptr;
    return controller->ballSprites[static_cast<size_t>(index)];
}

}  // namespace

// All ball buttons are active in the scene when it is built; the start-up then hides those
// of balls not owned.
void BallSelectPanel::Awake() {
    ballButtons.clear();
    for (BallButton* button : scene().FindObjectsOfType<BallButton>()) ballButtons.emplace_back(button);
}

void BallSelectPanel::Start() {
    SaveManager* save = SaveManager::Instance;
    if (save && !save->IsBallOwned(0)) {
        save->UnlockBall(0);
        save->state.currentBallIndex = 0;
    }
    if (AllBallsOwned()) MarkAllOwned();
    SetTrailsShown(false);
    UpdateInfo();
}

void BallSelectPanel::Update() {
    if (!purchaseBallButton) return;
    if (allBallsOwned) {
        purchaseBallButton->interactable = false;
        return;
    }
    purchaseBallButton->interactable = SaveManager::Instance && SaveManager::Instance->state.cuboids >= ballCost;
}

void BallSelectPanel::PurchaseBall() {
    SaveManager* save = SaveManager::Instance;
    if (!save) return;
    // 1. Not enough cuboids.
    if (save->state.cuboids < ballCost) return;
    // With nothing left to unlock there is nothing to sell; the cuboids stay.
    if (allBallsOwned || AllBallsOwned()) return;

    // 2-4. The reveal replaces the selection, paid for.
    ToggleBallPurchase(true);
    save->state.cuboids -= ballCost;
    ToggleBallSelect(false);

    // 5-7. One of the balls not owned, drawn at random, in the buttons' order.
    std::vector<int> notOwned;
    for (const Ref<BallButton>& button : ballButtons)
        if (button && !save->IsBallOwned(button->ballIndex)) notOwned.push_back(button->ballIndex);
    const int unlocked = notOwned[static_cast<size_t>(random().Range(0, static_cast<int>(notOwned.size())))];
    save->UnlockBall(unlocked);

    // 8-9. The reveal shows it, with its trails.
    if (ballUnlockedImage) ballUnlockedImage->sprite = BallSprite(unlocked);
    SetTrailsShown(true);

    // 10.
    save->Save(kSaveKey);

    // 11-12. The last ball sold closes the shop; the new ball's button appears.
    if (AllBallsOwned()) MarkAllOwned();
    UpdateInfo();

    // 13-14.
    if (purchaseBallAnimator) purchaseBallAnimator->Play(states::kBallPurchased, -1, 0.0f);
    StartCoroutine(WaitForUnlockSound());
}

void BallSelectPanel::CollectBall() {
    SetTrailsShown(false);
    ToggleBallSelect(true);
    ToggleBallPurchase(false);
}

Routine BallSelectPanel::WaitForAnimation() {
    co_await Wait{animationLength};
    ToggleBallPurchase(false);
    ToggleBallSelect(true);
}

bool BallSelectPanel::AllBallsOwned() const {
    const SaveManager* save = SaveManager::Instance;
    if (!save) return false;
    for (const Ref<BallButton>& button : ballButtons)
        if (button && !save->IsBallOwned(button->ballIndex)) return false;
    return true;
}

void BallSelectPanel::ToggleBallSelect(bool enable) { SetShown(ballSelectPanel, enable); }

void BallSelectPanel::ToggleBallPurchase(bool enable) { SetShown(purchaseBallPanel, enable); }

void BallSelectPanel::UpdateInfo() {
    CheckButtons();
    UpdateButtons();
    UpdateImages();
}

void BallSelectPanel::CheckButtons() {
    const SaveManager* save = SaveManager::Instance;
    if (!save) return;
    for (const Ref<BallButton>& button : ballButtons)
        if (button) button->gameObject().SetActive(save->IsBallOwned(button->ballIndex));
}

void BallSelectPanel::UpdateButtons() {
    for (const Ref<BallButton>& button : ballButtons)
        if (button) button->UpdateButtonImage();
}

void BallSelectPanel::UpdateImages() {
    if (!GameManager::Instance) return;
    const Sprite equipped = BallSprite(GameManager::Instance->BallLookIndex());
    for (const Ref<Image>& image : ballImages)
        if (image) image->sprite = equipped;
}

// ---- private steps ----

void BallSelectPanel::MarkAllOwned() {
    allBallsOwned = true;
    if (!purchaseBallButton) return;
    const GameObject& buy = purchaseBallButton->gameObject();
    if (Text* label = buy.GetComponentInChildren<Text>(true)) {
        label->text = "All Unlocked";
        // The button's own fill goes, so the label needs a colour of its own on the dark
        // screen, and with the price icon gone it takes the middle.
        label->color = allUnlockedColor;
        if (UiRect* rect = label->gameObject().GetComponent<UiRect>()) rect->position.x = 0.0f;
    }
    for (Image* image : buy.GetComponentsInChildren<Image>(true)) image->color = Color{0.0f, 0.0f, 0.0f, 0.0f};
}

void BallSelectPanel::SetTrailsShown(bool shown) {
    for (const Ref<TrailRenderer>& trail : ballCapsuleTrails) {
        if (!trail) continue;
        trail->SetEnabled(shown);
        trail->gameObject().SetActive(shown);
    }
}

Routine BallSelectPanel::WaitForUnlockSound() {
    if (unlockSound2) unlockSound2->Play();
    co_await Wait{kUnlockSoundDelay};
    if (unlockSound) unlockSound->Play();
}

}  // namespace game
