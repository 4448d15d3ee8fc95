/*
 * Registers the ball as a template whose builder assembles one complete ball per run, and collects
 * the shop looks into parallel lists. BuildBallTemplate creates the hit effects first, because the
 * builder captures their addresses, and then hands the builder to the content. The builder makes
 * the body, sprite, trails, colliders, glows and split points, and last fills a Ball component
 * with pointers to these parts. A shared pointer cell, filled once the template is registered,
 * lets a ball refer back to the template it came from.
 */
#include "game/scene/BallContent.h"

#include <memory>
#include <string>

#include "game/Names.h"
#include "game/audio_fx/FX.h"
#include "game/balls/Ball.h"
#include "game/scene/AssetNames.h"
#include "game/scene/EffectParts.h"
#include "game/scene/SceneContent.h"
#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsMaterial2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace game {

using namespace engine;

namespace {

// Emits at a steady rate instead of in bursts, and stays dark until something plays it, since
// playOnAwake is off. At a rate of 40 and a lifetime of 0.35 seconds, about 14 particles are alive
// at once. They are sized from the ball, 0.18 for a radius of 0.15, and fade to full transparency
// instead of vanishing abruptly.
ParticleSystem& AddLoopingGlow(GameObject& parent, std::string name, Color color, float rate, float ballRadius) {
    GameObject& holder = parent.scene().CreateObject(std::move(name), &parent.transform());
    auto& particles = holder.AddComponent<ParticleSystem>();
    particles.playOnAwake = false;
    particles.looping = true;
    particles.duration = 0.0f;
    particles.burstCount = 0;
    particles.rateOverTime = rate;
    particles.startLifetime = 0.35f;
    particles.startSpeedMin = 0.1f;
    particles.startSpeedMax = 0.6f;
    particles.startSize = ballRadius * 1.2f;
    particles.startColor = color.WithAlpha(0.8f);
    particles.endColor = color.WithAlpha(0.0f);
    // Draws above both trails (7 and 8) and below the ball itself (10).
    particles.sortingOrder = 9;
    return particles;
}

// The ball's three colliders share one radius and one surface and differ only in the two flags, so
// switching between them never changes the ball's size or bounce.
CircleCollider2D& AddCircle(GameObject& holder, const BallDef& def, bool trigger, bool enabled) {
    auto& collider = holder.AddComponent<CircleCollider2D>();
    collider.SetRadius(def.radius);
    collider.SetMaterial(def.material);
    collider.SetTrigger(trigger);
    collider.SetEnabled(enabled);
    return collider;
}

}  // namespace

const Template& BuildBallTemplate(SceneContent& content, const BallDef& def) {
    // Balls pass through one another. Splits multiply them up to hundreds, and a crowd that had
    // to keep apart would cost the physics more with every ball (and jam once they outnumber
    // the room); apart from each other, balls still meet everything else in the field.
    content.engine.physics().IgnoreLayerCollision(ball_layers::kBall, ball_layers::kBall);

    // ---- effects the ball leaves behind ----
    const Template& defaultHit =
        AddBurstEffect(content, "Ball Hit Effect", {6, 0.8f, 2.0f, 0.07f, 0.25f, Color::White(), sprites::kFxHit});
    // This burst is given a sound of its own; the plain hit and the boost hits are made without
    // one.
    const Template& shieldHit = AddBurstEffect(
        content, "Shield Hit Effect", {10, 1.0f, 2.5f, 0.08f, 0.3f, Color(0.55f, 0.8f, 1.0f, 1.0f), sprites::kFxShield},
        sounds::kShieldHit);
    // Entry k belongs to boost step k. The builder indexes this list by step later, so it must
    // stay as long as def.boostSteps and in the same order.
    std::vector<const Template*> boostHits;
    for (size_t k = 0; k < def.boostSteps.size(); ++k) {
        // The look scales with the step's index: the first step throws 8 sparks of size 0.08 at up
        // to 2.5, the fifth 24 sparks of size 0.12 at up to 6.5.
        const BoostStepDef& step = def.boostSteps[k];
        // Harder boosts leave bigger sparks.
        const BurstDef look{.count = 8 + 4 * static_cast<int>(k),
                            .speedMin = 1.0f,
                            .speedMax = 2.5f + static_cast<float>(k),
                            .size = 0.08f + 0.01f * static_cast<float>(k),
                            .lifetime = 0.3f,
                            .color = step.color,
                            .sprite = sprites::kFxHit};
        boostHits.push_back(&AddBurstEffect(content, "Boost Hit Effect " + std::to_string(k + 1), look));
    }

    // The ball makes more of itself when split, so it needs its own address.
    auto self = std::make_shared<const Template*>(nullptr);

    // The builder captures pointers because capturing these references by value would copy the
    // Template objects themselves. The content must therefore keep its templates at fixed
    // addresses.
    const Template* defaultHitEffect = &defaultHit;
    const Template* shieldHitEffect = &shieldHit;
    // The builder can run long after this function has returned, so it owns copies of def, the
    // effect pointers and the self cell; def may even be a temporary made from the default
    // argument. Only content is held by reference and must outlive the template.
    const Template& ball = content.AddTemplate(
        prefabs::kBall, [&content, def, self, defaultHitEffect, shieldHitEffect, boostHits](GameObject& root) {
            Scene& scene = root.scene();
            root.SetTag(tags::kBall);
            root.layer = ball_layers::kBall;

            // ---- body and looks on the root ----
            auto& body = root.AddComponent<Rigidbody2D>();
            body.SetMass(def.mass);
            body.SetGravityScale(def.gravityScale);
            body.SetDrag(def.drag);
            body.SetAngularDrag(def.angularDrag);

            auto& sprite = root.AddComponent<SpriteRenderer>();
            sprite.sprite = content.assets.sprite(sprites::Ball(0));
            // Step 0 doubles as the resting look, so boostSteps must not be empty. The sprite and
            // the colour trail both start from this one value.
            const Color resting = def.boostSteps[0].color;
            sprite.color = resting;
            sprite.sortingOrder = 10;

            // One trail shows the boost colour, the other wears the chosen look.
            auto& colourTrail = root.AddComponent<TrailRenderer>();
            // As wide as the ball, 0.30 for a radius of 0.15, and narrowing to nothing at the
            // tail.
            colourTrail.startWidth = def.radius * 2.0f;
            colourTrail.endWidth = 0.0f;
            colourTrail.time = def.colourTrailTime;
            colourTrail.startColor = resting;
            colourTrail.endColor = resting.WithAlpha(0.0f);
            colourTrail.sortingOrder = 8;

            // Both trails are the same component type on the same object, so a lookup by type
            // could not tell them apart. The Ball component gets each by its own pointer: trail
            // for the colour, ballTrail for the look.
            auto& lookTrail = root.AddComponent<TrailRenderer>();
            lookTrail.startWidth = def.trailWidths[0];
            lookTrail.endWidth = 0.0f;
            lookTrail.time = def.lookTrailTime;
            lookTrail.material = content.assets.trailMaterial(sprites::Trail(0));
            lookTrail.sortingOrder = 7;

            AudioSource& puckHit = AddSound(root, content, sounds::kPuckHit);

            // ---- colliders: one child tagged "Ball" holds the solid and the phasing trigger ----
            GameObject& colliderObject = scene.CreateObject("Ball Collider", &root.transform());
            colliderObject.SetTag(tags::kBall);
            colliderObject.layer = ball_layers::kBall;
            // A fresh ball is solid: of its three colliders only this one starts enabled. The
            // trigger has the same shape but reports overlaps instead of blocking.
            CircleCollider2D& regular = AddCircle(colliderObject, def, false, true);
            CircleCollider2D& trigger = AddCircle(colliderObject, def, true, false);

            GameObject& wallObject = scene.CreateObject("Wall Collider", &root.transform());
            wallObject.SetTag(tags::kBallWallCollider);
            wallObject.layer = ball_layers::kBallWall;
            CircleCollider2D& wall = AddCircle(wallObject, def, false, false);

            // ---- effects that play on the ball ----
            ParticleSystem& phaseGlow =
                AddLoopingGlow(root, "Phase Effect", Color(0.7f, 0.45f, 1.0f, 1.0f), 40.0f, def.radius);

            GameObject& magnet = scene.CreateObject("End Game Magnet", &root.transform());
            auto& magnetSprite = magnet.AddComponent<SpriteRenderer>();
            magnetSprite.sprite = content.assets.sprite(sprites::kBallMagnet);
            // The highest order on the ball, so the magnet covers the sprite and the glows.
            magnetSprite.sortingOrder = 11;
            magnet.SetActive(false);

            // ---- split points, kept upright by their controller ----
            GameObject& splitController = scene.CreateObject("Split Direction Controller", &root.transform());
            std::vector<Ref<GameObject>> splitPoints;
            for (size_t i = 0; i < def.splitAngles.size(); ++i) {
                GameObject& point =
                    scene.CreateObject("Split Point " + std::to_string(i + 1), &splitController.transform());
                // Turns a straight-up offset by the split angle, so the point's own up direction
                // leads away from the ball's centre. With an offset of 0.35, angle 0 lands at (0,
                // 0.35), and the two 35 degree points land about 0.20 to either side and 0.29 up.
                const Rotation turn = Rotation::Euler(def.splitAngles[i]);
                point.transform().SetLocalRotation(turn);
                point.transform().SetLocalPosition(Vector3(turn.Rotate(Vector2(0.0f, def.splitOffset))));
                splitPoints.emplace_back(&point);
            }

            // ---- the behaviour ----
            auto& ballBehaviour = root.AddComponent<Ball>();
            ballBehaviour.rb = &body;
            ballBehaviour.ballSprite = &sprite;
            ballBehaviour.trail = &colourTrail;
            ballBehaviour.splitPoints = std::move(splitPoints);
            ballBehaviour.splitDirectionController = &splitController;
            // Reads the cell when the builder runs. It holds null until AddTemplate has returned,
            // so a ball built before then would have no template to split into.
            ballBehaviour.ballTemplate = *self;
            ballBehaviour.regularCollider = &regular;
            ballBehaviour.triggerCollider = &trigger;
            ballBehaviour.wallCollider = &wall;
            // Looked up by name on each run of the builder, unlike the hit effects, whose
            // addresses were captured up front.
            ballBehaviour.phaseEndBuster = content.FindTemplate(prefabs::kPhaseEndBuster);
            ballBehaviour.phaseEffect = &phaseGlow;
            ballBehaviour.ballTrail = &lookTrail;
            ballBehaviour.shieldHitEffect = shieldHitEffect;
            for (size_t k = 0; k < def.boostSteps.size(); ++k) {
                const BoostStepDef& step = def.boostSteps[k];
                // Every ball carries one glow child per boost step, all silent at first. The rate
                // climbs from 20 particles a second on the first step to 60 on the fifth.
                ParticleSystem& glow = AddLoopingGlow(root, "Boost Effect " + std::to_string(k + 1), step.color,
                                                      20.0f + 10.0f * static_cast<float>(k), def.radius);
                // BoostMode is filled by position, so this order has to follow its members.
                // Settings, sparks and glow must all come from the same k.
                ballBehaviour.boostModes.push_back(
                    BoostMode{step.damage, step.velocityMultiplier, step.boostTime, step.color, boostHits[k], &glow});
            }
            ballBehaviour.minXVelocity = def.minXVelocity;
            ballBehaviour.maxStraightTime = def.maxStraightTime;
            ballBehaviour.hitEffect = defaultHitEffect;
            ballBehaviour.endGameMagnetGraphic = &magnet;
            ballBehaviour.puckHitSound = &puckHit;
        });
    *self = &ball;
    return ball;
}

// Fills three lists of equal length that are read by the same ball index. A look with no drawing
// still yields an entry, because Assets hands out a placeholder, so the indices never shift.
BallLooks BuildBallLooks(SceneContent& content, const BallDef& def) {
    BallLooks looks;
    looks.sprites.reserve(kBallLookCount);
    looks.trailWidths.reserve(kBallLookCount);
    looks.trailMaterials.reserve(kBallLookCount);
    for (int i = 0; i < kBallLookCount; ++i) {
        looks.sprites.push_back(content.assets.sprite(sprites::Ball(i)));
        // The widths repeat every eight looks: look 9 takes entry 1, which is 0.26, and look 63
        // takes entry 7, which is 0.34.
        looks.trailWidths.push_back(def.trailWidths[static_cast<size_t>(i) % def.trailWidths.size()]);
        looks.trailMaterials.push_back(content.assets.trailMaterial(sprites::Trail(i)));
    }
    return looks;
}

}  // namespace game
