/*
 * Registers the templates for pickups, boulders, cuboids, explosions, bullets, the phase-end
 * object and the spawn checker, and sets which physics layers the moving ones meet.
 * BuildHazardTemplates calls one builder per kind; a builder first registers the effects its
 * object needs, then the object's own template, whose callback refers back to those effects. The
 * returned struct holds plain pointers into the content, so the content has to outlive it and keep
 * its templates at fixed addresses. SetHazardLayers works apart from the templates, on the layer
 * numbers their callbacks assign.
 */
#include "game/scene/HazardContent.h"

#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "game/Names.h"
#include "game/audio_fx/FX.h"
#include "game/balls/PhaseEndBuster.h"
#include "game/blocks/Block.h"
#include "game/blocks/Boulder.h"
#include "game/blocks/Cuboid.h"
#include "game/blocks/Explosion.h"
#include "game/blocks/Powerup.h"
#include "game/blocks/SpawnCheck.h"
#include "game/puck/PlayerBullet.h"
#include "game/scene/AssetNames.h"
#include "game/scene/BallContent.h"
#include "game/scene/BlockContent.h"
#include "game/scene/EffectParts.h"
#include "game/scene/PlayfieldContent.h"
#include "game/scene/SceneContent.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"

namespace game {

using namespace engine;

namespace {

// ---- sort orders ----
constexpr int kBulletOrder = 7;
constexpr int kPickupOrder = 8;
constexpr int kBoulderOrder = 9;
// Every burst built below uses this order, so effects sort after bullets (7), pickups (8) and
// boulders (9).
constexpr int kEffectOrder = 15;

// A sound on its own object that removes itself once played: the pickup's sound outlives it.
const Template& AddSoundObject(SceneContent& content, std::string name, const std::string& clip) {
    return content.AddTemplate(std::move(name), [&content, clip](GameObject& root) {
        AudioSource& source = AddSound(root, content, clip, true);
        auto& fx = root.AddComponent<FX>();
        // The object outlasts its clip by a tenth of a second, so a 0.4 s clip gives 0.5 s and the
        // end isn't cut off. Without a clip there is no length to read, and one second still gets
        // the object removed.
        fx.lifetime = source.clip ? source.clip->length + 0.1f : 1.0f;
    });
}

// Shared by pickups, boulders and cuboids, which all get a mass of 1. Rotation is left free here;
// a caller that wants its object upright freezes it on the returned body.
Rigidbody2D& AddFallingBody(GameObject& root, float gravity, float drag) {
    auto& body = root.AddComponent<Rigidbody2D>();
    body.SetGravityScale(gravity);
    body.SetDrag(drag);
    body.SetMass(1.0f);
    return body;
}

// ---------------------------------------------------------------------------------------------
// Pickups

struct PickupRecipe {
    // Template name, and the stem of its helpers' names: " Effect" and " Sound" are added to it.
    const char* name;
    const char* kind;  // names the sprite "pickup/<kind>" and the sound "sfx/pickup/<kind>"
    Color glow;        // the colour of its pickup burst
    // Pointer to the Powerup switch this kind turns on, so one builder can serve every kind
    // without a branch for each.
    bool Powerup::*flag;
};

// Registers three templates for each recipe: the burst, the sound object and the pickup itself.
// The sound has its own object because the burst is added without one.
const Template& AddPickup(SceneContent& content, const PickupDef& def, const PickupRecipe& recipe) {
    const std::string kind = recipe.kind;
    const Template& effect =
        AddBurstEffect(content, std::string(recipe.name) + " Effect",
                       {24, 1.0f, 3.5f, 0.12f, 0.5f, recipe.glow, sprites::kFxHit, 0.0f, kEffectOrder});
    const Template& sound = AddSoundObject(content, std::string(recipe.name) + " Sound", "sfx/pickup/" + kind);
    const std::string spriteName = "pickup/" + kind;
    // The recipe and definition are copied because the recipes are locals or temporaries of
    // BuildHazardTemplates, gone by the time a pickup is spawned. The effect and sound are
    // captured by reference, since the content owns them.
    return content.AddTemplate(recipe.name, [&content, def, recipe, spriteName, &effect, &sound](GameObject& root) {
        root.SetTag(tags::kPowerup);
        root.layer = hazard_layers::kPickup;
        Rigidbody2D& body = AddFallingBody(root, def.gravityScale, def.drag);
        body.SetFreezeRotation(true);
        auto& circle = root.AddComponent<CircleCollider2D>();
        // The collider radius and the drawn size are separate settings; changing one leaves the
        // other as it was.
        circle.SetRadius(def.radius);
        circle.SetMaterial(def.material);
        AddFittedSprite(root, content, "Sprite", spriteName.c_str(), Vector2(def.lookSize, def.lookSize), kPickupOrder);

        auto& pickup = root.AddComponent<Powerup>();
        // Sets the one flag the recipe names: the "split" recipe points at multiply, so this line
        // does the work of pickup.multiply = true.
        pickup.*(recipe.flag) = true;
        pickup.pickupEffect = &effect;
        pickup.pickupSound = &sound;
        pickup.rb = &body;
    });
}

// ---------------------------------------------------------------------------------------------
// Boulders, cuboids, explosions, bullets, busters

const Template& AddBoulder(SceneContent& content, const BoulderDef& def) {
    // Breaking is the heavy effect, with 30 particles, a sound and a camera shake. Its 0.7 s
    // lifetime gives particles that live 0.56 s.
    const Template& breakEffect = AddBurstEffect(
        content, "Boulder Break Effect",
        {30, 1.5f, 4.5f, 0.14f, 0.7f, Color(0.75f, 0.6f, 0.5f, 1.0f), sprites::kFxBreak, 0.0f, kEffectOrder},
        sounds::kBlockBreak, true);
    // A hit gets a small burst with no sound and no shake, as the last two arguments keep their
    // defaults.
    const Template& hitEffect = AddBurstEffect(
        content, "Boulder Hit Effect",
        {6, 0.5f, 2.0f, 0.08f, 0.25f, Color(0.9f, 0.8f, 0.7f, 1.0f), sprites::kFxHit, 0.0f, kEffectOrder});
    return content.AddTemplate(prefabs::kBoulder, [&content, def, &breakEffect, &hitEffect](GameObject& root) {
        root.SetTag(tags::kBoulder);
        root.layer = hazard_layers::kBoulder;
        Rigidbody2D& body = AddFallingBody(root, def.gravityScale, def.drag);
        // A boulder's rotation isn't frozen as a pickup's is, so angular drag is what slows its
        // spin.
        body.SetAngularDrag(def.angularDrag);
        auto& circle = root.AddComponent<CircleCollider2D>();
        circle.SetRadius(def.radius);
        circle.SetMaterial(def.material);
        AddFittedSprite(root, content, "Sprite", sprites::kBoulder, Vector2(def.lookSize, def.lookSize), kBoulderOrder);

        auto& boulder = root.AddComponent<Boulder>();
        boulder.rb = &body;
        boulder.rotationSpeed = def.rotationSpeed;
        boulder.breakEffect = &breakEffect;
        boulder.hitEffect = &hitEffect;
    });
}

const Template& AddCuboid(SceneContent& content, const CuboidDef& def) {
    const Template& effect = AddBurstEffect(
        content, "Cuboid Pickup Effect",
        {16, 1.0f, 3.0f, 0.1f, 0.45f, Color(1.0f, 0.85f, 0.3f, 1.0f), sprites::kFxHit, 0.0f, kEffectOrder},
        sounds::kCuboid);
    return content.AddTemplate(prefabs::kCuboid, [&content, def, &effect](GameObject& root) {
        root.SetTag(tags::kCuboid);
        root.layer = hazard_layers::kPickup;
        // No drag here, unlike pickups and boulders; the speed limit is handed to the Cuboid as
        // maxVelocity below.
        Rigidbody2D& body = AddFallingBody(root, def.gravityScale, 0.0f);
        auto& box = root.AddComponent<BoxCollider2D>();
        box.SetSize(Vector2(def.size, def.size));
        box.SetMaterial(def.material);
        AddFittedSprite(root, content, "Sprite", sprites::kCuboid, Vector2(def.lookSize, def.lookSize), kPickupOrder);

        auto& cuboid = root.AddComponent<Cuboid>();
        cuboid.pickupEffect = &effect;
        cuboid.rb = &body;
        cuboid.maxVelocity = def.maxVelocity;
    });
}

const Template& AddExplosion(SceneContent& content, const ExplosionDef& def) {
    return content.AddTemplate(prefabs::kExplosion, [&content, def](GameObject& root) {
        // The blast radius also scales the visuals: with a radius of 1, the flash particles start
        // at size 1.6 and the sparks start within 0.3 of the centre.
        root.AddComponent<Explosion>().radius = def.radius;
        // The flash fills the blast circle; the sparks fly past it.
        AddBurstParticles(root, content,
                          {10, 0.2f, 1.0f, def.radius * 1.6f, 0.35f, Color(1.0f, 0.6f, 0.25f, 0.9f),
                           sprites::kFxExplosion, 0.0f, kEffectOrder},
                          true);
        // The sparks need a second particle system with its own settings, so they get a child
        // object and the root keeps the flash.
        GameObject& sparks = root.scene().CreateObject("Sparks", &root.transform());
        AddBurstParticles(sparks, content,
                          {36, 2.0f, 6.0f, 0.1f, 0.6f, Color(1.0f, 0.85f, 0.4f, 1.0f), sprites::kFxHit,
                           def.radius * 0.3f, kEffectOrder},
                          true);
        AddSound(root, content, sounds::kExplosion, true);
        // The behaviour acts once and leaves its object: the effect's clean-up removes it.
        auto& fx = root.AddComponent<FX>();
        // The burst lifetimes above only set how long particles live: 0.28 s for the flash and
        // 0.48 s for the sparks. This value alone times the clean-up, so it should cover the
        // sparks and the sound, which plays from the root.
        fx.lifetime = def.lifetime;
        fx.cameraShake = true;
    });
}

const Template& AddBullet(SceneContent& content, const BulletDef& def) {
    const Template& hitEffect = AddBurstEffect(
        content, "Bullet Hit Effect",
        {8, 1.0f, 2.5f, 0.07f, 0.25f, Color(1.0f, 0.95f, 0.6f, 1.0f), sprites::kFxHit, 0.0f, kEffectOrder});
    // A shield hit differs from a plain one in look and in having a sound; the plain hit above is
    // silent.
    const Template& shieldHitEffect = AddBurstEffect(
        content, "Bullet Shield Hit Effect",
        {10, 1.0f, 2.5f, 0.09f, 0.3f, Color(0.5f, 0.9f, 1.0f, 1.0f), sprites::kFxShield, 0.0f, kEffectOrder},
        sounds::kShieldHit);
    return content.AddTemplate(prefabs::kPlayerBullet, [&content, def, &hitEffect, &shieldHitEffect](GameObject& root) {
        root.layer = hazard_layers::kBullet;
        auto& body = root.AddComponent<Rigidbody2D>();
        // Without gravity a shot isn't pulled off its line, and the frozen rotation below keeps
        // the box aligned when it touches something.
        body.SetGravityScale(0.0f);
        body.SetMass(def.mass);
        body.SetFreezeRotation(true);
        auto& box = root.AddComponent<BoxCollider2D>();
        box.SetSize(def.size);
        AddFittedSprite(root, content, "Sprite", sprites::kBullet, def.size, kBulletOrder);

        auto& bullet = root.AddComponent<PlayerBullet>();
        bullet.rb = &body;
        bullet.hitEffect = &hitEffect;
        bullet.shieldHitEffect = &shieldHitEffect;
        bullet.speed = def.speed;
    });
}

const Template& AddPhaseEndBuster(SceneContent& content, const PhaseEndBusterDef& def, float ballRadius) {
    // Worked out once, at registration: a ball radius of 0.2 with a margin of 0.05 gives 0.25. A
    // later change to the ball's size doesn't reach this template.
    const float radius = ballRadius + def.margin;
    const float mass = def.mass;
    // Captures just two numbers and adds no sprite, so this object needs nothing from the content
    // when it is built and draws nothing itself.
    return content.AddTemplate(prefabs::kPhaseEndBuster, [radius, mass](GameObject& root) {
        root.layer = hazard_layers::kBuster;
        // A body of its own, so it meets the blocks' static colliders; nothing pulls it.
        auto& body = root.AddComponent<Rigidbody2D>();
        body.SetGravityScale(0.0f);
        body.SetMass(mass);
        body.SetFreezeRotation(true);
        root.AddComponent<CircleCollider2D>().SetRadius(radius);
        root.AddComponent<PhaseEndBuster>();
    });
}

// The object carries the SpawnCheck behaviour alone, with no body, collider or layer set here.
const Template& AddSpawnChecker(SceneContent& content) {
    return content.AddTemplate(prefabs::kSpawnChecker, [](GameObject& root) { root.AddComponent<SpawnCheck>(); });
}

}  // namespace

// ---------------------------------------------------------------------------------------------

HazardTemplates BuildHazardTemplates(SceneContent& content, float ballRadius, const HazardDef& def) {
    HazardTemplates built;
    const PickupRecipe pickups[] = {
        {prefabs::kSplitPowerup, "split", Color(0.4f, 1.0f, 0.5f, 1.0f), &Powerup::multiply},
        {prefabs::kPuckPowerup, "shift", Color(1.0f, 0.4f, 1.0f, 1.0f), &Powerup::puckShift},
        {prefabs::kPhasePowerup, "phase", Color(0.6f, 0.5f, 1.0f, 1.0f), &Powerup::phase},
        {prefabs::kSlowMotionPowerup, "slowmo", Color(0.4f, 0.8f, 1.0f, 1.0f), &Powerup::slowmotion},
        {prefabs::kGunPowerup, "gun", Color(1.0f, 0.9f, 0.4f, 1.0f), &Powerup::gunPowerup},
    };
    // The list keeps the order of the array above, so moving a row changes the index of its
    // powerup.
    for (const PickupRecipe& recipe : pickups) built.powerups.push_back(&AddPickup(content, def.pickup, recipe));
    // Built like the other pickups but stored apart, so code that draws from the powerups list
    // won't pick it.
    built.healthDrop = &AddPickup(
        content, def.pickup, {prefabs::kHealthPowerup, "health", Color(1.0f, 0.35f, 0.4f, 1.0f), &Powerup::healthDrop});
    built.boulder = &AddBoulder(content, def.boulder);
    built.cuboid = &AddCuboid(content, def.cuboid);
    built.explosion = &AddExplosion(content, def.explosion);
    built.bullet = &AddBullet(content, def.bullet);
    // The only template here that depends on the ball's size.
    built.phaseEndBuster = &AddPhaseEndBuster(content, def.phaseEndBuster, ballRadius);
    built.spawnChecker = &AddSpawnChecker(content);
    return built;
}

// Every part of the scene keeps its own layer; a shared number would merge their rules.
constexpr bool LayersDistinct() {
    // A new layer has to be added to this list by hand, or the check below won't cover it.
    const int layers[] = {ball_layers::kBall,      ball_layers::kBallWall,  block_layers::kBlock,
                          playfield_layers::kWall, playfield_layers::kPuck, hazard_layers::kPickup,
                          hazard_layers::kBoulder, hazard_layers::kBullet,  hazard_layers::kBuster};
    for (size_t i = 0; i < std::size(layers); ++i) {
        // Layer 0 is the default layer, which the kill zone uses, and 31 is the last of the 32
        // layers that SetHazardLayers walks through. A number outside 1 to 31 fails the assertion
        // just as a duplicate does.
        if (layers[i] <= 0 || layers[i] > 31) return false;
        // Starting at i + 1 compares each pair once and never a layer with itself: 36 pairs for
        // the nine layers.
        for (size_t j = i + 1; j < std::size(layers); ++j)
            if (layers[i] == layers[j]) return false;
    }
    return true;
}
static_assert(LayersDistinct(), "two parts of the scene share a physics layer");

// Pairs in which neither layer is a pickup, bullet, buster or boulder are left as they were set
// elsewhere.
void SetHazardLayers(Physics2D& physics) {
    using namespace hazard_layers;
    // Sets the given layer against all 32 layers, so anything not listed is ignored, the layer
    // itself included, and earlier settings for those pairs are replaced. For kBuster only block
    // layer 10 stays met and the other 31 are ignored.
    const auto meetOnly = [&physics](int layer, std::initializer_list<int> meets) {
        for (int other = 0; other < 32; ++other) {
            bool met = false;
            for (int m : meets) met = met || m == other;
            // The last argument means "ignore", the opposite of met, hence the negation.
            physics.IgnoreLayerCollision(layer, other, !met);
        }
    };
    // Pickups: the puck, the kill zone (default layer) and the walls; they fall through blocks,
    // balls and one another.
    meetOnly(kPickup, {0, playfield_layers::kPuck, playfield_layers::kWall});
    // Shots: what they may hit, and the walls and barrier that end a shot that missed.
    meetOnly(kBullet, {block_layers::kBlock, kBoulder, playfield_layers::kWall});
    // The phase-end object touches blocks and nothing else.
    meetOnly(kBuster, {block_layers::kBlock});
    // Boulders meet every solid thing but the above that ignore them already.
    physics.IgnoreLayerCollision(kBoulder, ball_layers::kBallWall, true);
}

}  // namespace game
