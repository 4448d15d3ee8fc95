// The real menus and HUD at the sizes players hold them: a phone 360 px across (in the page a
// canvas pixel is a CSS pixel), a long phone and a small desktop window. Every control is big
// enough for a fingertip, the HUD's letters are big enough to read, and the health row sits on
// the score row.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "game/audio_fx/AdPlayer.h"
#include "game/blocks/Barrier.h"
#include "game/flow/GameManager.h"
#include "game/flow/HealthDisplay.h"
#include "game/ui/MainMenu.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiElements.h"
#include "platform/ui/UiSystem.h"
#include "tests/game/ui/MenuScene.h"

namespace game::testing {
namespace {

using namespace engine;

struct Shape {
    const char* name;
    int width, height;
    bool phone;  // controls are measured against a fingertip here
};

constexpr float kFingertip = 44.0f;     // least side of a control, screen pixels
constexpr float kShopCell = 40.0f;      // least side of a ball button in the shop's grid
constexpr float kLeastLetters = 12.0f;  // least letter height in the HUD, screen pixels

class FingerSizes : public ::testing::TestWithParam<Shape>, public MenuScene {
protected:
    FingerSizes() : MenuScene(WindowOfSize(GetParam().width, GetParam().height)) {}

    bool Under(const GameObject& object, const char* ancestor) const {
        for (const Transform* t = &object.transform(); t; t = t->parent())
            if (t->gameObject().name == ancestor) return true;
        return false;
    }
};

TEST_P(FingerSizes, EveryControlTakesAFingertip) {
    if (!GetParam().phone) GTEST_SKIP() << "a window is pointed at with a mouse";
    const float scale = engine.ui().scale();
    const auto measure = [&] {
        int controls = 0;
        for (const UiSystem::Element& e : engine.ui().LayOut()) {
            if (!e.button) continue;
            const std::string& name = e.object->name;
            const float least = name.rfind("Ball Button", 0) == 0 ? kShopCell : kFingertip;
            EXPECT_GE(e.rect.width * scale, least) << name;
            EXPECT_GE(e.rect.height * scale, least) << name;
            ++controls;
        }
        return controls;
    };
    // Every screen is laid out, shown or not: one pass measures them all.
    EXPECT_GT(measure(), 20) << "the menus were not there";
    // The advert's stand-in, once it may be skipped.
    engine.scene().FindObjectOfType<AdPlayer>()->PlayRewardedAd();
    engine.RunFor(ads->settings().skipAfter + 0.1f);
    ASSERT_TRUE(ads->isShowing());
    measure();
}

TEST_P(FingerSizes, TheHudReadsAndTheHealthRowSitsOnTheScoreRow) {
    Tap("Play Button");
    ASSERT_FALSE(GameManager::Instance->gameEnded);
    engine.RunFor(1.0f);

    const float scale = engine.ui().scale();
    int texts = 0;
    for (const UiSystem::Element& e : engine.ui().LayOut()) {
        if (!e.text || e.alpha <= 0.0f || !Under(*e.object, "Player HUD")) continue;
        EXPECT_GE(e.text->fontSize * scale, kLeastLetters) << e.object->name;
        ++texts;
    }
    EXPECT_GE(texts, 4) << "score, level and their captions";
    // The widest the numbers get stays on one line: a long Survival's clock, a big score.
    for (const auto& [name, widest] : {std::pair{"Level", "59:59"}, std::pair{"Score", "99999"}}) {
        GameObject* label = engine.scene().Find(name);
        ASSERT_NE(label, nullptr) << name;
        label->GetComponent<Text>()->text = widest;
        EXPECT_EQ(engine.ui().TextLineCount(*label), 1) << name << " " << widest;
    }

    // The hints under the barrier stay under it however much field the screen shows.
    const Vector3 gate =
        engine.render().mainCamera()->WorldToScreenPoint(GameManager::Instance->barrier->transform().position());
    const float gateOnCanvas = engine.ui().ScreenToCanvas(Vector2{gate.x, gate.y}).y;
    for (const char* hint : {"Hint Arrow", "Hint Text", "Flick Card"}) {
        const CanvasRect r = engine.ui().RectOf(*engine.scene().Find(hint));
        EXPECT_LT(r.y + r.height, gateOnCanvas) << hint;
    }

    // Every node of the row, shown or still to come, lies inside the strip the score is on.
    const GameObject* strip = engine.scene().Find("HUD Strip");
    const HealthDisplay* health = GameManager::Instance->healthDisplay.get();
    const Camera* camera = engine.render().mainCamera();
    ASSERT_TRUE(strip && health && camera);
    const CanvasRect row = engine.ui().RectOf(*strip);
    const CanvasRect score = engine.ui().RectOf(*engine.scene().Find("Score"));
    ASSERT_FALSE(health->healthNodes.empty());
    for (const Ref<GameObject>& node : health->healthNodes) {
        const Vector3 seen = camera->WorldToScreenPoint(node->transform().position());
        const Vector2 onCanvas = engine.ui().ScreenToCanvas(Vector2{seen.x, seen.y});
        EXPECT_GT(onCanvas.y, row.y) << node->name;
        EXPECT_LT(onCanvas.y, row.y + row.height) << node->name;
        EXPECT_NEAR(onCanvas.y, score.y + score.height * 0.5f, row.height * 0.25f) << node->name << " beside the score";
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, FingerSizes,
                         ::testing::Values(Shape{"Phone360x800", 360, 800, true},
                                           Shape{"TallPhone412x915", 412, 915, true},
                                           Shape{"Window800x600", 800, 600, false},
                                           Shape{"Portrait540x960", 540, 960, false}),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::testing
