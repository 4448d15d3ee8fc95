#pragma once
/// The ball: its template with colliders, trails, boost modes and split points, the effects
/// it leaves, and the 64 looks the shop can dress it in.

#include <array>
#include <vector>

#include "game/balls/Ball.h"
#include "platform/core/Math.h"
#include "platform/core/Template.h"
#include "platform/physics/PhysicsMaterial2D.h"
#include "platform/render/Sprite.h"
#include "platform/render/TrailRenderer.h"

namespace game {

class SceneContent;

/// Physics layers of a ball's parts. The wall collider has a layer of its own so that the
/// scene can let it meet the walls and nothing else.
namespace ball_layers {
constexpr int kBall = 8;
constexpr int kBallWall = 9;
}  // namespace ball_layers

/// One step of the ball's boost ladder.
struct BoostStepDef {
    /// Damage per block hit while boosted.
    int damage = 1;
    /// Speed limit while boosted, as a multiple of the unboosted one.
    float velocityMultiplier = 1.0f;
    /// Seconds the boost lasts.
    float boostTime = 1.0f;
    /// Tint of the ball, its trail and its sparks while boosted.
    engine::Color color = engine::Color::White();
};

/// The ball: its body, its colliders, its trails and how it splits. Its damage and speed limit
/// keep the ball's own initial values.
struct BallDef {
    /// Radius of each of its colliders, world units.
    float radius = 0.15f;
    /// Mass of its body; launch impulses are launch speeds because it is 1.
    float mass = 1.0f;
    /// Gravity scale of a fresh ball, times the world's gravity: it falls as an unboosted one does after a boost.
    float gravityScale = Ball::kUnboostedGravityScale;
    /// Drag (linear damping) of a fresh ball, per second, as above.
    float drag = Ball::kUnboostedDrag;
    /// Angular drag of its body, per second.
    float angularDrag = 0.05f;
    /// Sideways speed under which a ball counts as going straight up and down, world units per second.
    float minXVelocity = 0.05f;
    /// Seconds a ball may go straight up and down before it is kicked sideways: long enough that
    /// a rally the player means is left alone, short enough that no loop drags on.
    float maxStraightTime = 2.0f;
    /// Surface of its colliders: bouncy and slippery.
    engine::PhysicsMaterial2D material{0.0f, 1.0f};
    /// The boost ladder, gentlest first: each step hits harder, flies faster, lasts longer and
    /// glows hotter, from white through yellow to red. Step 0's colour is also the resting one.
    std::array<BoostStepDef, 5> boostSteps{{
        {1, 1.00f, 1.0f, engine::Color(1.00f, 1.00f, 1.00f, 1.0f)},  // white: the ball at rest
        {2, 1.25f, 1.5f, engine::Color(1.00f, 0.95f, 0.55f, 1.0f)},  // warm
        {3, 1.50f, 2.0f, engine::Color(1.00f, 0.85f, 0.20f, 1.0f)},  // yellow
        {4, 1.75f, 2.5f, engine::Color(1.00f, 0.55f, 0.10f, 1.0f)},  // orange
        {5, 2.00f, 3.0f, engine::Color(1.00f, 0.20f, 0.05f, 1.0f)},  // red hot
    }};
    /// Directions split children leave in, degrees from straight up: a fan away from the puck.
    std::array<float, 3> splitAngles{35.0f, 0.0f, -35.0f};
    /// How far from the ball's centre split children appear, world units.
    float splitOffset = 0.35f;
    /// Most balls in play at once, in balls: a split that would pass it splits only the balls
    /// whose children fit, and none once it is reached. Five splits of one ball reach it. Split
    /// pickups caught in one frame heap the children up, and overlapping balls still cost the
    /// physics a pair each: at this many the frames after such a storm take ~1 ms on a desktop,
    /// three times that at twice as many, so a phone several times slower keeps 60 Hz.
    int maxBallsInPlay = 243;
    /// Seconds the boost-coloured trail lasts.
    float colourTrailTime = 0.25f;
    /// Seconds the trail of the worn look lasts.
    float lookTrailTime = 0.4f;
    /// Start widths of the looks' trails, world units, cycled over the looks so that
    /// neighbouring balls in the shop look different.
    std::array<float, 8> trailWidths{0.22f, 0.26f, 0.30f, 0.24f, 0.28f, 0.32f, 0.20f, 0.34f};
};

/// How many looks there are: one per ball index of the save record and the shop.
constexpr int kBallLookCount = 64;

/// The three parallel look arrays the controller carries, entry i for ball index i.
struct BallLooks {
    std::vector<engine::Sprite> sprites;           // "ball/i"
    std::vector<float> trailWidths;                // start width of the look trail
    std::vector<engine::Material> trailMaterials;  // "trail/i"
};

/// The ball template ("Ball"), and the effects it spawns, kept in `content`.
const engine::Template& BuildBallTemplate(SceneContent& content, const BallDef& def = {});

/// One look per ball index, from the content's drawings.
BallLooks BuildBallLooks(SceneContent& content, const BallDef& def = {});

}  // namespace game
