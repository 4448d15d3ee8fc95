#include "game/scene/MainScene.h"

#include <cairo.h>

#include <memory>

#include "game/Names.h"
#include "game/flow/GameManager.h"
#include "game/flow/HealthDisplay.h"
#include "game/flow/LastMode.h"
#include "game/persistence/SaveManager.h"
#include "game/puck/PuckDragInput.h"
#include "game/scene/AssetNames.h"
#include "game/scene/AudioFxContent.h"
#include "game/scene/BallContent.h"
#include "game/scene/BlockContent.h"
#include "game/scene/BlockGroupContent.h"
#include "game/scene/HazardContent.h"
#include "game/scene/MenuContent.h"
#include "game/scene/PlayfieldContent.h"
#include "game/scene/StageContent.h"
#include "game/ui/BottomRowAnchor.h"
#include "game/ui/EffectBars.h"
#include "game/ui/MatchWidth.h"
#include "game/ui/PickupNotice.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

using namespace engine;

namespace {

/// World width the camera keeps across the screen: the field (6.6) and a sliver of wall.
constexpr float kSceneWidth = 7.0f;

/// The ball and the playfield as the game has them: what more than one builder reads.
constexpr BallDef kBall{};
constexpr PlayfieldDef kPlayfield{};

// Survival's end line is drawn along the check's ray, from its start to the right wall.
constexpr float kEndLineY = GameManager::kEndLineOrigin.y;
constexpr float kEndLineLeftX = GameManager::kEndLineOrigin.x;
constexpr float kEndLineRightX = kPlayfield.field.rightX;

void BuildCamera(Engine& engine) {
    GameObject& object = engine.scene().CreateObject(objects::kMainCamera);
    Camera& camera = object.AddComponent<Camera>();
    // Beside the field on wide screens: a deeper shade of the field, lit by a cyan edge.
    camera.sideBarColor = Color(0.025f, 0.03f, 0.065f, 1.0f);
    camera.sideBarEdgeColor = Color(0.25f, 0.9f, 1.0f, 0.4f);
    MatchWidth& fit = object.AddComponent<MatchWidth>();
    fit.sceneWidth = kSceneWidth;
    // Fitted now as well, so the first frame (and a screenshot of it) already sees the field.
    camera.orthographicSize = MatchWidth::OrthographicSizeFor(kSceneWidth, engine.render().fieldRect());
}

/// A thin glowing bar, one world unit long: stretched across the field for the end line.
Sprite EndLineSprite() {
    auto asset = std::make_shared<SpriteAsset>();
    asset->name = "line/end";
    asset->width = 1.0f;
    asset->height = 0.08f;
    asset->draw = [](cairo_t* cr) {
        cairo_set_source_rgba(cr, 1.0, 1.0, 1.0, 0.35);
        cairo_rectangle(cr, 0.0, 0.0, 1.0, 0.08);
        cairo_fill(cr);
        cairo_set_source_rgba(cr, 1.0, 1.0, 1.0, 1.0);
        cairo_rectangle(cr, 0.0, 0.025, 1.0, 0.03);
        cairo_fill(cr);
    };
    return asset;
}

/// The Survival end line (shown only during a Survival game) and the burst when it breaks.
void BuildEndLine(SceneContent& content, GameManager& controller) {
    Scene& scene = content.engine.scene();
    GameObject& line = scene.CreateObject("Survival End Line");
    line.transform().SetPosition(Vector2{(kEndLineLeftX + kEndLineRightX) * 0.5f, kEndLineY});
    SpriteRenderer& sprite = line.AddComponent<SpriteRenderer>();
    content.assets.Add(EndLineSprite());
    sprite.sprite = content.assets.sprite("line/end");
    sprite.color = Color(1.0f, 0.3f, 0.35f, 0.8f);
    line.transform().SetLocalScale({(kEndLineRightX - kEndLineLeftX) / sprite.sprite->width, 1.0f});
    line.SetActive(false);
    controller.endlessGamemodeLine = &line;

    GameObject& burst = scene.CreateObject("End Line Break");
    burst.transform().SetPosition(Vector2{0.0f, kEndLineY});
    ParticleSystem& particles = burst.AddComponent<ParticleSystem>();
    particles.playOnAwake = false;
    particles.burstCount = 60;
    particles.spreadDegrees = 180.0f;
    particles.startSpeedMin = 1.5f;
    particles.startSpeedMax = 5.0f;
    particles.startColor = sprite.color;
    particles.endColor = sprite.color.WithAlpha(0.0f);
    controller.gameOverLineBreakEffect = &particles;
}

}  // namespace

std::unique_ptr<SceneContent> BuildMainScene(Engine& engine) {
    auto content = std::make_unique<SceneContent>(engine);
    // Every look, animation clip and sound, by name, before anything asks for one.
    RegisterAssets(content->assets);
    // What the field may show is drawn ahead, a sprite a frame from the menu on, so no kind
    // of block or drop met for the first time mid-game holds up its frame. (The shop's ball
    // looks and the menus' own are drawn where they are shown.)
    engine.render().PrepareSprites(content->assets.SpritesUnder({"block/", "bar/", "shield/", "barrier/", "pickup/",
                                                                 "fx/", "puck/", "gun/", "health/", sprites::kBoulder,
                                                                 sprites::kCuboid, sprites::kBullet, sprites::kWall}));
    Scene& scene = engine.scene();

    // Every creation hook runs at EndBuild, in this order, once all tunables are set.
    scene.BeginBuild();

    // 1. The save owner: the controller loads through it when it is created.
    scene.CreateObject("Save Manager").AddComponent<SaveManager>();

    // 2. The game controller.
    GameManager& controller = scene.CreateObject("Game Manager").AddComponent<GameManager>();
    controller.masterAudio = &engine.audio().mixer();

    // 3. The camera, with its shaker for what is built next to find.
    BuildCamera(engine);
    AttachCameraShaker(*content);

    // 4. Blocks, balls and what stages are made of.
    const BlockTemplates blocks = BuildBlockTemplates(*content);
    BuildBallTemplate(*content, kBall);
    BallLooks looks = BuildBallLooks(*content, kBall);
    StageObjects stage = BuildStageContent(*content, blocks);
    controller.nodeGroups = std::move(stage.nodeGroups);
    controller.spawnTiers = std::move(stage.spawnTiers);
    controller.endlessSpawnTiers = std::move(stage.endlessSpawnTiers);
    controller.colorSchemes = std::move(stage.colorSchemes);
    controller.colorSafeSchemes = ColorSafeSchemes(controller.colorSchemes);
    controller.endlessSpawnpoints = std::move(stage.endlessSpawnpoints);
    controller.ballSprites = std::move(looks.sprites);
    controller.ballTrailWidths = std::move(looks.trailWidths);
    controller.ballTrailMaterials = std::move(looks.trailMaterials);
    controller.maxBallsInPlay = kBall.maxBallsInPlay;
    BuildEndLine(*content, controller);

    // ---- MARK: playfield (walls, barrier, launchers, kill zone, puck, health row) ----
    const PlayfieldObjects playfield = BuildPlayfield(*content, kPlayfield);
    controller.barrier = playfield.barrier;
    controller.healthDisplay = playfield.healthDisplay;
    controller.ballLaunchers = playfield.ballLaunchers;

    // ---- MARK: menus, HUD and ball shop ----
    // (with the music, slow motion and advert objects behind them)
    const MenuDef menuDef{.keysCard = !engine.config().touchFirst};
    const MenuObjects menus = BuildMenus(*content, menuDef);
    WireMenus(menus, controller);
    // What the puck catches is named over it; its gun and mode show in the HUD's effect row.
    if (PickupNotice* notice = menus.pickupNotice.get()) {
        notice->puck = playfield.puck;
        for (const PuckModeDef& mode : kPlayfield.puck.modes) notice->puckModeNames.emplace_back(mode.name);
    }
    if (EffectBars* bars = menus.effectBars.get()) {
        bars->puck = playfield.puck;
        bars->gun = playfield.puckDragInput;
        bars->gameplayHud = menus.gameplayHud;
    }
    // The health row sits in the HUD's bottom strip, between the score and the level.
    if (controller.healthDisplay)
        controller.healthDisplay->gameObject().AddComponent<BottomRowAnchor>().heightOnCanvas =
            menuDef.hud.stripHeight * 0.5f;

    // ---- MARK: Survival row trigger and block groups ----
    // Pickups, drops, blasts, the bullet and the phase-end object, found by name when spawned;
    // the gun takes its bullet here, since the puck was built before it.
    const HazardTemplates hazards = BuildHazardTemplates(*content, kBall.radius);
    SetHazardLayers(engine.physics());
    if (playfield.puckDragInput) playfield.puckDragInput->bullet = hazards.bullet;
    controller.spawnChecker = hazards.spawnChecker;
    AddGroupTiers(BuildGroupTemplates(*content), controller.spawnTiers, controller.endlessSpawnTiers);
    MarkNodes(*content, controller.nodeGroups, controller.endlessSpawnpoints);

    // The mode last played: stored as each game starts, selected again at the next launch.
    scene.CreateObject("Last Mode").AddComponent<LastMode>();

    scene.EndBuild();
    // After the creation hooks: the mode switch shows the loaded record's best.
    LastMode::Restore(engine.prefs(), controller);
    return content;
}

}  // namespace game
