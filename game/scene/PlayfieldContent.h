#pragma once
/// The playfield around the blocks: walls, the barrier across the top, the ball launchers low
/// at the sides, the kill zone below the field and the side pushes above it, the puck with its
/// modes and effects, and the row of health nodes.

#include <array>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/physics/PhysicsMaterial2D.h"

namespace game {

class BallKillZone;
class BallLauncher;
class Barrier;
class HealthDisplay;
class Puck;
class PuckDragInput;
class SceneContent;
class SideForce;

namespace playfield_layers {
/// The walls, the barrier and the side pushes: the one layer a phasing ball's wall collider
/// meets, so it stays inside the field while it passes through blocks.
constexpr int kWall = 11;
/// The puck's mode colliders, so that a look at the puck's surface sees only the puck.
constexpr int kPuck = 12;
}  // namespace playfield_layers

/// The walls at the sides of the field.
struct FieldDef {
    /// Inner face of the left wall, world units.
    float leftX = -3.3f;
    /// Inner face of the right wall, world units.
    float rightX = 3.3f;
    /// Thickness of each wall, world units; the barrier reaches over both.
    float wallThickness = 1.0f;
    /// Lower end of the walls, world units, well below the kill zone.
    float wallBottom = -9.0f;
    /// Upper end of the walls, world units, above the barrier.
    float wallTop = 8.0f;
    /// Width of the neon upright each wall shows on the face the balls meet, world units.
    float wallLookWidth = 0.1f;
    /// Height of that upright, world units: the whole screen.
    float wallLookHeight = 14.0f;
    /// Surface of the walls and the barrier: slick and springy, so balls keep their pace.
    engine::PhysicsMaterial2D material{0.0f, 1.0f};
};

/// The barrier across the top of the field.
struct BarrierDef {
    /// Underside of the barrier, world units.
    float y = 6.0f;
    /// Thickness of its collider, world units.
    float thickness = 0.3f;
    /// How far its looks hang under the collider, world units, so the whole bar shows.
    float lookDrop = 0.08f;
    /// How far down into the field the weak barrier's light reaches, world units.
    float glowHeight = 1.0f;
};

/// One ball launcher: a turret with a barrel on a hinge.
struct LauncherDef {
    /// Name of the launcher's object.
    const char* name = "Launcher";
    /// Where the hinge stands, world units.
    engine::Vector2 position;
    /// Barrel angle before the first aim, degrees; negative turns the barrel to the right.
    float startingZRotation = 0.0f;
    /// Smallest aim angle, degrees.
    float minRotation = 0.0f;
    /// Largest aim angle, degrees.
    float maxRotation = 0.0f;
    /// Smallest launch impulse; the ball's mass is 1, so this is its launch speed, world units per second.
    float minFireForce = 5.5f;
    /// Largest launch impulse, as above.
    float maxFireForce = 7.0f;
    /// Length of the barrel, world units: the ball leaves from its tip.
    float barrelLength = 0.5f;
    /// Width of the barrel, world units.
    float barrelWidth = 0.22f;
    /// Side of the round turret under the barrel, world units.
    float baseSize = 0.5f;
};

/// The kill zone below the field, where lost balls and missed pickups go.
struct KillZoneDef {
    /// Centre of the zone, world units, below the screen.
    float y = -7.0f;
    /// Size of its trigger, world units: wider than the field.
    engine::Vector2 size{10.0f, 1.0f};
};

/// The pushes low along both walls that send balls back toward the middle.
struct SideForceDef {
    /// Force on a ball inside a zone, toward the middle, applied every physics step.
    float force = 7.0f;
    /// Width of each zone from the wall's face, world units.
    float width = 0.6f;
    /// Lower edge of the zones, world units.
    float bottom = -6.4f;
    /// Upper edge of the zones, world units.
    float top = -3.4f;
};

/// The outlines a puck mode's collider can take.
enum class PuckShape { Arc, Bar, Circle };

/// One shape the puck powerup shifts between.
struct PuckModeDef {
    /// Names the mode's collider object ("<name> Collider").
    const char* name = "Mode";
    /// The collider's outline.
    PuckShape shape = PuckShape::Arc;
    /// The box around the shape, world units; the mode's sprite is drawn to it.
    engine::Vector2 size;
};

/// The puck: its body, its modes, how it is steered, its gun and its clone trail.
struct PuckDef {
    /// Mass of its body, in ball masses: heavy enough that balls barely nudge it mid-drag.
    float mass = 10.0f;
    /// Surface of every mode collider.
    engine::PhysicsMaterial2D material{0.1f, 0.6f};
    /// The modes in powerup order; mode 0 is live at load.
    std::array<PuckModeDef, 3> modes{{
        {.name = "Paddle", .shape = PuckShape::Arc, .size = {1.3f, 0.3f}},
        {.name = "Wide", .shape = PuckShape::Bar, .size = {2.0f, 0.22f}},
        {.name = "Disc", .shape = PuckShape::Circle, .size = {0.84f, 0.84f}},
    }};
    /// Length of the sloped ends of the wide bar, world units.
    float barBevel = 0.25f;
    /// Lowest the drag target goes, world units.
    float minY = -5.6f;
    /// Highest the drag target goes, world units: below the line where phasing ends.
    float maxY = -2.2f;
    /// Seconds one gun pickup lasts.
    float gunPowerupTime = 6.0f;
    /// Height of the gun's sight above the puck's centre, world units.
    float gunSightHeight = 0.2f;
    /// Height of the gun's muzzle above the puck's centre, world units.
    float gunMuzzleHeight = 0.45f;
    /// Speed at which keys and pads glide the steering finger, world units per second: about
    /// a brisk drag across the field (its width in half a second).
    float stickSpeed = 13.0f;
    /// Room the paddle keeps from a wall when keys steer it, world units.
    float stickWallGap = 0.05f;
    /// Seconds a clone of the puck lives, fading out.
    float cloneLifetime = 0.15f;
    /// Opacity a clone starts at, 0 to 1.
    float cloneAlpha = 0.45f;
};

/// The row of health nodes along the bottom edge, under the puck's lowest reach.
struct HealthRowDef {
    /// Height of the row, world units, until the HUD's bottom strip places it.
    float y = -6.0f;
    /// Distance between neighbouring nodes, world units: a full row stays clear of the score
    /// and the level beside it.
    float spacing = 0.3f;
    /// Side of a node's look, world units.
    float nodeSize = 0.27f;
};

/// Everything the playfield is built from.
struct PlayfieldDef {
    /// The walls.
    FieldDef field;
    /// The barrier across the top.
    BarrierDef barrier;
    /// The launchers, low at the sides and aiming up and inward.
    std::array<LauncherDef, 2> launchers{{
        {.name = "Left Launcher",
         .position = {-2.85f, -1.7f},
         .startingZRotation = -35.0f,
         .minRotation = -55.0f,
         .maxRotation = -20.0f},
        {.name = "Right Launcher",
         .position = {2.85f, -1.7f},
         .startingZRotation = 35.0f,
         .minRotation = 20.0f,
         .maxRotation = 55.0f},
    }};
    /// The kill zone below the field.
    KillZoneDef killZone;
    /// The pushes along the walls.
    SideForceDef sideForce;
    /// The puck.
    PuckDef puck;
    /// The health row.
    HealthRowDef healthRow;
};

/// The playfield objects the controller and the app refer to.
struct PlayfieldObjects {
    std::vector<engine::Ref<BallLauncher>> ballLaunchers;
    engine::Ref<Barrier> barrier;
    engine::Ref<HealthDisplay> healthDisplay;
    engine::Ref<Puck> puck;
    engine::Ref<PuckDragInput> puckDragInput;
    engine::Ref<BallKillZone> killZone;
    std::vector<engine::Ref<SideForce>> sideForces;
};

/// Builds the playfield into the content's scene. The ball template ("Ball") must be in the
/// content already; the bullet ("Player Bullet") and the camera shaker are taken if present
/// and may be set on the returned objects later.
PlayfieldObjects BuildPlayfield(SceneContent& content, const PlayfieldDef& def = {});

}  // namespace game
