#include "app/BeginnerHand.h"

#include <algorithm>
#include <cmath>

namespace app {

using engine::Vector2;

namespace {
// Frame times add up with rounding: a sighting this much short of the reaction time counts.
constexpr double kTimeSlack = 1e-4;
}  // namespace

BeginnerHand::BeginnerHand(uint64_t seed, BeginnerHandDef def) : def_(def), random_(seed) { Reset(); }

void BeginnerHand::Reset() {
    sightings_.clear();
    now_ = 0.0;
    finger_ = Vector2(0.5f * (def_.leftX + def_.rightX), def_.restY);
    following_ = false;
    error_ = 0.0f;
    flick_ = Flick::Ready;
}

Vector2 BeginnerHand::Step(float dt, float puckTop, const std::vector<BallSeen>& balls) {
    // 1. The eye: the lowest ball on its way down is the one that needs the puck first.
    now_ += dt;
    Sighting sight{now_, false, {}, puckTop};
    for (const BallSeen& ball : balls) {
        if (ball.velocity.y >= 0.0f) continue;
        if (!sight.falling || ball.position.y < sight.ball.position.y) sight.ball = ball;
        sight.falling = true;
    }
    sightings_.push_back(sight);
    // Only the newest sighting a reaction time old, and the newer ones, are still to act on.
    while (sightings_.size() >= 2 && now_ - sightings_[1].time >= def_.reactionTime - kTimeSlack)
        sightings_.erase(sightings_.begin());

    // 2. The hand, on what the eye saw a moment ago.
    const Sighting* seen = Recalled();
    if (!seen) return finger_;
    if (seen->falling) {
        // Every fall is followed a little off: the error holds until the ball goes up again.
        if (!following_) error_ = random_.Range(-def_.aimError, def_.aimError);
        following_ = true;
        MoveFingerSideways(dt, seen->ball.position.x + error_);
    } else {
        following_ = false;
    }
    MoveFingerUpAndDown(dt, *seen);
    return finger_;
}

const BeginnerHand::Sighting* BeginnerHand::Recalled() const {
    if (sightings_.empty() || now_ - sightings_.front().time < def_.reactionTime - kTimeSlack) return nullptr;
    return &sightings_.front();
}

void BeginnerHand::MoveFingerSideways(float dt, float towardX) {
    const float step = def_.fingerSpeed * dt;
    const float x = std::clamp(towardX, def_.leftX, def_.rightX);
    finger_.x += std::clamp(x - finger_.x, -step, step);
}

void BeginnerHand::MoveFingerUpAndDown(float dt, const Sighting& seen) {
    switch (flick_) {
        case Flick::Ready: {
            // About to land on the puck: flick up into it.
            if (!seen.falling || std::fabs(seen.ball.position.x - finger_.x) > def_.flickReach) return;
            const float above = seen.ball.position.y - seen.puckTop;
            if (above > 0.0f && above <= -seen.ball.velocity.y * def_.flickLead) flick_ = Flick::Rising;
            return;
        }
        case Flick::Rising:
            finger_.y = std::min(finger_.y + def_.flickSpeed * dt, def_.restY + def_.flickRise);
            if (finger_.y >= def_.restY + def_.flickRise) flick_ = Flick::Settling;
            return;
        case Flick::Settling:
            finger_.y = std::max(finger_.y - def_.fingerSpeed * dt, def_.restY);
            if (finger_.y <= def_.restY) flick_ = Flick::Ready;
            return;
    }
}

}  // namespace app
