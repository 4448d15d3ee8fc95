#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/Names.h"
#include "game/balls/Ball.h"
#include "game/flow/GameManager.h"
#include "game/puck/Puck.h"
#include "game/puck/PuckDragInput.h"
#include "game/scene/BallContent.h"
#include "game/scene/PlayfieldContent.h"
#include "game/ui/MainMenu.h"
#include "platform/Engine.h"
#include "platform/ads/AdService.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/RaycastHit2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/UiSystem.h"

namespace app {

using engine::Vector2;

namespace {

// The field as the game builds it.
constexpr game::PlayfieldDef kPlayfield{};

// ---- how the bot plays ----
// Where the puck waits for a ball: low enough to leave time to react, high enough to swing.
constexpr float kRestY = -4.3f;
// Lowest the bot will chase a ball that got past the waiting line.
constexpr float kLowestChaseY = kPlayfield.puck.minY + 0.2f;
// Shorter than this to the strike, the puck swings up.
constexpr float kSwingTime = 0.07f;
// Shorter than this, the shot is chosen: late enough to know the ball's way in, early enough
// for the puck to shift under it.
constexpr float kAimLockTime = 0.35f;
// A shot that hits nothing should at least lean this far, so the next one comes from elsewhere.
constexpr float kMinMissTilt = 8.0f * engine::Mathf::Deg2Rad;
// Strikes in a row that broke nothing, after which the bot distrusts straight shots.
constexpr int kStaleStrikes = 3;
// Upward speeds the swing may give the puck: each sends the ball off boosted, so it flies
// straight for a while; the slower ones aim flatter, the hard ones boost it higher.
constexpr float kSwingSpeeds[] = {9.0f, 11.0f, 13.0f, 22.0f, 30.0f, 38.0f};
// How much a shot into a block is preferred for the hardest swing over the gentlest: a hard
// hit boosts the ball into a stronger mode, which breaks blocks faster.
constexpr float kHardSwingPreference = 0.3f;
// A ball further than this from reaching the puck leaves time to catch a pickup.
constexpr float kCatchWindow = 1.2f;
// Horizon of every prediction, seconds, and its step.
constexpr float kHorizon = 3.0f;
constexpr float kStep = 1.0f / 60.0f;
constexpr float kBallRadius = game::BallDef{}.radius;
// In Survival, how much a hit on the lowest row is preferred over one at the top of the field
// (a miss always scores worse than any hit).
constexpr float kLowRowPreference = 0.8f;
constexpr float kFieldHeight = 7.5f;
// Room kept between the puck and a boulder's path.
constexpr float kBoulderClearance = 0.55f;
constexpr float kBoulderHorizon = 1.5f;
// Shots flatter than this from the vertical end up bouncing along the blocks for ages.
constexpr float kMaxAimTilt = 55.0f * engine::Mathf::Deg2Rad;
// Share of the puck's half width the bot dares to strike with.
constexpr float kSafeReach = 0.88f;
// Samples of the puck's surface across its width.
constexpr int kSurfaceSamples = 41;
constexpr float kSurfaceReach = 1.3f;
// A new game starts this long after the last one ended (frames), so its end plays out.
constexpr int kRestartFrames = 90;

constexpr float kLeftBound = kPlayfield.field.leftX + kBallRadius;
constexpr float kRightBound = kPlayfield.field.rightX - kBallRadius;
constexpr float kTopBound = kPlayfield.barrier.y - kBallRadius;

/// A ball's velocity off the moving puck, both seen from the puck: a springy bounce, in which
/// the heavy puck gives way a little, as its share of the two masses says.
Vector2 Rebound(Vector2 v, Vector2 n) {
    constexpr float kPuckShare = kPlayfield.puck.mass / (kPlayfield.puck.mass + game::BallDef{}.mass);
    return v - n * (2.0f * kPuckShare * Vector2::Dot(v, n));
}

/// Whether the ball (its centre moving from `p` along unit `d` for `length`) runs into the box
/// grown by the ball's radius.
bool RunsInto(Vector2 p, Vector2 d, float length, const engine::Bounds2D& box) {
    const Vector2 lo = box.min() - Vector2(kBallRadius, kBallRadius);
    const Vector2 hi = box.max() + Vector2(kBallRadius, kBallRadius);
    // Slab test for the segment.
    float t0 = 0.0f, t1 = length;
    const float ps[2] = {p.x, p.y}, ds[2] = {d.x, d.y}, los[2] = {lo.x, lo.y}, his[2] = {hi.x, hi.y};
    bool inside = true;
    for (int axis = 0; axis < 2 && inside; ++axis) {
        if (std::fabs(ds[axis]) < 1e-6f) {
            inside = ps[axis] >= los[axis] && ps[axis] <= his[axis];
            continue;
        }
        float a = (los[axis] - ps[axis]) / ds[axis];
        float b = (his[axis] - ps[axis]) / ds[axis];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        inside = t0 <= t1;
    }
    return inside;
}

/// How far the ball, flying as for `RunsInto`, stays from the grown box; 0 when it runs into it.
float MissDistance(Vector2 p, Vector2 d, float length, const engine::Bounds2D& box) {
    if (RunsInto(p, d, length, box)) return 0.0f;
    const Vector2 lo = box.min() - Vector2(kBallRadius, kBallRadius);
    const Vector2 hi = box.max() + Vector2(kBallRadius, kBallRadius);
    // A miss: how close the line comes to the box's centre, less the box's half size.
    const Vector2 c = box.center;
    const float along = std::clamp(Vector2::Dot(c - p, d), 0.0f, length);
    const Vector2 nearest = p + d * along;
    const Vector2 gap{std::fabs(nearest.x - c.x) - (hi.x - lo.x) * 0.5f,
                      std::fabs(nearest.y - c.y) - (hi.y - lo.y) * 0.5f};
    return std::max(1e-3f, std::max(gap.x, gap.y));
}

/// Whether the segment from `a` to `b` passes the grown box with room to spare, more than any
/// rounding in `RunsInto`: most blocks are far off any one shot's line, and are passed by.
bool FarApart(Vector2 a, Vector2 b, const engine::Bounds2D& box) {
    constexpr float kRoom = kBallRadius + 1e-3f;
    const Vector2 lo = box.min() - Vector2(kRoom, kRoom);
    const Vector2 hi = box.max() + Vector2(kRoom, kRoom);
    return std::max(a.x, b.x) < lo.x || std::min(a.x, b.x) > hi.x || std::max(a.y, b.y) < lo.y ||
           std::min(a.y, b.y) > hi.y;
}

/// The moments the bot looks ahead to: 0, then a step more each time, summed as a loop sums
/// them, up to the first at the horizon or past it.
const std::vector<float>& LookAheadTimes() {
    static const std::vector<float> times = [] {
        std::vector<float> t{0.0f};
        while (t.back() < kHorizon) t.push_back(t.back() + kStep);
        return t;
    }();
    return times;
}

/// The first component in `list` on an active object, as the scene's search finds it.
template <class T>
T* FirstActive(const engine::CreationList<engine::Component>& list) {
    for (size_t i = 0, n = list.slots(); i < n; ++i)
        if (engine::Component* c = list[i]; c && c->gameObject().activeInHierarchy()) return static_cast<T*>(c);
    return nullptr;
}

/// The newcomer's hand in this field.
BeginnerHandDef BeginnerDef() {
    BeginnerHandDef def;
    def.restY = kRestY;
    def.leftX = kPlayfield.field.leftX;
    def.rightX = kPlayfield.field.rightX;
    return def;
}

}  // namespace

Autoplay::Autoplay(engine::Engine& engine, AutoplayStyle style, uint64_t seed)
    : engine_(engine),
      sceneBalls_(engine.scene().ComponentsOfType(typeid(game::Ball))),
      scenePucks_(engine.scene().ComponentsOfType(typeid(game::Puck))),
      sceneDragInputs_(engine.scene().ComponentsOfType(typeid(game::PuckDragInput))) {
    if (style == AutoplayStyle::Beginner) beginner_.emplace(seed, BeginnerDef());
}

void Autoplay::BeforeFrame() {
    game::GameManager* controller = game::GameManager::Instance;
    if (!controller) return;
    if (controller->gameEnded) {
        beginnerInGame_ = false;
        WaitAndRestart();
        return;
    }
    framesSinceEnd_ = 0;

    const game::Puck* puck = FirstActive<game::Puck>(scenePucks_);
    if (!puck || !puck->inPlay()) {
        Lift();
        return;
    }
    if (beginner_) {
        Touch(DecideAsBeginner(puck->transform().position().xy(), puck->currentMode()));
        return;
    }
    LookAtField();
    LearnPuckSurface(puck->gameObject(), puck->currentMode());
    const Vector2 at = puck->transform().position().xy();
    Touch(Decide(at));
}

// ---------------------------------------------------------------------------------------------
// Between games

void Autoplay::WaitAndRestart() {
    // The finger comes off, the end (and the advert after it) plays out, then a tap on the
    // control a player would use: "Play again" on the game-over panel, else "Play" (once the
    // tutorial of a first launch is closed). The
    // controller is called directly only in a scene without menus.
    Lift();
    if (engine_.ads().isShowing()) {
        framesSinceEnd_ = 0;
        return;
    }
    if (++framesSinceEnd_ < kRestartFrames) return;
    framesSinceEnd_ = 0;
    surfaceMode_ = -1;
    for (const char* control : {"Play Again Button", "Play Button"}) {
        if (TapControl(control)) {
            ++gamesStarted_;
            return;
        }
    }
    // A first launch opens on the tutorial, over the menu: it goes first.
    if (TapControl("Tutorial Close")) return;
    if (engine_.scene().FindObjectOfType<game::MainMenu>()) return;  // menus, but none shown yet
    if (game::GameManager::Instance) {
        ++gamesStarted_;
        game::GameManager::Instance->StartGame();
    }
}

bool Autoplay::TapControl(const char* name) {
    const engine::GameObject* control = engine_.scene().Find(name);
    if (!control) return false;
    const engine::UiSystem& ui = engine_.ui();
    if (!ui.InteractableOf(*control) || ui.AlphaOf(*control) < 0.5f) return false;
    const engine::CanvasRect rect = ui.RectOf(*control);
    const Vector2 centre{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    if (ui.HitTest(centre) != control) return false;  // covered by something else
    // Down now; the next frame's Lift() brings it up on the control, which is a click.
    engine_.input().SetScriptedTouch(ui.CanvasToScreen(centre));
    touching_ = true;
    return true;
}

// ---------------------------------------------------------------------------------------------
// As a beginner

Vector2 Autoplay::DecideAsBeginner(Vector2 puck, int mode) {
    // Each game starts with the hand at rest and nothing seen yet.
    if (!beginnerInGame_) beginner_->Reset();
    beginnerInGame_ = true;
    beginnerSight_.clear();
    for (size_t i = 0, n = sceneBalls_.slots(); i < n; ++i) {
        const auto* ball = static_cast<const game::Ball*>(sceneBalls_[i]);
        if (!ball || !ball->rb || !ball->gameObject().activeInHierarchy() || ball->gameObject().isBeingDestroyed())
            continue;
        beginnerSight_.push_back({ball->rb->position(), ball->rb->velocity()});
    }
    // The eye sees the puck's top edge as it is drawn.
    const auto& modes = kPlayfield.puck.modes;
    const size_t shape = mode >= 0 && static_cast<size_t>(mode) < modes.size() ? static_cast<size_t>(mode) : 0;
    const float puckTop = puck.y + modes[shape].size.y * 0.5f;
    return beginner_->Step(engine_.time.deltaTime(), puckTop, beginnerSight_);
}

// ---------------------------------------------------------------------------------------------
// Looking

void Autoplay::LookAtField() {
    engine::Scene& scene = engine_.scene();
    balls_.clear();
    pickups_.clear();
    boulders_.clear();
    blocksSeen_ = false;

    for (size_t i = 0, n = sceneBalls_.slots(); i < n; ++i) {
        const auto* ball = static_cast<const game::Ball*>(sceneBalls_[i]);
        if (!ball || !ball->gameObject().activeInHierarchy()) continue;
        if (!ball->rb || ball->gameObject().isBeingDestroyed()) continue;
        balls_.push_back(SeeBall(*ball));
    }
    // The puck chases the finger at the pace its input is tuned to.
    if (const auto* input = FirstActive<game::PuckDragInput>(sceneDragInputs_)) puckGain_ = input->moveSpeed;
    // Pickups, cuboids and boulders each fall at their own pace: a player soon learns how
    // fast each kind drops and drifts.
    const float worldGravity = -engine_.physics().gravity().magnitude();
    const auto seeFalling = [&scene, worldGravity](const char* tag, std::vector<Seen>& into) {
        for (const engine::GameObject* object : scene.FindGameObjectsWithTag(tag)) {
            if (object->isBeingDestroyed()) continue;
            const engine::Rigidbody2D* body = object->GetComponentInParent<engine::Rigidbody2D>();
            Seen seen{object->transform().position().xy(), body ? body->velocity() : Vector2(), false};
            if (body) {
                seen.gravity = worldGravity * body->gravityScale();
                seen.drag = body->drag();
            }
            into.push_back(seen);
        }
    };
    seeFalling(game::tags::kPowerup, pickups_);
    seeFalling(game::tags::kCuboid, pickups_);
    seeFalling(game::tags::kBoulder, boulders_);
    const game::GameManager* controller = game::GameManager::Instance;
    survival_ = controller && !controller->classicMode;
}

void Autoplay::LookAtBlocks() {
    // Blocks as they look: the box each one fills on screen (a shielded one's may be off).
    // Nothing in the scene moves between the look at the field and the choice of a shot, so
    // this frame's look is taken once, when a shot is chosen.
    if (blocksSeen_) return;
    blocksSeen_ = true;
    blocks_.clear();
    const std::vector<engine::GameObject*> blocks = engine_.scene().FindGameObjectsWithTag(game::tags::kBlock);
    blockCount_ = static_cast<int>(blocks.size());
    lowestBlockY_ = std::numeric_limits<float>::max();
    for (const engine::GameObject* object : blocks) {
        const engine::Collider2D* shape = object->GetComponent<engine::Collider2D>();
        if (!shape || !shape->isActiveAndEnabled()) continue;
        const engine::Bounds2D box = shape->bounds();
        blocks_.push_back(box);
        lowestBlockY_ = std::min(lowestBlockY_, box.center.y);
    }
}

void Autoplay::LearnPuckSurface(const engine::GameObject& puck, int mode) {
    // The puck's shape changes only with its mode: feel it once by looking straight down on it.
    if (mode == surfaceMode_ && !surface_.empty()) return;
    const engine::Rigidbody2D* body = puck.GetComponent<engine::Rigidbody2D>();
    const Vector2 centre = body ? body->position() : puck.transform().position().xy();
    surface_.clear();
    halfWidth_ = 0.0f;
    for (int i = 0; i < kSurfaceSamples; ++i) {
        const float offset = -kSurfaceReach + 2.0f * kSurfaceReach * static_cast<float>(i) / (kSurfaceSamples - 1);
        const Vector2 origin{centre.x + offset, centre.y + 1.5f};
        const engine::RaycastHit2D hit =
            engine_.physics().Raycast(origin, Vector2(0.0f, -1.0f), 3.0f, 1 << game::playfield_layers::kPuck);
        if (!hit || hit.normal.y <= 0.05f) continue;
        surface_.push_back({offset, hit.point.y - centre.y, hit.normal.normalized()});
        halfWidth_ = std::max(halfWidth_, std::fabs(offset));
    }
    if (surface_.empty()) return;
    surfaceMode_ = mode;
    centreSpot_ = surface_.size() / 2;
}

// ---------------------------------------------------------------------------------------------
// Deciding

Vector2 Autoplay::Decide(Vector2 puck) {
    Vector2 target{puck.x, kRestY};
    if (!PlanStrike(puck, target)) {
        // No ball coming soon: catch what falls, or wait in the middle.
        if (!PlanCatch(puck, target)) target = Vector2(balls_.empty() ? 0.0f : target.x, kRestY);
    }
    return AvoidBoulders(puck, target);
}

bool Autoplay::PlanStrike(Vector2 puck, Vector2& target) {
    if (balls_.empty() || surface_.empty()) return false;

    // The ball that needs the puck first.
    const float topOfPuck = kRestY + surface_[centreSpot_].height;
    Crossing best;
    for (const Seen& ball : balls_) {
        // A ball already past the waiting line is met lower down, while the puck can reach it.
        const float line = ball.position.y > topOfPuck + kBallRadius ? topOfPuck + kBallRadius
                                                                     : std::max(kLowestChaseY, ball.position.y - 0.4f);
        // Each further ball is followed only as long as it could still come down first.
        const Crossing crossing = PredictBall(ball, line, best.found ? best.time : kHorizon);
        if (crossing.found && (!best.found || crossing.time < best.time)) best = crossing;
    }
    if (!best.found) {
        shot_.valid = false;
        return false;
    }
    if (best.time > kCatchWindow && !pickups_.empty()) {
        // Plenty of time: a pickup first, if one is falling.
        Vector2 catchTarget;
        if (PlanCatch(puck, catchTarget)) {
            target = catchTarget;
            return true;
        }
    }

    // Close to the strike the shot is chosen once, and chosen again only if the ball's way in
    // changed (it bounced off something); until then the puck waits under it, centred.
    if (best.time < kAimLockTime) {
        if (!shot_.valid || (best.velocity - shot_.incoming).magnitude() > 1.0f) ChooseShot(best);
    } else {
        shot_.valid = false;
    }
    const SurfaceSample& spot = surface_[shot_.valid ? static_cast<size_t>(shot_.spot) : centreSpot_];

    // The puck's centre goes where the ball meets that spot.
    const float lineY = best.position.y - spot.height - spot.normal.y * kBallRadius;
    const float x = best.position.x - spot.offset - spot.normal.x * kBallRadius;
    const float y = std::clamp(lineY, kPlayfield.puck.minY, kRestY);
    target = Vector2(x, y);
    if (shot_.valid && best.time < kSwingTime && puckGain_ > 0.0f) {
        // Strike: the finger keeps ahead of the puck by the distance that gives the swing speed,
        // so the puck still has it when it meets the ball.
        target.y = std::max(y, puck.y) + shot_.swing / puckGain_;
    }
    return true;
}

void Autoplay::ChooseShot(const Crossing& ball) {
    // Which spot of the puck, and how hard a swing, sends the ball into a block (or, with no
    // block left, steeply up into the barrier). A strike that broke nothing since the last one
    // counts toward distrusting straight shots.
    LookAtBlocks();
    const int blocksNow = blockCount_;
    strikesWithoutBreak_ = blocksNow < blocksAtLastShot_ ? 0 : strikesWithoutBreak_ + 1;
    blocksAtLastShot_ = blocksNow;
    const bool stale = strikesWithoutBreak_ >= kStaleStrikes;
    shot_ = Shot{};
    shot_.incoming = ball.velocity;
    float bestScore = std::numeric_limits<float>::max();
    for (size_t i = 0; i < surface_.size(); ++i) {
        const SurfaceSample& spot = surface_[i];
        // The very ends are left alone: there a small misjudgement misses the puck altogether.
        if (std::fabs(spot.offset) > kSafeReach * halfWidth_) continue;
        // The puck must be able to get there: near a wall only the spots toward it are in reach.
        const float centre = ball.position.x - spot.offset - spot.normal.x * kBallRadius;
        if (centre < kPlayfield.field.leftX + halfWidth_ || centre > kPlayfield.field.rightX - halfWidth_) continue;
        // The nearer an end, the less room for error.
        const float edgeRisk = std::fabs(spot.offset) / std::max(halfWidth_, 0.1f);
        for (float swing : kSwingSpeeds) {
            const Vector2 puckVelocity{0.0f, swing};
            const Vector2 out = Rebound(ball.velocity - puckVelocity, spot.normal) + puckVelocity;
            // Hard into a block, unless hard shots keep bouncing back (off a shield, say):
            // then a gentle one, which comes back at another pace.
            bool hitsBlock = false;
            const float aim = ScoreShot(ball.position, out, &hitsBlock);
            const float hardness = swing / kSwingSpeeds[std::size(kSwingSpeeds) - 1];
            const float preference = hitsBlock && !stale ? kHardSwingPreference * hardness : -0.04f * hardness;
            const float score = aim + 0.5f * edgeRisk * edgeRisk - preference;
            if (score < bestScore) {
                bestScore = score;
                shot_.valid = true;
                shot_.spot = static_cast<int>(i);
                shot_.swing = swing;
            }
        }
    }
}

float Autoplay::ScoreShot(Vector2 from, Vector2 out, bool* hitsBlock) const {
    // Steep enough to come back down in reach; flat shots creep along under the blocks.
    if (out.y <= 0.0f) return 100.0f;
    Vector2 d = out.normalized();
    const float tilt = std::fabs(std::atan2(d.x, d.y));
    const float flatness = tilt > kMaxAimTilt ? 2.0f : 0.0f;
    if (blocks_.empty()) return flatness + tilt;

    // Straight up and down comes back to the same spot; after a few strikes that broke nothing
    // even a shot that looks like a hit is not trusted to be one.
    const bool stale = strikesWithoutBreak_ >= kStaleStrikes;
    const float straight = tilt < kMinMissTilt ? (stale ? 3.0f : 1.0f) : 0.0f;

    // A boosted ball flies straight: follow the line, mirrored at the walls, up to the top.
    const auto eachLeg = [from, d](auto&& leg) {
        Vector2 p = from;
        Vector2 way = d;
        for (int n = 0; n < 4 && p.y < kTopBound; ++n) {
            const float tWall = way.x > 1e-4f    ? (kRightBound - p.x) / way.x
                                : way.x < -1e-4f ? (kLeftBound - p.x) / way.x
                                                 : std::numeric_limits<float>::max();
            const float tTop = (kTopBound - p.y) / way.y;
            const float length = std::min(tWall, tTop);
            if (leg(p, way, length)) return;
            p += way * length;
            way.x = -way.x;
        }
    };
    // The first block the line runs into is the one hit.
    const engine::Bounds2D* hit = nullptr;
    eachLeg([this, &hit](Vector2 p, Vector2 way, float length) {
        const Vector2 end = p + way * length;
        float hitAt = std::numeric_limits<float>::max();
        for (const engine::Bounds2D& block : blocks_) {
            if (FarApart(p, end, block) || !RunsInto(p, way, length, block)) continue;
            const float along = Vector2::Dot(block.center - p, way);
            if (along < hitAt) {
                hitAt = along;
                hit = &block;
            }
        }
        return hit != nullptr;
    });
    if (hit) {
        if (hitsBlock) *hitsBlock = true;
        // In Survival a hit low down, on the rows nearest the line, is worth the most.
        const float height = survival_ ? (hit->center.y - lowestBlockY_) / kFieldHeight : 0.0f;
        return flatness + (stale ? straight : 0.0f) + kLowRowPreference * height;
    }
    // No block on the way: near misses first, but never straight up and down.
    float closest = std::numeric_limits<float>::max();
    eachLeg([this, &closest](Vector2 p, Vector2 way, float length) {
        for (const engine::Bounds2D& block : blocks_) closest = std::min(closest, MissDistance(p, way, length, block));
        return false;
    });
    return flatness + straight + 1.0f + closest;
}

bool Autoplay::PlanCatch(Vector2 puck, Vector2& target) const {
    if (pickups_.empty()) return false;
    // The pickup that will reach the puck's height nearest to where the puck is now.
    float bestCost = std::numeric_limits<float>::max();
    for (const Seen& pickup : pickups_) {
        if (pickup.position.y < kPlayfield.puck.minY) continue;
        // Time to fall to the waiting line, stepped as it falls.
        const std::vector<float>& times = LookAheadTimes();
        const float* travel = TravelCurve(pickup.drag);
        size_t step = 0;
        Vector2 at = pickup.position;
        while (times[step] < kHorizon && at.y > kRestY) at = FallPosition(pickup, ++step, travel);
        if (at.y > kRestY) continue;  // still floating up there: nothing to wait for yet
        const float t = times[step];
        const float x = std::clamp(at.x, kLeftBound, kRightBound);
        const float cost = std::fabs(x - puck.x) + t;
        if (cost < bestCost) {
            bestCost = cost;
            target = Vector2(
                x, pickup.position.y < kRestY ? std::max(pickup.position.y - 0.3f, kPlayfield.puck.minY) : kRestY);
        }
    }
    return bestCost < std::numeric_limits<float>::max();
}

Vector2 Autoplay::AvoidBoulders(Vector2 puck, Vector2 target) const {
    if (boulders_.empty()) return target;
    // Where each boulder's path crosses the band the puck sweeps in the next moments: up to
    // the target too, since a swing carries the puck up there.
    const float bandLow = std::min(puck.y, target.y) - 0.8f;
    const float bandHigh = std::max(puck.y, target.y) + 0.8f;
    // Each boulder's path is followed once, and where it passes through the band is kept in
    // order: every place the puck might go is then checked against those few spots.
    std::vector<float> inBand;
    const std::vector<float>& times = LookAheadTimes();
    for (const Seen& boulder : boulders_) {
        const float* travel = TravelCurve(boulder.drag);
        for (size_t step = 0; times[step] < kBoulderHorizon; ++step) {
            const Vector2 p = FallPosition(boulder, step, travel);
            if (p.y > bandLow && p.y < bandHigh && !std::isnan(p.x)) inBand.push_back(p.x);
            if (p.y < bandLow - 0.2f) break;
        }
    }
    std::sort(inBand.begin(), inBand.end());
    // The way there counts as well, unless the puck is under a boulder already and must get
    // out: it must not pass under one to get to a target.
    const auto clear = [this, &inBand](float from, float to) {
        const float reach = halfWidth_ + kBoulderClearance;
        const float left = std::min(from, to) - reach;
        const float right = std::max(from, to) + reach;
        // The first spot right of the left edge is the only one that can be short of the right.
        const auto first = std::upper_bound(inBand.begin(), inBand.end(), left);
        return first == inBand.end() || !(*first < right);
    };
    const bool threatened = !clear(puck.x, puck.x);
    const auto safe = [&clear, puck, threatened](float x) { return clear(x, x) && (threatened || clear(puck.x, x)); };
    if (safe(target.x)) return target;
    // The nearest safe place, keeping the height.
    float bestX = target.x;
    float bestDistance = std::numeric_limits<float>::max();
    const float lo = kPlayfield.field.leftX + halfWidth_;
    const float hi = kPlayfield.field.rightX - halfWidth_;
    for (float x = lo; x <= hi; x += 0.2f) {
        if (!safe(x)) continue;
        const float distance = std::fabs(x - target.x);
        if (distance < bestDistance) {
            bestDistance = distance;
            bestX = x;
        }
    }
    return Vector2(bestX, std::min(target.y, kRestY));
}

// ---------------------------------------------------------------------------------------------
// Predictions

Vector2 Autoplay::FallPosition(const Seen& falling, size_t step, const float* travel) {
    // Constant pull with linear drag: v' = g - k v, solved in closed form.
    const float t = LookAheadTimes()[step];
    const float k = falling.drag;
    const Vector2 g{0.0f, falling.gravity};
    if (k < 1e-4f) return falling.position + falling.velocity * t + g * (0.5f * t * t);
    const Vector2 terminal = g * (1.0f / k);
    return falling.position + terminal * t + (falling.velocity - terminal) * travel[step];
}

const float* Autoplay::TravelCurve(float drag) const {
    if (drag < 1e-4f) return nullptr;
    for (const Curve& curve : curves_)
        if (curve.drag == drag) return curve.travel.data();
    // A handful of kinds fall in this game; anything beyond that takes the oldest one's place.
    constexpr size_t kKeptCurves = 8;
    if (curves_.size() == kKeptCurves) curves_.erase(curves_.begin());
    Curve& curve = curves_.emplace_back();
    curve.drag = drag;
    for (const float t : LookAheadTimes()) curve.travel.push_back((1.0f - std::exp(-drag * t)) / drag);
    return curve.travel.data();
}

Autoplay::Seen Autoplay::SeeBall(const game::Ball& ball) const {
    // What a player learns of how balls fly: they fall and slow as they do now, fly straight
    // while boosted (glowing in the boost colour), and nothing flies faster than the speed
    // limit an unboosted ball shows.
    const engine::Rigidbody2D& body = *ball.rb;
    Seen seen{body.position(), body.velocity(), ball.boosted()};
    seen.gravity = engine_.physics().gravity().y * body.gravityScale();
    seen.drag = body.drag();
    seen.speedLimit = ball.unboostedMaxVelocity();
    return seen;
}

Autoplay::Crossing Autoplay::ForecastBall(const game::Ball& ball, float lineY) const {
    return PredictBall(SeeBall(ball), lineY);
}

Autoplay::Crossing Autoplay::PredictBall(const Seen& ball, float lineY, float before) const {
    // Step the flight forward: gravity, drag, the speed limit, the walls and the barrier. The
    // bot does this for every ball every frame, so it keeps to plain numbers.
    float px = ball.position.x, py = ball.position.y;
    float vx = ball.velocity.x, vy = ball.velocity.y;
    const float limit = std::max(ball.velocity.magnitude(), ball.speedLimit);
    const float fall = (ball.straight ? 0.0f : ball.gravity) * kStep;
    const float slow = 1.0f / (1.0f + kStep * (ball.straight ? 0.0f : ball.drag));
    const float until = std::min(kHorizon, before);
    for (float t = 0.0f; t < until; t += kStep) {
        if (py <= lineY && vy < 0.0f)
            return {true, t, Vector2(std::clamp(px, kLeftBound, kRightBound), lineY), Vector2(vx, vy)};
        vy += fall;
        vx *= slow;
        vy *= slow;
        const Vector2 v = Vector2::ClampMagnitude(Vector2(vx, vy), limit);
        vx = v.x;
        vy = v.y;
        px += vx * kStep;
        py += vy * kStep;
        if (px < kLeftBound) {
            px = 2.0f * kLeftBound - px;
            vx = -vx;
        } else if (px > kRightBound) {
            px = 2.0f * kRightBound - px;
            vx = -vx;
        }
        if (py > kTopBound) {
            py = 2.0f * kTopBound - py;
            vy = -vy;
        }
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// The finger

void Autoplay::Touch(Vector2 world) {
    const engine::Camera* camera = engine_.render().mainCamera();
    if (!camera) {
        Lift();
        return;
    }
    // The finger stays on the screen and in the steering half.
    world.x = std::clamp(world.x, kPlayfield.field.leftX, kPlayfield.field.rightX);
    world.y = std::min(world.y, -0.1f);
    const engine::Vector3 screen = camera->WorldToScreenPoint(engine::Vector3(world.x, world.y, 0.0f));
    engine_.input().SetScriptedTouch(Vector2(screen.x, screen.y));
    touching_ = true;
}

void Autoplay::Lift() {
    if (!touching_) return;
    engine_.input().SetScriptedTouch(std::nullopt);
    touching_ = false;
}

}  // namespace app
