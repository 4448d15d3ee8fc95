#pragma once
/// The ball: its template with colliders, trails, boost modes and split points, the effects
/// it leaves, and the 64 looks the shop can dress it in.

#include <vector>

#include "platform/core/Template.h"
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

/// Size of the ball, world units.
constexpr float kBallRadius = 0.15f;

/// How many looks there are: one per ball index of the save record and the shop.
constexpr int kBallLookCount = 64;

/// The three parallel look arrays the controller carries, entry i for ball index i.
struct BallLooks {
    std::vector<engine::Sprite> sprites;           // "ball/i"
    std::vector<float> trailWidths;                // start width of the look trail
    std::vector<engine::Material> trailMaterials;  // "trail/i"
};

/// The ball template ("Ball"), and the effects it spawns, kept in `content`.
const engine::Template& BuildBallTemplate(SceneContent& content);

/// One look per ball index, from the content's drawings.
BallLooks BuildBallLooks(SceneContent& content);

}  // namespace game
