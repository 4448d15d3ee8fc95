#pragma once
/// The playfield around the blocks: walls, the barrier across the top, the ball launchers low
/// at the sides, the kill zone below the field and the side pushes above it, the puck with its
/// modes and effects, and the row of health nodes.

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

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

/// The field's fixed geometry, world units.
namespace playfield {
constexpr float kLeftX = -3.3f;                // inner face of the left wall
constexpr float kRightX = 3.3f;                // inner face of the right wall
constexpr float kBarrierY = 6.0f;              // underside of the barrier
constexpr float kKillZoneY = -7.0f;            // centre of the kill zone, below the screen
constexpr float kPuckMinY = -5.6f;             // lowest the drag target goes
constexpr float kPuckMaxY = -2.2f;             // highest: below the line where phasing ends
}  // namespace playfield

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
PlayfieldObjects BuildPlayfield(SceneContent& content);

}  // namespace game
