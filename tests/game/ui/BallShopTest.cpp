/*
 * Exercises buying, revealing and equipping balls on a shop assembled by hand within a flow test.
 * Each test calls BuildShop first with a chosen save record, then drives PurchaseBall, CollectBall
 * or SetBall directly and looks at three places: the live record in save->state, the text returned
 * by Stored(), and the colours, labels and panels on screen. Most effects are checked straight
 * after the call, but after a change of balance the buy button's usable state is read once a frame
 * has been stepped.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/persistence/Helper.h"
#include "game/ui/BallButton.h"
#include "game/ui/BallSelectPanel.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Animator.h"
#include "platform/render/TrailRenderer.h"
#include "tests/game/flow/FlowFixture.h"

namespace game::testing {
namespace {

// The two colours differ, so a button's colour alone tells whether its ball is the one worn.
constexpr Color kNormal{0.2f, 0.2f, 0.3f, 1.0f};
constexpr Color kEquipped{1.0f, 0.8f, 0.1f, 1.0f};

/// The shop with `balls` ball buttons, a buy button with a label and a backing image, the
/// reveal, two menu ball images, trails and the two unlock sounds; and the ball sprites.
class BallShopTest : public FlowTest {
protected:
    // Call this once per test: the sprite, image, trail and button lists are appended to and never
    // cleared, so a second call would shift what their indices mean.
    void BuildShop(const SaveState& record, int balls = 8) {
        // The record is stored before Build runs, so the shop's objects start up from it as they
        // would from an earlier session.
        engine.prefs().SetString("save", Helper::Serialize(record));
        for (int i = 0; i < balls; ++i) {
            auto sprite = std::make_shared<SpriteAsset>();
            sprite->name = "ball/" + std::to_string(i);
            sprites.push_back(sprite);
        }
        auto clip = std::make_shared<AudioClipAsset>();
        clip->name = "sfx/unlock";
        clip->length = 1.0f;
        // One second of silence is enough, because the tests ask only whether a source is playing
        // and look no later than about 0.3 seconds after a purchase.
        clip->synthesise = [](int rate) { return std::vector<float>(static_cast<size_t>(rate), 0.0f); };

        Build([&](GameManager& gm) {
            gm.ballSprites = sprites;
            // Widths and materials get one entry for each sprite, keeping the three lists usable
            // with the same ball index. The materials are null, as no test here looks at them.
            gm.ballTrailWidths.assign(sprites.size(), 0.1f);
            gm.ballTrailMaterials.assign(sprites.size(), nullptr);
            Scene& scene = engine.scene();
            GameObject& root = scene.CreateObject("Shop");
            panel = &root.AddComponent<BallSelectPanel>();
            panel->ballCost = 100;
            // The tests rely on this length for the automatic return from the reveal. The clip
            // added below has a name but no length set.
            panel->animationLength = 1.5f;
            panel->ballSelectPanel = &scene.CreateObject("Select", &root.transform()).AddComponent<PanelGroup>();
            GameObject& reveal = scene.CreateObject("Reveal", &root.transform());
            panel->purchaseBallPanel = &reveal.AddComponent<PanelGroup>();
            // The reveal starts hidden, so an alpha of 0 after a refused purchase shows that it
            // was not opened.
            panel->purchaseBallPanel->Hide();
            panel->ballUnlockedImage = &scene.CreateObject("Unlocked", &reveal.transform()).AddComponent<Image>();
            animator = &reveal.AddComponent<Animator>();
            auto purchased = std::make_shared<AnimationClip>();
            // The name has to match the state the panel plays, which the purchase test reads back
            // from the animator.
            purchased->name = "Ball Purchased";
            animator->AddState(purchased);
            panel->purchaseBallAnimator = animator;

            GameObject& buy = scene.CreateObject("Buy", &root.transform());
            buyImage = &buy.AddComponent<Image>();
            buyButton = &buy.AddComponent<Button>();
            GameObject& label = scene.CreateObject("Buy Label", &buy.transform());
            buyLabel = &label.AddComponent<Text>();
            // Gives the label a text that the shop has to replace, so the change to "All Unlocked"
            // can be seen.
            buyLabel->text = "Buy 100";
            buyIcon = &scene.CreateObject("Cuboid Icon", &buy.transform()).AddComponent<Image>();
            panel->purchaseBallButton = buyButton;

            for (int i = 0; i < 2; ++i) {
                menuImages.push_back(&scene.CreateObject("Menu Ball").AddComponent<Image>());
                panel->ballImages.emplace_back(menuImages.back());
                TrailRenderer& trail =
                    scene.CreateObject("Capsule Trail", &reveal.transform()).AddComponent<TrailRenderer>();
                trails.push_back(&trail);
                panel->ballCapsuleTrails.emplace_back(&trail);
            }
            unlock = &scene.CreateObject("Unlock").AddComponent<AudioSource>();
            unlock2 = &scene.CreateObject("Unlock 2").AddComponent<AudioSource>();
            unlock->clip = clip;
            unlock2->clip = clip;
            panel->unlockSound = unlock;
            panel->unlockSound2 = unlock2;

            GameObject& grid = scene.CreateObject("Grid", &root.transform());
            for (int i = 0; i < balls; ++i) {
                GameObject& object = scene.CreateObject("Ball Button " + std::to_string(i), &grid.transform());
                BallButton& button = object.AddComponent<BallButton>();
                button.buttonSprite = &object.AddComponent<Image>();
                button.normalColor = kNormal;
                button.equipedColor = kEquipped;
                // Ties the button to its ball. Index and position in the list agree, so buttons[5]
                // is the button of ball 5.
                button.ballIndex = i;
                buttons.push_back(&button);
            }
        });
    }
    // Lists the balls whose buttons are active, in the order the buttons were made. That order is
    // ascending, so results can be compared with plain sorted lists.
    std::vector<int> Visible() const {
        std::vector<int> shown;
        for (BallButton* b : buttons)
            if (b->gameObject().activeSelf()) shown.push_back(b->ballIndex);
        return shown;
    }
    // Builds a record in which each owned ball sets the bit of its index: {0, 3} gives 1 | 8 = 9.
    // Only the first ownership field is filled, so the indices have to fit within one int.
    static SaveState Owning(std::initializer_list<int> balls, int cuboids = 0, int current = 0) {
        SaveState record;
        for (int i : balls) record.ballsOwnedOne |= 1 << i;
        record.cuboids = cuboids;
        record.currentBallIndex = current;
        return record;
    }

    std::vector<Sprite> sprites;
    // These pointers do not own anything. They refer to components on scene objects and are null
    // until BuildShop has run.
    BallSelectPanel* panel = nullptr;
    Animator* animator = nullptr;
    Image* buyImage = nullptr;
    Image* buyIcon = nullptr;
    Button* buyButton = nullptr;
    Text* buyLabel = nullptr;
    std::vector<Image*> menuImages;
    std::vector<TrailRenderer*> trails;
    std::vector<BallButton*> buttons;
    AudioSource* unlock = nullptr;
    AudioSource* unlock2 = nullptr;
};

TEST_F(BallShopTest, AFirstRunOwnsAndWearsBallZeroAndShowsOnlyItsButton) {
    SaveState fresh;
    fresh.currentBallIndex = 5;  // a stray choice without the ball: ball 0 is worn again
    BuildShop(fresh);
    EXPECT_TRUE(save->IsBallOwned(0));
    EXPECT_EQ(save->state.currentBallIndex, 0);
    EXPECT_EQ(Visible(), std::vector<int>{0});
    EXPECT_EQ(buttons[0]->buttonSprite->color, kEquipped);
    EXPECT_EQ(menuImages[0]->sprite, sprites[0]);
    EXPECT_EQ(panel->buttons().size(), 8u);
    // Ball 0 is bit 0, hence the stored value 1. The closing "<" in the search text keeps a longer
    // number that begins with 1 from matching.
    EXPECT_NE(Stored().find("<ballsOwnedOne>1<"), std::string::npos) << "the buttons store the record as they start";
    for (TrailRenderer* trail : trails) {
        EXPECT_FALSE(trail->enabled());
        EXPECT_FALSE(trail->gameObject().activeSelf());
    }
    EXPECT_FALSE(buyButton->interactable) << "no cuboids";
}

TEST_F(BallShopTest, ASaveOwningEveryBallShowsAllUnlockedOnADisabledButton) {
    // Four balls with bits 0 to 3 set leave nothing to buy, while 5000 cuboids rule out a lack of
    // money as the reason for the disabled button.
    BuildShop(Owning({0, 1, 2, 3}, 5000, 2), 4);
    EXPECT_TRUE(panel->allOwnedMarked());
    EXPECT_EQ(buyLabel->text, "All Unlocked");
    EXPECT_FALSE(buyButton->interactable);
    EXPECT_EQ(buyImage->color, Color(0, 0, 0, 0));
    EXPECT_EQ(buyIcon->color, Color(0, 0, 0, 0));
    EXPECT_EQ(Visible(), (std::vector<int>{0, 1, 2, 3}));
    // Calling the method directly goes past the disabled button, so the unchanged balance shows
    // that the purchase itself refuses.
    panel->PurchaseBall();
    EXPECT_EQ(save->state.cuboids, 5000) << "nothing left to sell";
}

TEST_F(BallShopTest, TheBuyButtonIsUsableExactlyFromThePrice) {
    // One cuboid short of the price of 100. The direct call below has to leave both the balance
    // and the reveal untouched.
    BuildShop(Owning({0}, 99));
    EXPECT_FALSE(buyButton->interactable);
    panel->PurchaseBall();
    EXPECT_EQ(save->state.cuboids, 99);
    EXPECT_EQ(panel->purchaseBallPanel->alpha, 0.0f);

    // Changes the live record without telling the panel, so the button can become usable only when
    // the frame looks at the balance again.
    save->state.cuboids = 100;
    engine.Step();
    EXPECT_TRUE(buyButton->interactable);
    panel->PurchaseBall();
    // 100 - 100 leaves 0, which shows that having exactly the price is enough.
    EXPECT_EQ(save->state.cuboids, 0);
    EXPECT_EQ(Visible().size(), 2u);
    EXPECT_EQ(panel->purchaseBallPanel->alpha, 1.0f);
    EXPECT_EQ(panel->ballSelectPanel->alpha, 0.0f);
    EXPECT_EQ(animator->CurrentState(), "Ball Purchased");
    for (TrailRenderer* trail : trails) EXPECT_TRUE(trail->enabled() && trail->gameObject().activeSelf());
    EXPECT_NE(Stored().find("<cuboids>0<"), std::string::npos) << "stored at once";
    engine.Step();
    EXPECT_FALSE(buyButton->interactable);
}

TEST_F(BallShopTest, PurchasesDrawOnlyBallsNotOwnedAndShowThemButDoNotEquipThem) {
    // Eight balls with two owned leave six, so the six purchases below have to unlock each
    // remaining ball once, in whatever order they are drawn.
    BuildShop(Owning({0, 3}, 10000));
    std::set<int> bought;
    for (int i = 0; i < 6; ++i) {
        panel->PurchaseBall();
        std::vector<int> visible = Visible();
        std::set<int> nowOwned(visible.begin(), visible.end());
        // Finds the new ball by elimination: a visible ball that was neither owned at the start
        // nor bought in an earlier round. If a draw repeated an owned ball, this would stay at -1
        // and the assertion would stop the test.
        int fresh = -1;
        for (int ball : nowOwned)
            if (ball != 0 && ball != 3 && !bought.count(ball)) fresh = ball;
        ASSERT_NE(fresh, -1) << "purchase " << i << " unlocked nothing new";
        bought.insert(fresh);
        EXPECT_EQ(panel->ballUnlockedImage->sprite, sprites[static_cast<size_t>(fresh)]);
        EXPECT_EQ(save->state.currentBallIndex, 0);
        // Closes the reveal so that the next round starts from the selection again.
        panel->CollectBall();
    }
    EXPECT_EQ(bought, (std::set<int>{1, 2, 4, 5, 6, 7}));
    EXPECT_EQ(save->state.cuboids, 10000 - 600);
}

TEST_F(BallShopTest, BuyingTheLastBallSwitchesTheButtonToAllUnlockedAtOnce) {
    // One ball is missing and 250 - 100 leaves 150, still above the price. The button must
    // therefore end up disabled because nothing is left, not because of the balance.
    BuildShop(Owning({0, 1, 2}, 250), 4);
    EXPECT_TRUE(buyButton->interactable);
    EXPECT_EQ(buyLabel->text, "Buy 100");
    panel->PurchaseBall();
    EXPECT_EQ(buyLabel->text, "All Unlocked");
    EXPECT_EQ(buyImage->color, Color(0, 0, 0, 0));
    EXPECT_EQ(Visible(), (std::vector<int>{0, 1, 2, 3}));
    engine.Step();
    EXPECT_FALSE(buyButton->interactable) << "disabled although 150 cuboids remain";
}

TEST_F(BallShopTest, EquippingRecoloursTheButtonsAndEveryMenuBallImage) {
    BuildShop(Owning({0, 2, 5}));
    // Equips through the button itself. The colours and menu images are checked without stepping a
    // frame, so they have to change within this call.
    buttons[5]->SetBall();
    EXPECT_EQ(save->state.currentBallIndex, 5);
    EXPECT_EQ(buttons[5]->buttonSprite->color, kEquipped);
    EXPECT_EQ(buttons[0]->buttonSprite->color, kNormal);
    EXPECT_EQ(buttons[2]->buttonSprite->color, kNormal);
    for (Image* image : menuImages) EXPECT_EQ(image->sprite, sprites[5]);
    const std::string stored = Stored();
    EXPECT_EQ(stored.find("<currentBallIndex>5<"), std::string::npos) << "the choice waits for the autosave";
    // Unlike a purchase, which is stored at once, the new choice has to reach the preferences
    // within these 1.1 seconds.
    engine.RunFor(1.1f);
    EXPECT_NE(Stored().find("<currentBallIndex>5<"), std::string::npos);
}

TEST_F(BallShopTest, EachPurchasePlaysTheTwoUnlockSoundsAQuarterSecondApart) {
    BuildShop(Owning({0}, 100));
    panel->PurchaseBall();
    // The second source starts with the purchase and the first follows. The checks at 0.2 and 0.3
    // seconds hold the delay between those two times.
    EXPECT_TRUE(unlock2->isPlaying());
    EXPECT_FALSE(unlock->isPlaying());
    engine.RunFor(0.2f);
    EXPECT_FALSE(unlock->isPlaying());
    engine.RunFor(0.1f);
    EXPECT_TRUE(unlock->isPlaying());
}

TEST_F(BallShopTest, TheRevealGoesBackToTheSelectionByCollectOrAfterTheAnimation) {
    // 300 cuboids pay for both purchases: the first reveal is closed by hand, the second by the
    // timer.
    BuildShop(Owning({0}, 300));
    panel->PurchaseBall();
    panel->CollectBall();
    EXPECT_EQ(panel->ballSelectPanel->alpha, 1.0f);
    EXPECT_EQ(panel->purchaseBallPanel->alpha, 0.0f);
    for (TrailRenderer* trail : trails) EXPECT_FALSE(trail->enabled() || trail->gameObject().activeSelf());

    panel->PurchaseBall();
    // The test starts the waiting coroutine itself. With a length of 1.5 seconds the reveal must
    // still be open after 1.4 and closed after 1.6.
    panel->StartCoroutine(panel->WaitForAnimation());
    engine.RunFor(1.4f);
    EXPECT_EQ(panel->purchaseBallPanel->alpha, 1.0f);
    engine.RunFor(0.2f);
    EXPECT_EQ(panel->purchaseBallPanel->alpha, 0.0f);
    EXPECT_EQ(panel->ballSelectPanel->alpha, 1.0f);
}

}  // namespace
}  // namespace game::testing
