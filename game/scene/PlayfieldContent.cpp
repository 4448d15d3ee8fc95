/*
 * Assembles the playing field in the content's scene: side walls, barrier, launchers, kill zone,
 * side pushes, puck and health row. BuildPlayfield is the entry point; it runs the helpers above
 * it in turn and gathers the components they return into one PlayfieldObjects. A typical helper
 * creates a root object, hangs sprites, colliders and sounds on it, then fills in its component's
 * fields with the parts just made. The helpers meet through names and layers: a sprite name, an
 * animation path or a template name has to match on both sides. The ball template, the bullet
 * template and the player camera are looked up during the build, so they have to be in place
 * before it starts.
 */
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

// AddLauncherLooks registers the sprites under these two names and BuildLauncher asks for them by
// the same names, so both sides go through the constants.
constexpr const char* kLauncherBaseLook = "playfield/launcher_base";
constexpr const char* kLauncherBarrelLook = "playfield/launcher_barrel";

// ---- sort orders ----
constexpr int kWallOrder = 1;
// The barrel takes this order and the turret base the next one up, so the base covers the barrel's
// foot. The barrier's layers use kWallOrder up to kWallOrder + 3, that is 1 to 4, which stays
// below the launchers.
constexpr int kLauncherOrder = 6;
// The puck's clones sit one below this and the gun sight one above, so 11 to 13 belong to the
// puck.
constexpr int kPuckOrder = 12;
constexpr int kHealthOrder = 20;

// Returns a clip with no tracks yet. Callers add them with Track while they still hold the
// pointer, then move it into an Animator.
std::shared_ptr<AnimationClip> Clip(std::string name, float length, bool loop) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->length = length;
    clip->loop = loop;
    return clip;
}

// The path names the animated child relative to the object that carries the Animator, and an empty
// path means that object itself. Renaming a child sprite therefore means changing its tracks too.
void Track(AnimationClip& clip, std::string path, AnimationTrack::Property property, std::vector<Keyframe> keys) {
    clip.tracks.push_back(AnimationTrack{std::move(path), property, std::move(keys)});
}

// The launcher's looks, in the field's neon style: a round turret and its barrel.
void AddLauncherLooks(Assets& assets, const LauncherDef& launcher) {
    // Drawn on a 0.5 by 0.5 canvas centred on 0.25. The outer circle reaches 0.22 plus half the
    // 0.04 line, 0.24 in all, so the ring just fits inside the edge.
    auto base = std::make_shared<SpriteAsset>();
    base->name = kLauncherBaseLook;
    base->width = base->height = 0.5f;
    base->glow = 0.08f;
    base->draw = [](cairo_t* cr) {
        cairo_arc(cr, 0.25, 0.25, 0.22, 0.0, 2.0 * Mathf::PI);
        cairo_set_source_rgba(cr, 0.08, 0.1, 0.2, 1.0);
        // Preserving the path lets the stroke below outline the same circle. The stroke then
        // clears it, so the inner dot starts from an empty path.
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
    barrel->width = launcher.barrelWidth;
    barrel->height = launcher.barrelLength;
    barrel->glow = 0.06f;
    // The size is captured by value, so the drawing does not depend on the LauncherDef still being
    // alive when it runs.
    barrel->draw = [w = double{launcher.barrelWidth}, h = double{launcher.barrelLength}](cairo_t* cr) {
        const double r = 0.06;
        // Without a fresh sub-path the first arc would be joined by a line to any point left over
        // from before.
        cairo_new_sub_path(cr);
        // Four quarter arcs, starting at the top right in cairo's downward y. Cairo links each arc
        // to the previous one with a straight line, which draws the sides. Both dimensions need to
        // be at least 0.12, twice the radius, or the corners overlap.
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

void BuildWalls(Scene& scene, const SceneContent& content, const FieldDef& field) {
    // The colliders lie outside the field, with their inner faces exactly on leftX and rightX.
    // With leftX at -5 and a thickness of 1, the left wall is centred at -5.5 and covers -6 to -5.
    const float height = field.wallTop - field.wallBottom;
    const float centreY = (field.wallTop + field.wallBottom) * 0.5f;
    const struct {
        const char* name;
        float x;
    } walls[] = {
        {"Left Wall", field.leftX - field.wallThickness * 0.5f},
        {"Right Wall", field.rightX + field.wallThickness * 0.5f},
    };
    for (const auto& spec : walls) {
        GameObject& wall = scene.CreateObject(spec.name);
        wall.layer = playfield_layers::kWall;
        wall.transform().SetPosition(Vector2(spec.x, centreY));
        auto& box = wall.AddComponent<BoxCollider2D>();
        box.SetSize(Vector2(field.wallThickness, height));
        box.SetMaterial(field.material);
        // The look is a thin neon upright on the face the balls meet.
        const float inner = spec.x < 0.0f ? field.wallThickness * 0.5f : -field.wallThickness * 0.5f;
        // The look is a child of the wall, so its offset is relative to the collider's centre.
        // Half a thickness towards the middle puts it on the inner face, and -centreY cancels the
        // wall's own height so the sprite is centred on world y 0. The side is told from the sign
        // of x, so the field has to straddle x 0.
        AddFittedSprite(wall, content, "Wall Sprite", sprites::kWall,
                        Vector2(field.wallLookWidth, field.wallLookHeight), kWallOrder)
            .gameObject()
            .transform()
            .SetLocalPosition(Vector2(inner, -centreY));
    }
}

// Builds one collider with two independent animators: one on the root for the idle, weak and
// restore looks, one on a child for the break flash. The collider stays the same whatever the
// looks do here.
Barrier& BuildBarrier(Scene& scene, SceneContent& content, const FieldDef& field, const BarrierDef& def) {
    const float width = field.rightX - field.leftX;
    GameObject& root = scene.CreateObject("Barrier");
    root.layer = playfield_layers::kWall;
    // The object is placed by its centre, so def.y ends up as the underside of the collider, the
    // face the balls hit from below.
    root.transform().SetPosition(Vector2(0.0f, def.y + def.thickness * 0.5f));
    auto& box = root.AddComponent<BoxCollider2D>();
    // The extra wall thickness at each end carries the bar over the tops of both walls, so no gap
    // opens at the corners where they meet.
    box.SetSize(Vector2(width + 2.0f * field.wallThickness, def.thickness));
    box.SetMaterial(field.material);

    // The looks sit a little under the collider, so the whole bar shows below the screen's top
    // edge; a weak barrier also sheds a pulsing light down into the field.
    const Vector2 size{width, def.thickness};
    const Vector2 lookOffset{0.0f, -def.lookDrop};
    SpriteRenderer& whole = AddFittedSprite(root, content, "Sprite", sprites::kBarrierWhole, size, kWallOrder + 1);
    whole.gameObject().transform().SetLocalPosition(lookOffset);
    SpriteRenderer& weakGlow = AddFittedSprite(root, content, "Weak Glow", sprites::kBarrierWeak, size, kWallOrder + 2);
    weakGlow.gameObject().transform().SetLocalPosition(lookOffset);
    // Starts invisible, as in the idle clip; the weak clip brings it up.
    weakGlow.color = Color::White().WithAlpha(0.0f);
    SpriteRenderer& glowBand =
        AddFittedSprite(root, content, "Glow Band", sprites::kBarrierGlow, Vector2(width, def.glowHeight), kWallOrder);
    // Places the band's top edge against the lower edge of the shifted bar. With a drop of 0.1, a
    // thickness of 0.4 and a glow height of 2, the centre is at -1.3 and the top at -0.3, which is
    // also where the bar ends.
    glowBand.gameObject().transform().SetLocalPosition(
        Vector2(0.0f, -def.lookDrop - (def.thickness + def.glowHeight) * 0.5f));
    glowBand.color = Color::White().WithAlpha(0.0f);

    // The break flash: its own animator, so it plays while the barrier restores itself.
    GameObject& breakHolder = scene.CreateObject("Break Effect", &root.transform());
    // The holder carries the look offset, so the flash and the particles under it line up with the
    // visible bar and not with the collider.
    breakHolder.transform().SetLocalPosition(lookOffset);
    SpriteRenderer& flash =
        AddFittedSprite(breakHolder, content, "Flash", sprites::kBarrierBreaking, size, kWallOrder + 3);
    flash.color = Color::White().WithAlpha(0.0f);
    auto& breakAnimator = breakHolder.AddComponent<Animator>();
    {
        // Plays once, fading out while the flash stretches vertically. It ends at zero alpha, so
        // nothing remains on screen afterwards.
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
        // Each of the three clips on this animator sets all three alphas, even those it keeps
        // constant. A switch from one state to another then leaves no alpha behind from the
        // previous look.
        auto idle = Clip(states::kBarrierIdle, 0.1f, false);
        Track(*idle, "Sprite", AnimationTrack::Property::ColorA, {{0.0f, 1.0f}});
        Track(*idle, "Weak Glow", AnimationTrack::Property::ColorA, {{0.0f, 0.0f}});
        Track(*idle, "Glow Band", AnimationTrack::Property::ColorA, {{0.0f, 0.0f}});
        animator.AddState(std::move(idle));

        // The pulse peaks at 0.4 and its first and last keys are equal, so the loop repeats
        // without a jump.
        auto weak = Clip(states::kBarrierWeak, 0.8f, true);
        Track(*weak, "Sprite", AnimationTrack::Property::ColorA, {{0.0f, 0.5f}});
        Track(*weak, "Weak Glow", AnimationTrack::Property::ColorA, {{0.0f, 0.35f}, {0.4f, 1.0f}, {0.8f, 0.35f}});
        Track(*weak, "Glow Band", AnimationTrack::Property::ColorA, {{0.0f, 0.2f}, {0.4f, 0.9f}, {0.8f, 0.2f}});
        animator.AddState(std::move(weak));

        // Ends on the values idle holds, bar at 1 and both glows at 0, so going back to idle shows
        // no step.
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
    // Searched for once, here, so a camera added to the scene later would not be picked up.
    barrier.playerCamera = scene.FindObjectOfType<PlayerCamera>();
    barrier.barrierBreakSounds = {&AddSound(root, content, sounds::kBarrierBreak),
                                  &AddSound(root, content, sounds::kBarrierBreakLow)};
    return barrier;
}

// The root and its base stay still while the hinge child carries everything that turns. The
// launcher component gets both the hinge and the fire point, so aiming the first also moves and
// turns the second.
BallLauncher& BuildLauncher(Scene& scene, SceneContent& content, const LauncherDef& def, const Template* fireEffect) {
    GameObject& root = scene.CreateObject(def.name);
    root.transform().SetPosition(def.position);
    AddFittedSprite(root, content, "Base", kLauncherBaseLook, Vector2(def.baseSize, def.baseSize), kLauncherOrder + 1);

    // The fire point turns with the barrel: the ball leaves along its up direction.
    GameObject& hinge = scene.CreateObject("Barrel Hinge", &root.transform());
    // Raising the barrel by half its length puts its foot on the hinge, so it swings about its end
    // and not its middle. A barrel of length 0.8 is centred at 0.4 and spans 0 to 0.8, with the
    // fire point at 0.8.
    AddFittedSprite(hinge, content, "Barrel", kLauncherBarrelLook, Vector2(def.barrelWidth, def.barrelLength),
                    kLauncherOrder)
        .gameObject()
        .transform()
        .SetLocalPosition(Vector2(0.0f, def.barrelLength * 0.5f));
    GameObject& firePoint = scene.CreateObject("Fire Point", &hinge.transform());
    firePoint.transform().SetLocalPosition(Vector2(0.0f, def.barrelLength));

    auto& launcher = root.AddComponent<BallLauncher>();
    launcher.startingZRotation = def.startingZRotation;
    launcher.minRotation = def.minRotation;
    launcher.maxRotation = def.maxRotation;
    launcher.minFireForce = def.minFireForce;
    launcher.maxFireForce = def.maxFireForce;
    // The launchers share this one template; the pointer is stored, so the template has to outlive
    // them.
    launcher.fireEffect = fireEffect;
    launcher.barrelHinge = &hinge;
    launcher.firePoint = &firePoint;
    launcher.ball = content.FindTemplate(prefabs::kBall);
    return launcher;
}

BallKillZone& BuildKillZone(Scene& scene, SceneContent& content, const KillZoneDef& def) {
    GameObject& zone = scene.CreateObject("Ball Kill Zone");
    zone.transform().SetPosition(Vector2(0.0f, def.y));
    auto& box = zone.AddComponent<BoxCollider2D>();
    box.SetSize(def.size);
    // As a trigger it reports the balls that enter without stopping them.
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

// Sets up a trigger strip along the inside of each wall and returns the components in the order
// left, right. The strips have opposite signs of the same force, so changing def.force keeps the
// two sides symmetrical.
std::vector<Ref<SideForce>> BuildSideForces(Scene& scene, const FieldDef& field, const SideForceDef& def) {
    // The strips have their own vertical range, separate from the walls'. Across, they start at
    // the wall's inner face: with leftX at -5 and a width of 1, the left one is centred at -4.5
    // and covers -5 to -4.
    const float height = def.top - def.bottom;
    const float centreY = (def.top + def.bottom) * 0.5f;
    const struct {
        const char* name;
        float x;
        float force;
    } zones[] = {
        {"Left Side Force", field.leftX + def.width * 0.5f, def.force},
        {"Right Side Force", field.rightX - def.width * 0.5f, -def.force},
    };
    std::vector<Ref<SideForce>> built;
    for (const auto& spec : zones) {
        GameObject& zone = scene.CreateObject(spec.name);
        // On the wall layer, so a phasing ball's wall collider is pushed as well.
        zone.layer = playfield_layers::kWall;
        zone.transform().SetPosition(Vector2(spec.x, centreY));
        auto& box = zone.AddComponent<BoxCollider2D>();
        box.SetSize(Vector2(def.width, height));
        box.SetTrigger(true);
        auto& push = zone.AddComponent<SideForce>();
        push.force = spec.force;
        built.emplace_back(&push);
    }
    return built;
}

// Adds the collider for one mode to its holder, centred on the holder's origin.
void AddPuckShape(GameObject& holder, const PuckDef& puck, const PuckModeDef& mode) {
    // Each case has to set this, because the material is applied through it after the switch. A
    // new PuckShape needs its own case here.
    Collider2D* collider = nullptr;
    switch (mode.shape) {
        case PuckShape::Arc: {
            // A gently domed top in facets: where the ball lands decides where it goes.
            const float w = mode.size.x * 0.5f;
            const float h = mode.size.y * 0.5f;
            auto& arc = holder.AddComponent<PolygonCollider2D>();
            // Counter-clockwise from the bottom left, and convex. For a size of 2 by 0.4, the flat
            // top runs from -0.2 to 0.2 at height 0.2, drops to 0.15 at 0.6 from the centre and to
            // 0.03 at the ends.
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
            // The bevel cuts barBevel off each end of the top, so it has to stay below half the
            // width or the top corners would cross. For a size of 2 by 0.4 and a bevel of 0.15,
            // the flat part runs from -0.85 to 0.85 and the ends stand at 0.06.
            bar.SetPoints(
                {{-w, -h}, {w, -h}, {w, h * 0.3f}, {w - puck.barBevel, h}, {-w + puck.barBevel, h}, {-w, h * 0.3f}});
            collider = &bar;
            break;
        }
        case PuckShape::Circle: {
            auto& circle = holder.AddComponent<CircleCollider2D>();
            // For a circle size.x is the diameter; size.y is not used.
            circle.SetRadius(mode.size.x * 0.5f);
            collider = &circle;
            break;
        }
    }
    collider->SetMaterial(puck.material);
}

// Registers the fading afterimage of one puck mode; the index selects the sprite and makes the
// template name distinct.
const Template& AddCloneTemplate(SceneContent& content, const PuckDef& puck, int index) {
    const std::string spriteName = sprites::PuckClone(index);
    const float alpha = puck.cloneAlpha;
    const float lifetime = puck.cloneLifetime;
    // The builder keeps a reference to content, which has to be alive whenever it runs. The name,
    // alpha and lifetime are copies, so the PuckDef need not be.
    return content.AddTemplate(
        "Puck Clone " + std::to_string(index), [&content, spriteName, alpha, lifetime](GameObject& root) {
            auto& renderer = root.AddComponent<SpriteRenderer>();
            renderer.sprite = content.assets.sprite(spriteName);
            renderer.color = Color::White().WithAlpha(alpha);
            renderer.sortingOrder = kPuckOrder - 1;
            auto& fade = root.AddComponent<Animator>();
            auto clip = Clip(states::kCloneFade, lifetime, false);
            // The first key equals the colour's starting alpha, so the fade begins without a jump.
            // The empty path is there because the sprite sits on the root itself.
            Track(*clip, "", AnimationTrack::Property::ColorA, {{0.0f, alpha}, {lifetime, 0.0f}});
            fade.AddState(std::move(clip));
            fade.Play(states::kCloneFade);
            // The same lifetime as the fade clip, so the effect ends just as the clone becomes
            // fully transparent.
            root.AddComponent<FX>().lifetime = lifetime;
        });
}

// Plain pointers to two components on the same puck object; the struct owns neither.
struct PuckParts {
    Puck* puck;
    PuckDragInput* input;
};

// The root holds the body and the scripts, while the colliders live on child objects, one per
// mode. Changing mode can then be done by switching holders and the sprite, leaving the body in
// place. Needs at least one entry in def.modes.
PuckParts BuildPuck(Scene& scene, SceneContent& content, const FieldDef& field, const PuckDef& def) {
    GameObject& root = scene.CreateObject("Puck");
    root.transform().SetPosition(PuckDragInput::kHome);

    // Still until a finger moves it; gravity never does.
    auto& body = root.AddComponent<Rigidbody2D>();
    // A kinematic body is not pushed by collisions, so a ball's impact does not shift the puck.
    body.SetKinematic(true);
    body.SetGravityScale(0.0f);
    body.SetMass(def.mass);
    body.SetFreezeRotation(true);
    // A hard swipe moves it further in one step than a ball is wide: it must still meet the ball.
    body.SetBullet(true);

    // ---- what shows: the mode sprite, and the gun sight on it ----
    GameObject& graphics = scene.CreateObject("Graphics", &root.transform());
    auto& modeSprite = graphics.AddComponent<SpriteRenderer>();
    modeSprite.sortingOrder = kPuckOrder;
    GameObject& sight = scene.CreateObject("Gun Point", &graphics.transform());
    sight.transform().SetLocalPosition(Vector2(0.0f, def.gunSightHeight));
    auto& sightSprite = sight.AddComponent<SpriteRenderer>();
    sightSprite.sprite = content.assets.sprite(sprites::kPuckGun);
    sightSprite.sortingOrder = kPuckOrder + 1;
    // Hidden at the start; the drag input receives this renderer along with the gun's settings.
    sightSprite.SetEnabled(false);

    // The muzzle and the clone spawnpoint hang from the root and not from Graphics, so switching
    // Graphics off does not touch them.
    GameObject& muzzle = scene.CreateObject("Gun Fire Point", &root.transform());
    muzzle.transform().SetLocalPosition(Vector2(0.0f, def.gunMuzzleHeight));
    GameObject& cloneSpawnpoint = scene.CreateObject("Clone Spawnpoint", &root.transform());

    // ---- one collider object per mode; only mode 0 is live at load ----
    std::vector<PuckMode> modes;
    // The position in def.modes is the mode's number: the same index picks the collider holder,
    // the clone template and the sprite. Reordering the list therefore pairs the shapes with
    // different art.
    for (size_t i = 0; i < def.modes.size(); ++i) {
        const PuckModeDef& shape = def.modes[i];
        GameObject& holder = scene.CreateObject(std::string(shape.name) + " Collider", &root.transform());
        // Tag and layer go on the holder because that is the object that carries the collider; the
        // root has none.
        holder.SetTag(tags::kPuck);
        holder.layer = playfield_layers::kPuck;
        AddPuckShape(holder, def, shape);
        holder.SetActive(i == 0);
        modes.push_back(PuckMode{&holder, &AddCloneTemplate(content, def, static_cast<int>(i)),
                                 content.assets.sprite(sprites::Puck(static_cast<int>(i)))});
    }
    // Mode 0's sprite, matching the one holder left active above.
    modeSprite.sprite = modes.front().sprite;

    auto& fireSound = AddSound(root, content, sounds::kGunFire);

    auto& puck = root.AddComponent<Puck>();
    puck.rb = &body;
    // Copied, not moved, since the next lines still read the first mode from this list.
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
    // The puck and the drag input are given the same body, so both act on a single position.
    input.rb = &body;
    // The pursuit gain stays the input's own.
    input.maxYHeight = def.maxY;
    input.minYHeight = def.minY;
    input.gunPointSprite = &sightSprite;
    input.gunFirePoint = &muzzle;
    input.gunPowerupTime = def.gunPowerupTime;
    input.bullet = content.FindTemplate(prefabs::kPlayerBullet);
    input.bulletFireEffect =
        &AddBurstEffect(content, "Bullet Fire Effect", {6, 0.5f, 1.5f, 0.08f, 0.2f, Color(1.0f, 0.95f, 0.6f, 1.0f)});
    input.fireSound = &fireSound;

    auto& stick = root.AddComponent<PuckStickInput>();
    // The stick has no body of its own; it works through the drag input, which therefore has to be
    // created first.
    stick.puckInput = &input;
    stick.bindings.left = {Key::Left, Key::A};
    stick.bindings.right = {Key::Right, Key::D};
    stick.bindings.up = {Key::Up, Key::W};
    stick.bindings.down = {Key::Down, Key::S};
    stick.moveSpeed = def.stickSpeed;
    // Where the paddle stays clear of the walls rather than leaning on them.
    const float halfPaddle = def.modes[0].size.x * 0.5f + def.stickWallGap;
    // Limits for the puck's centre, using mode 0's width. With leftX at -5, a paddle 2 wide and a
    // gap of 0.1, the centre stops at -3.9, which leaves 0.1 between the paddle's end and the
    // wall.
    stick.areaMin = Vector2(field.leftX + halfPaddle, def.minY);
    stick.areaMax = Vector2(field.rightX - halfPaddle, def.maxY);
    return {&puck, &input};
}

// Creates the full row up front, so a change in health only needs nodes switched on or off.
HealthDisplay& BuildHealthDisplay(Scene& scene, SceneContent& content, const HealthRowDef& def) {
    // One node for every point of health the controller can hold.
    constexpr int kNodeCount = GameManager::kMaxHealth;
    GameObject& root = scene.CreateObject("Health Display");
    root.transform().SetPosition(Vector2(0.0f, def.y));
    auto& display = root.AddComponent<HealthDisplay>();
    for (int i = 0; i < kNodeCount; ++i) {
        // Centres the row on the root. Five nodes spaced 0.5 apart would stand at -1, -0.5, 0, 0.5
        // and 1; an even count leaves the middle empty.
        const float x = (static_cast<float>(i) - (kNodeCount - 1) * 0.5f) * def.spacing;
        GameObject& node = scene.CreateObject("Health Node " + std::to_string(i), &root.transform());
        node.transform().SetLocalPosition(Vector2(x, 0.0f));
        AddFittedSprite(node, content, "Sprite", sprites::kHealthNode, Vector2(def.nodeSize, def.nodeSize),
                        kHealthOrder);
        // Nodes show up as the game fills them.
        node.SetActive(false);
        // Added from left to right, so the index in healthNodes follows the place in the row.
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
    // Walks all 32 layers and ignores each one except the wall layer, for which it passes false
    // and so turns collision on explicitly. Anything that should affect a phasing ball's wall
    // collider has to be on kWall, as the barrier and the side forces are.
    for (int layer = 0; layer < 32; ++layer)
        physics.IgnoreLayerCollision(ball_layers::kBallWall, layer, layer != playfield_layers::kWall);
}

}  // namespace

// Builds everything in one pass and returns links to the components the rest of the game needs.
// The def needs at least one launcher and one puck mode, because the first of each is read without
// a check.
PlayfieldObjects BuildPlayfield(SceneContent& content, const PlayfieldDef& def) {
    Scene& scene = content.engine.scene();
    PlayfieldObjects built;

    SetWallColliderLayers(content.engine.physics());
    // The launchers share one look, drawn to the first one's size.
    AddLauncherLooks(content.assets, def.launchers.front());
    BuildWalls(scene, content, def.field);
    built.barrier = &BuildBarrier(scene, content, def.field, def.barrier);

    // Created once outside the loop, so the launchers share a single template and launch sound
    // instead of registering one each.
    const Template& fireEffect =
        AddBurstEffect(content, "Launcher Fire Effect", {10, 1.0f, 3.0f, 0.09f, 0.35f, Color(1.0f, 1.0f, 0.8f, 1.0f)},
                       sounds::kLaunch);
    for (const LauncherDef& launcher : def.launchers)
        built.ballLaunchers.emplace_back(&BuildLauncher(scene, content, launcher, &fireEffect));

    built.killZone = &BuildKillZone(scene, content, def.killZone);
    built.sideForces = BuildSideForces(scene, def.field, def.sideForce);

    // One call yields two links, because the puck's state and its drag input are separate
    // components on the same object.
    const PuckParts puck = BuildPuck(scene, content, def.field, def.puck);
    built.puck = puck.puck;
    built.puckDragInput = puck.input;

    built.healthDisplay = &BuildHealthDisplay(scene, content, def.healthRow);
    return built;
}

}  // namespace game
