#include "game/scene/PlayfieldContent.h"

#include <cairo.h>

#include <memory>
#include <string>
#include <utility>

#include "game/Names.h"
#include "game/audio_fx/FX.h"
#include "game/audio_fx/PlayerCamera.h"
#include "game/balls/BallKillZone.h"
#include "game/balls/BallLauncher.h"
#include "game/balls/SideForce.h"
#include "game/blocks/Barrier.h"
#include "game/flow/GameManager.h"
#include "game/flow/HealthDisplay.h"
#include "game/puck/Puck.h"
#include "game/puck/PuckDragInput.h"
#include "game/puck/PuckStickInput.h"
#include "game/scene/AssetNames.h"
#include "game/scene/BallContent.h"
#include "game/scene/EffectParts.h"
#include "game/scene/SceneContent.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

using namespace engine;

namespace {

// ---- walls and barrier ----
constexpr float kWallThickness = 1.0f;
constexpr float kWallBottom = -9.0f;
constexpr float kWallTop = 8.0f;
constexpr float kBarrierThickness = 0.3f;
constexpr float kBarrierLookDrop = 0.08f;               // the looks hang this far under the collider
constexpr float kBarrierGlowHeight = 1.0f;              // the weak barrier's light reaches this far down
constexpr float kWallLookHeight = 14.0f;                // the wall look spans the whole screen height
constexpr PhysicsMaterial2D kWallMaterial{0.0f, 1.0f};  // slick and springy: balls keep their pace

// ---- launchers: low at the sides, aiming up and inward ----
struct LauncherSpot {
    const char* name;
    Vector2 position;
    float startAngle, minAngle, maxAngle;  // degrees; negative turns the barrel to the right
};
constexpr LauncherSpot kLaunchers[] = {
    {"Left Launcher", {-2.85f, -1.7f}, -35.0f, -55.0f, -20.0f},
    {"Right Launcher", {2.85f, -1.7f}, 35.0f, 20.0f, 55.0f},
};
constexpr float kMinFireForce = 5.5f;  // the ball's mass is 1, so this is its launch speed
constexpr float kMaxFireForce = 7.0f;
constexpr float kBarrelLength = 0.5f;
constexpr const char* kLauncherBaseLook = "playfield/launcher_base";
constexpr const char* kLauncherBarrelLook = "playfield/launcher_barrel";

// ---- kill zone and side pushes ----
constexpr Vector2 kKillZoneSize{10.0f, 1.0f};
constexpr float kSideForce = 7.0f;  // toward the middle
constexpr float kSideZoneWidth = 0.6f;
constexpr float kSideZoneBottom = -6.4f;
constexpr float kSideZoneTop = -3.4f;

// ---- the puck ----
constexpr float kPuckMass = 10.0f;  // heavy enough that balls barely nudge it mid-drag
constexpr float kPuckMoveSpeed = 20.0f;
constexpr float kGunPowerupTime = 6.0f;
// Keys and pads glide the steering finger about as fast as a brisk drag across the field
// (its width in half a second).
constexpr float kPuckStickSpeed = 13.0f;
constexpr float kPuckStickWallGap = 0.05f;
constexpr PhysicsMaterial2D kPuckMaterial{0.1f, 0.6f};
enum class PuckShape { Arc, Bar, Circle };
struct PuckModeShape {
    const char* name;
    PuckShape shape;
    Vector2 size;  // the box around the shape
};
// Shapes the powerup shifts between; the sprites "puck/i" are drawn to these boxes.
constexpr PuckModeShape kPuckModes[] = {
    {"Paddle", PuckShape::Arc, {1.3f, 0.3f}},
    {"Wide", PuckShape::Bar, {2.0f, 0.22f}},
    {"Disc", PuckShape::Circle, {0.84f, 0.84f}},
};
constexpr float kBarBevel = 0.25f;  // length of the sloped ends of the wide bar
constexpr float kCloneLifetime = 0.15f;
constexpr float kCloneAlpha = 0.45f;

// ---- health nodes: a row along the bottom edge, under the puck's lowest reach ----
constexpr int kHealthNodeCount = GameManager::kMaxHealth;
constexpr float kHealthNodeSpacing = 0.42f;
constexpr float kHealthNodeSize = 0.3f;
constexpr float kHealthRowY = -6.0f;

// ---- sort orders ----
constexpr int kWallOrder = 1;
constexpr int kLauncherOrder = 6;
constexpr int kPuckOrder = 12;
constexpr int kHealthOrder = 20;

std::shared_ptr<AnimationClip> Clip(std::string name, float length, bool loop) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->length = length;
    clip->loop = loop;
    return clip;
}

void Track(AnimationClip& clip, std::string path, AnimationTrack::Property property, std::vector<Keyframe> keys) {
    clip.tracks.push_back(AnimationTrack{std::move(path), property, std::move(keys)});
}

// The launcher's looks, in the field's neon style: a round turret and its barrel.
void AddLauncherLooks(Assets& assets) {
    auto base = std::make_shared<SpriteAsset>();
    base->name = kLauncherBaseLook;
    base->width = base->height = 0.5f;
    base->glow = 0.08f;
    base->draw = [](cairo_t* cr) {
        cairo_arc(cr, 0.25, 0.25, 0.22, 0.0, 2.0 * Mathf::PI);
        cairo_set_source_rgba(cr, 0.08, 0.1, 0.2, 1.0);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0.4, 0.95, 1.0, 0.9);
        cairo_set_line_width(cr, 0.04);
        cairo_stroke(cr);
        cairo_arc(cr, 0.25, 0.25, 0.08, 0.0, 2.0 * Mathf::PI);
        cairo_set_source_rgba(cr, 0.8, 1.0, 1.0, 0.9);
        cairo_fill(cr);
    };
    assets.Add(Sprite(base));

    auto barrel = std::make_shared<SpriteAsset>();
    barrel->name = kLauncherBarrelLook;
    barrel->width = 0.22f;
    barrel->height = kBarrelLength;
    barrel->glow = 0.06f;
    barrel->draw = [](cairo_t* cr) {
        const double w = 0.22, h = kBarrelLength, r = 0.06;
        cairo_new_sub_path(cr);
        cairo_arc(cr, w - r, r, r, -Mathf::PI / 2, 0.0);
        cairo_arc(cr, w - r, h - r, r, 0.0, Mathf::PI / 2);
        cairo_arc(cr, r, h - r, r, Mathf::PI / 2, Mathf::PI);
        cairo_arc(cr, r, r, r, Mathf::PI, 3 * Mathf::PI / 2);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0.12, 0.16, 0.3, 1.0);
        cairo_fill_preserve(cr);
        cairo_set_source_rgba(cr, 0.4, 0.95, 1.0, 0.9);
        cairo_set_line_width(cr, 0.035);
        cairo_stroke(cr);
    };
    assets.Add(Sprite(barrel));
}

// ---------------------------------------------------------------------------------------------

void BuildWalls(Scene& scene, const SceneContent& content) {
    const float height = kWallTop - kWallBottom;
    const float centreY = (kWallTop + kWallBottom) * 0.5f;
    const struct {
        const char* name;
        float x;
    } walls[] = {
        {"Left Wall", playfield::kLeftX - kWallThickness * 0.5f},
        {"Right Wall", playfield::kRightX + kWallThickness * 0.5f},
    };
    for (const auto& spec : walls) {
        GameObject& wall = scene.CreateObject(spec.name);
        wall.layer = playfield_layers::kWall;
        wall.transform().SetPosition(Vector2(spec.x, centreY));
        auto& box = wall.AddComponent<BoxCollider2D>();
        box.SetSize(Vector2(kWallThickness, height));
        box.SetMaterial(kWallMaterial);
        // The look is a thin neon upright on the face the balls meet.
        const float inner = spec.x < 0.0f ? kWallThickness * 0.5f : -kWallThickness * 0.5f;
        AddFittedSprite(wall, content, "Wall Sprite", sprites::kWall, Vector2(0.1f, kWallLookHeight), kWallOrder)
            .gameObject()
            .transform()
            .SetLocalPosition(Vector2(inner, -centreY));
    }
}

Barrier& BuildBarrier(Scene& scene, SceneContent& content) {
    const float width = playfield::kRightX - playfield::kLeftX;
    GameObject& root = scene.CreateObject("Barrier");
    root.layer = playfield_layers::kWall;
    root.transform().SetPosition(Vector2(0.0f, playfield::kBarrierY + kBarrierThickness * 0.5f));
    auto& box = root.AddComponent<BoxCollider2D>();
    box.SetSize(Vector2(width + 2.0f * kWallThickness, kBarrierThickness));
    box.SetMaterial(kWallMaterial);

    // The looks sit a little under the collider, so the whole bar shows below the screen's top
    // edge; a weak barrier also sheds a pulsing light down into the field.
    const Vector2 size{width, kBarrierThickness};
    const Vector2 lookOffset{0.0f, -kBarrierLookDrop};
    SpriteRenderer& whole = AddFittedSprite(root, content, "Sprite", sprites::kBarrierWhole, size, kWallOrder + 1);
    whole.gameObject().transform().SetLocalPosition(lookOffset);
    SpriteRenderer& weakGlow = AddFittedSprite(root, content, "Weak Glow", sprites::kBarrierWeak, size, kWallOrder + 2);
    weakGlow.gameObject().transform().SetLocalPosition(lookOffset);
    weakGlow.color = Color::White().WithAlpha(0.0f);
    SpriteRenderer& glowBand = AddFittedSprite(root, content, "Glow Band", sprites::kBarrierGlow,
                                               Vector2(width, kBarrierGlowHeight), kWallOrder);
    glowBand.gameObject().transform().SetLocalPosition(
        Vector2(0.0f, -kBarrierLookDrop - (kBarrierThickness + kBarrierGlowHeight) * 0.5f));
    glowBand.color = Color::White().WithAlpha(0.0f);

    // The break flash: its own animator, so it plays while the barrier restores itself.
    GameObject& breakHolder = scene.CreateObject("Break Effect", &root.transform());
    breakHolder.transform().SetLocalPosition(lookOffset);
    SpriteRenderer& flash =
        AddFittedSprite(breakHolder, content, "Flash", sprites::kBarrierBreaking, size, kWallOrder + 3);
    flash.color = Color::White().WithAlpha(0.0f);
    auto& breakAnimator = breakHolder.AddComponent<Animator>();
    {
        auto clip = Clip(states::kBarrierBreak, 0.6f, false);
        Track(*clip, "Flash", AnimationTrack::Property::ColorA, {{0.0f, 1.0f}, {0.6f, 0.0f}});
        Track(*clip, "Flash", AnimationTrack::Property::ScaleY, {{0.0f, 1.0f}, {0.6f, 6.0f}});
        breakAnimator.AddState(std::move(clip));
    }
    GameObject& particleHolder = scene.CreateObject("Break Particles", &breakHolder.transform());
    AddBurstParticles(particleHolder, content,
                      {80, 1.0f, 4.0f, 0.12f, 0.9f, Color(1.0f, 0.85f, 0.4f, 1.0f), nullptr, 3.0f}, false);

    // The barrier's own looks: idle, weak (a pulse), and the fade back in after a break.
    auto& animator = root.AddComponent<Animator>();
    {
        auto idle = Clip(states::kBarrierIdle, 0.1f, false);
        Track(*idle, "Sprite", AnimationTrack::Property::ColorA, {{0.0f, 1.0f}});
        Track(*idle, "Weak Glow", AnimationTrack::Property::ColorA, {{0.0f, 0.0f}});
        Track(*idle, "Glow Band", AnimationTrack::Property::ColorA, {{0.0f, 0.0f}});
        animator.AddState(std::move(idle));

        auto weak = Clip(states::kBarrierWeak, 0.8f, true);
        Track(*weak, "Sprite", AnimationTrack::Property::ColorA, {{0.0f, 0.5f}});
        Track(*weak, "Weak Glow", AnimationTrack::Property::ColorA, {{0.0f, 0.35f}, {0.4f, 1.0f}, {0.8f, 0.35f}});
        Track(*weak, "Glow Band", AnimationTrack::Property::ColorA, {{0.0f, 0.2f}, {0.4f, 0.9f}, {0.8f, 0.2f}});
        animator.AddState(std::move(weak));

        auto restore = Clip(states::kBarrierRestore, 0.4f, false);
        Track(*restore, "Sprite", AnimationTrack::Property::ColorA, {{0.0f, 0.0f}, {0.4f, 1.0f}});
        Track(*restore, "Weak Glow", AnimationTrack::Property::ColorA, {{0.0f, 0.0f}});
        Track(*restore, "Glow Band", AnimationTrack::Property::ColorA, {{0.0f, 0.0f}});
        animator.AddState(std::move(restore));
    }

    auto& barrier = root.AddComponent<Barrier>();
    barrier.barrierSprite = &whole;
    barrier.breakEffectParticles = particleHolder.GetComponent<ParticleSystem>();
    barrier.breakEffectAnimator = &breakAnimator;
    barrier.animator = &animator;
    barrier.playerCamera = scene.FindObjectOfType<PlayerCamera>();
    barrier.barrierBreakSounds = {&AddSound(root, content, sounds::kBarrierBreak),
                                  &AddSound(root, content, sounds::kBarrierBreakLow)};
    return barrier;
}

BallLauncher& BuildLauncher(Scene& scene, SceneContent& content, const LauncherSpot& spot, const Template* fireEffect) {
    GameObject& root = scene.CreateObject(spot.name);
    root.transform().SetPosition(spot.position);
    AddFittedSprite(root, content, "Base", kLauncherBaseLook, Vector2(0.5f, 0.5f), kLauncherOrder + 1);

    // The fire point turns with the barrel: the ball leaves along its up direction.
    GameObject& hinge = scene.CreateObject("Barrel Hinge", &root.transform());
    AddFittedSprite(hinge, content, "Barrel", kLauncherBarrelLook, Vector2(0.22f, kBarrelLength), kLauncherOrder)
        .gameObject()
        .transform()
        .SetLocalPosition(Vector2(0.0f, kBarrelLength * 0.5f));
    GameObject& firePoint = scene.CreateObject("Fire Point", &hinge.transform());
    firePoint.transform().SetLocalPosition(Vector2(0.0f, kBarrelLength));

    auto& launcher = root.AddComponent<BallLauncher>();
    launcher.startingZRotation = spot.startAngle;
    launcher.minRotation = spot.minAngle;
    launcher.maxRotation = spot.maxAngle;
    launcher.minFireForce = kMinFireForce;
    launcher.maxFireForce = kMaxFireForce;
    launcher.fireEffect = fireEffect;
    launcher.barrelHinge = &hinge;
    launcher.firePoint = &firePoint;
    launcher.ball = content.FindTemplate(prefabs::kBall);
    return launcher;
}

BallKillZone& BuildKillZone(Scene& scene, SceneContent& content) {
    GameObject& zone = scene.CreateObject("Ball Kill Zone");
    zone.transform().SetPosition(Vector2(0.0f, playfield::kKillZoneY));
    auto& box = zone.AddComponent<BoxCollider2D>();
    box.SetSize(kKillZoneSize);
    box.SetTrigger(true);

    auto& killZone = zone.AddComponent<BallKillZone>();
    killZone.ballDeathEffect =
        &AddBurstEffect(content, "Ball Death Effect", {14, 1.0f, 3.0f, 0.1f, 0.5f, Color(1.0f, 0.6f, 0.3f, 1.0f)});
    killZone.lastBallDeathEffect = &AddBurstEffect(content, "Last Ball Death Effect",
                                                   {40, 1.5f, 5.0f, 0.14f, 0.9f, Color(1.0f, 0.25f, 0.25f, 1.0f)});
    killZone.ballLostSound = &AddSound(zone, content, sounds::kBallLost);
    killZone.lastBallLostSound = &AddSound(zone, content, sounds::kLastBallLost);
    return killZone;
}

std::vector<Ref<SideForce>> BuildSideForces(Scene& scene) {
    const float height = kSideZoneTop - kSideZoneBottom;
    const float centreY = (kSideZoneTop + kSideZoneBottom) * 0.5f;
    const struct {
        const char* name;
        float x;
        float force;
    } zones[] = {
        {"Left Side Force", playfield::kLeftX + kSideZoneWidth * 0.5f, kSideForce},
        {"Right Side Force", playfield::kRightX - kSideZoneWidth * 0.5f, -kSideForce},
    };
    std::vector<Ref<SideForce>> built;
    for (const auto& spec : zones) {
        GameObject& zone = scene.CreateObject(spec.name);
        // On the wall layer, so a phasing ball's wall collider is pushed as well.
        zone.layer = playfield_layers::kWall;
        zone.transform().SetPosition(Vector2(spec.x, centreY));
        auto& box = zone.AddComponent<BoxCollider2D>();
        box.SetSize(Vector2(kSideZoneWidth, height));
        box.SetTrigger(true);
        auto& push = zone.AddComponent<SideForce>();
        push.force = spec.force;
        built.emplace_back(&push);
    }
    return built;
}

void AddPuckShape(GameObject& holder, const PuckModeShape& mode) {
    Collider2D* collider = nullptr;
    switch (mode.shape) {
        case PuckShape::Arc: {
            // A gently domed top in facets: where the ball lands decides where it goes.
            const float w = mode.size.x * 0.5f;
            const float h = mode.size.y * 0.5f;
            auto& arc = holder.AddComponent<PolygonCollider2D>();
            arc.SetPoints({{-w, -h},
                           {w, -h},
                           {w, h * 0.15f},
                           {w * 0.6f, h * 0.75f},
                           {w * 0.2f, h},
                           {-w * 0.2f, h},
                           {-w * 0.6f, h * 0.75f},
                           {-w, h * 0.15f}});
            collider = &arc;
            break;
        }
        case PuckShape::Bar: {
            // Flat, but bevelled at the ends: a ball falling straight down can still be sent
            // sideways, which a perfectly flat bar (with no friction on the ball) never could.
            const float w = mode.size.x * 0.5f;
            const float h = mode.size.y * 0.5f;
            auto& bar = holder.AddComponent<PolygonCollider2D>();
            bar.SetPoints({{-w, -h}, {w, -h}, {w, h * 0.3f}, {w - kBarBevel, h}, {-w + kBarBevel, h}, {-w, h * 0.3f}});
            collider = &bar;
            break;
        }
        case PuckShape::Circle: {
            auto& circle = holder.AddComponent<CircleCollider2D>();
            circle.SetRadius(mode.size.x * 0.5f);
            collider = &circle;
            break;
        }
    }
    collider->SetMaterial(kPuckMaterial);
}

const Template& AddCloneTemplate(SceneContent& content, int index) {
    const std::string spriteName = sprites::PuckClone(index);
    return content.AddTemplate("Puck Clone " + std::to_string(index), [&content, spriteName](GameObject& root) {
        auto& renderer = root.AddComponent<SpriteRenderer>();
        renderer.sprite = content.assets.sprite(spriteName);
        renderer.color = Color::White().WithAlpha(kCloneAlpha);
        renderer.sortingOrder = kPuckOrder - 1;
        auto& fade = root.AddComponent<Animator>();
        auto clip = Clip(states::kCloneFade, kCloneLifetime, false);
        Track(*clip, "", AnimationTrack::Property::ColorA, {{0.0f, kCloneAlpha}, {kCloneLifetime, 0.0f}});
        fade.AddState(std::move(clip));
        fade.Play(states::kCloneFade);
        root.AddComponent<FX>().lifetime = kCloneLifetime;
    });
}

struct PuckParts {
    Puck* puck;
    PuckDragInput* input;
};

PuckParts BuildPuck(Scene& scene, SceneContent& content) {
    GameObject& root = scene.CreateObject("Puck");
    root.transform().SetPosition(PuckDragInput::kHome);

    // Still until a finger moves it; gravity never does.
    auto& body = root.AddComponent<Rigidbody2D>();
    body.SetKinematic(true);
    body.SetGravityScale(0.0f);
    body.SetMass(kPuckMass);
    body.SetFreezeRotation(true);
    // A hard swipe moves it further in one step than a ball is wide: it must still meet the ball.
    body.SetBullet(true);

    // ---- what shows: the mode sprite, and the gun sight on it ----
    GameObject& graphics = scene.CreateObject("Graphics", &root.transform());
    auto& modeSprite = graphics.AddComponent<SpriteRenderer>();
    modeSprite.sortingOrder = kPuckOrder;
    GameObject& sight = scene.CreateObject("Gun Point", &graphics.transform());
    sight.transform().SetLocalPosition(Vector2(0.0f, 0.2f));
    auto& sightSprite = sight.AddComponent<SpriteRenderer>();
    sightSprite.sprite = content.assets.sprite(sprites::kPuckGun);
    sightSprite.sortingOrder = kPuckOrder + 1;
    sightSprite.SetEnabled(false);

    GameObject& muzzle = scene.CreateObject("Gun Fire Point", &root.transform());
    muzzle.transform().SetLocalPosition(Vector2(0.0f, 0.45f));
    GameObject& cloneSpawnpoint = scene.CreateObject("Clone Spawnpoint", &root.transform());

    // ---- one collider object per mode; only mode 0 is live at load ----
    std::vector<PuckMode> modes;
    for (size_t i = 0; i < std::size(kPuckModes); ++i) {
        const PuckModeShape& shape = kPuckModes[i];
        GameObject& holder = scene.CreateObject(std::string(shape.name) + " Collider", &root.transform());
        holder.SetTag(tags::kPuck);
        holder.layer = playfield_layers::kPuck;
        AddPuckShape(holder, shape);
        holder.SetActive(i == 0);
        modes.push_back(PuckMode{&holder, &AddCloneTemplate(content, static_cast<int>(i)),
                                 content.assets.sprite(sprites::Puck(static_cast<int>(i)))});
    }
    modeSprite.sprite = modes.front().sprite;

    auto& fireSound = AddSound(root, content, sounds::kGunFire);

    auto& puck = root.AddComponent<Puck>();
    puck.rb = &body;
    puck.puckModes = modes;
    puck.puckModeSprite = &modeSprite;
    puck.cloneEffect = modes.front().cloneEffect;
    puck.cloneSpawnpointTransform = &cloneSpawnpoint;
    puck.puckDestroyEffect = &AddBurstEffect(
        content, "Puck Destroy Effect", {60, 1.5f, 6.0f, 0.16f, 1.0f, Color(1.0f, 0.35f, 0.2f, 1.0f), nullptr, 0.3f},
        sounds::kPuckDestroy);
    puck.puckRespawnEffect = &AddBurstEffect(
        content, "Puck Respawn Effect", {30, 0.5f, 2.0f, 0.12f, 0.6f, Color(0.5f, 0.9f, 1.0f, 1.0f), nullptr, 0.5f},
        sounds::kPuckRespawn);
    puck.puckGraphics = {&graphics};

    auto& input = root.AddComponent<PuckDragInput>();
    input.rb = &body;
    input.moveSpeed = kPuckMoveSpeed;
    input.maxYHeight = playfield::kPuckMaxY;
    input.minYHeight = playfield::kPuckMinY;
    input.gunPointSprite = &sightSprite;
    input.gunFirePoint = &muzzle;
    input.gunPowerupTime = kGunPowerupTime;
    input.bullet = content.FindTemplate(prefabs::kPlayerBullet);
    input.bulletFireEffect =
        &AddBurstEffect(content, "Bullet Fire Effect", {6, 0.5f, 1.5f, 0.08f, 0.2f, Color(1.0f, 0.95f, 0.6f, 1.0f)});
    input.fireSound = &fireSound;

    auto& stick = root.AddComponent<PuckStickInput>();
    stick.puckInput = &input;
    stick.bindings.left = {Key::Left, Key::A};
    stick.bindings.right = {Key::Right, Key::D};
    stick.bindings.up = {Key::Up, Key::W};
    stick.bindings.down = {Key::Down, Key::S};
    stick.moveSpeed = kPuckStickSpeed;
    // Where the paddle stays clear of the walls rather than leaning on them.
    const float halfPaddle = kPuckModes[0].size.x * 0.5f + kPuckStickWallGap;
    stick.areaMin = Vector2(playfield::kLeftX + halfPaddle, playfield::kPuckMinY);
    stick.areaMax = Vector2(playfield::kRightX - halfPaddle, playfield::kPuckMaxY);
    return {&puck, &input};
}

HealthDisplay& BuildHealthDisplay(Scene& scene, SceneContent& content) {
    GameObject& root = scene.CreateObject("Health Display");
    root.transform().SetPosition(Vector2(0.0f, kHealthRowY));
    auto& display = root.AddComponent<HealthDisplay>();
    for (int i = 0; i < kHealthNodeCount; ++i) {
        const float x = (static_cast<float>(i) - (kHealthNodeCount - 1) * 0.5f) * kHealthNodeSpacing;
        GameObject& node = scene.CreateObject("Health Node " + std::to_string(i), &root.transform());
        node.transform().SetLocalPosition(Vector2(x, 0.0f));
        AddFittedSprite(node, content, "Sprite", sprites::kHealthNode, Vector2(kHealthNodeSize, kHealthNodeSize),
                        kHealthOrder);
        // Nodes show up as the game fills them.
        node.SetActive(false);
        display.healthNodes.emplace_back(&node);
    }
    display.newHealthNodeEffect = &AddBurstEffect(content, "New Health Node Effect",
                                                  {12, 0.5f, 1.5f, 0.08f, 0.4f, Color(0.4f, 1.0f, 0.5f, 1.0f)});
    display.breakHealthNodeEffect =
        &AddBurstEffect(content, "Break Health Node Effect",
                        {16, 1.0f, 2.5f, 0.09f, 0.5f, Color(1.0f, 0.3f, 0.35f, 1.0f)}, sounds::kHealthBreak);
    return display;
}

// A phasing ball's wall collider meets the walls (and what lives on their layer) and nothing
// else, so it keeps the ball in the field without stopping it at blocks or the puck.
void SetWallColliderLayers(Physics2D& physics) {
    for (int layer = 0; layer < 32; ++layer)
        physics.IgnoreLayerCollision(ball_layers::kBallWall, layer, layer != playfield_layers::kWall);
}

}  // namespace

PlayfieldObjects BuildPlayfield(SceneContent& content) {
    Scene& scene = content.engine.scene();
    PlayfieldObjects built;

    SetWallColliderLayers(content.engine.physics());
    AddLauncherLooks(content.assets);
    BuildWalls(scene, content);
    built.barrier = &BuildBarrier(scene, content);

    const Template& fireEffect =
        AddBurstEffect(content, "Launcher Fire Effect", {10, 1.0f, 3.0f, 0.09f, 0.35f, Color(1.0f, 1.0f, 0.8f, 1.0f)},
                       sounds::kLaunch);
    for (const LauncherSpot& spot : kLaunchers)
        built.ballLaunchers.emplace_back(&BuildLauncher(scene, content, spot, &fireEffect));

    built.killZone = &BuildKillZone(scene, content);
    built.sideForces = BuildSideForces(scene);

    const PuckParts puck = BuildPuck(scene, content);
    built.puck = puck.puck;
    built.puckDragInput = puck.input;

    built.healthDisplay = &BuildHealthDisplay(scene, content);
    return built;
}

}  // namespace game
