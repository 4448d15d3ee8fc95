#pragma once
/// The autoplay bot: plays through the same touch input a finger uses. Each frame it decides
/// one touch (or none) at a screen position, from what a player could see on screen: where
/// the balls, pickups, boulders and cuboids are and how they move, the blocks, and the puck's
/// shape. It keeps balls alive, lines its hits up toward blocks, stays clear of boulders,
/// catches what falls when it has time, and starts a new game when one ends. As a beginner it
/// plays as a newcomer does instead (`BeginnerHand`): follow the lowest falling ball, flick.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "app/BeginnerHand.h"
#include "platform/core/Math.h"
#include "platform/physics/Bounds2D.h"

namespace engine {
class Component;
class Engine;
class GameObject;
template <class T>
class CreationList;
}  // namespace engine

namespace game {
class Ball;
}

namespace app {

/// How the bot plays: with every trick it knows, or as someone who has just picked the game up.
enum class AutoplayStyle { Skilled, Beginner };

class Autoplay {
public:
    /// `seed` seeds the beginner's own slips; the skilled bot draws nothing at random.
    explicit Autoplay(engine::Engine& engine, AutoplayStyle style = AutoplayStyle::Skilled, uint64_t seed = 1);
    /// Decides this frame's touch (or none); called before each frame.
    void BeforeFrame();

    /// Games the bot has started, for tests.
    int gamesStarted() const { return gamesStarted_; }

    /// Where a ball will cross the puck's strike line, and how it will be moving then.
    struct Crossing {
        bool found = false;
        float time = 0.0f;
        engine::Vector2 position;
        engine::Vector2 velocity;
    };
    /// Where the bot expects `ball`, flying as it does now, to come down through height
    /// `lineY` (within its prediction horizon).
    Crossing ForecastBall(const game::Ball& ball, float lineY) const;

private:
    /// Something moving in the field, as seen this frame.
    struct Seen {
        engine::Vector2 position;
        engine::Vector2 velocity;
        bool straight = false;    // a boosted ball: no gravity, no drag
        float gravity = 0.0f;     // how fast it gathers speed downward, as its fall shows
        float drag = 0.0f;        // how much speed it loses per second
        float speedLimit = 0.0f;  // a ball: the fastest it flies unboosted
    };
    /// Where something falling will be `step` steps of the look ahead from now, as it falls
    /// now; `travel` is `TravelCurve` of its drag (unused without drag).
    static engine::Vector2 FallPosition(const Seen& falling, size_t step, const float* travel);
    /// For one drag, how far the drag lets a unit of speed carry something by each step of
    /// the look ahead. Pickups and boulders of a kind share their drag, so their curve is
    /// worked out once, not at every step of every look; the pointer stays good until the
    /// next call.
    const float* TravelCurve(float drag) const;
    /// The puck's top surface, sampled across its width: the normal a ball meets there.
    struct SurfaceSample {
        float offset = 0.0f;  // from the puck's centre, world units
        float height = 0.0f;  // of the surface above the centre
        engine::Vector2 normal;
    };

    // ---- between games ----
    void WaitAndRestart();

    // ---- as a beginner ----
    engine::Vector2 DecideAsBeginner(engine::Vector2 puck, int mode);

    // ---- in a game: look, then decide ----
    void LookAtField();
    /// The blocks as they stand this frame: needed only when a shot is chosen.
    void LookAtBlocks();
    /// Presses a shown, uncovered UI control by name, as a finger would; false if it can't.
    bool TapControl(const char* name);
    void LearnPuckSurface(const engine::GameObject& puck, int mode);
    engine::Vector2 Decide(engine::Vector2 puck);
    bool PlanStrike(engine::Vector2 puck, engine::Vector2& target);
    void ChooseShot(const Crossing& ball);
    bool PlanCatch(engine::Vector2 puck, engine::Vector2& target) const;
    engine::Vector2 AvoidBoulders(engine::Vector2 puck, engine::Vector2 target) const;

    // ---- predictions ----
    Seen SeeBall(const game::Ball& ball) const;
    /// Only crossings sooner than `before` are looked for: a later one is reported as none.
    Crossing PredictBall(const Seen& ball, float lineY, float before = std::numeric_limits<float>::infinity()) const;
    /// A ball leaving `from` with velocity `out`, judged: about 0 for a shot into a block, more
    /// the further it misses, and more for shots too flat or straight back down again.
    /// `hitsBlock`, when given, is set when the shot runs into a block.
    float ScoreShot(engine::Vector2 from, engine::Vector2 out, bool* hitsBlock = nullptr) const;

    void Touch(engine::Vector2 world);
    void Lift();

    engine::Engine& engine_;
    // The scene's own lists of the kinds the bot looks at every frame, kept rather than
    // searched for each time.
    const engine::CreationList<engine::Component>& sceneBalls_;
    const engine::CreationList<engine::Component>& scenePucks_;
    const engine::CreationList<engine::Component>& sceneDragInputs_;

    // What was seen this frame.
    std::vector<Seen> balls_;
    std::vector<Seen> pickups_;             // powerups and cuboids: worth catching
    std::vector<Seen> boulders_;            // worth avoiding
    bool blocksSeen_ = false;               // blocks_ and what goes with it are this frame's
    std::vector<engine::Bounds2D> blocks_;  // the ones that can be hit now
    int blockCount_ = 0;                    // every block in sight
    float lowestBlockY_ = 0.0f;             // the lowest block's centre: the next to reach the line
    bool survival_ = false;                 // in Survival the lowest blocks are the ones to break

    // The drag curves worked out so far, for `TravelCurve`.
    struct Curve {
        float drag = 0.0f;
        std::vector<float> travel;
    };
    mutable std::vector<Curve> curves_;

    // What the bot has learnt of the puck's current shape.
    std::vector<SurfaceSample> surface_;
    int surfaceMode_ = -1;
    size_t centreSpot_ = 0;
    float halfWidth_ = 0.6f;
    float puckGain_ = 0.0f;  // the puck's pursuit gain, as its input is tuned; 0 without one

    // The shot chosen for the ball about to be struck.
    struct Shot {
        bool valid = false;
        int spot = 0;              // index into surface_
        float swing = 0.0f;        // upward speed of the puck at the strike
        engine::Vector2 incoming;  // the ball's velocity it was chosen for
    };
    Shot shot_;
    int strikesWithoutBreak_ = 0;
    int blocksAtLastShot_ = 0;

    // The beginner's hand, when the bot plays as one, and what its eye takes in each frame.
    std::optional<BeginnerHand> beginner_;
    std::vector<BeginnerHand::BallSeen> beginnerSight_;
    bool beginnerInGame_ = false;

    bool touching_ = false;
    int framesSinceEnd_ = 0;
    int gamesStarted_ = 0;
};

}  // namespace app
