/*
 * Runs one emitter's particles on the CPU. Play and Stop only set flags; Advance does the work
 * each frame, ageing and moving what is out, dropping the dead, then emitting through Emit. Wake
 * puts the system on the render system's busy list, which it leaves once IsPlaying turns false, so
 * whatever gives it new work has to call Wake.
 */
#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderSystem.h"

namespace engine {

// A new system is busy until its first advance has seen whether it plays on awake.
void ParticleSystem::OnAttached() {
    render_ = &engine().render();
    Wake();
}

void ParticleSystem::OnDetaching() {
    if (listed_) render_->Forget(*this);
}

void ParticleSystem::Wake() {
    // Before attachment there is no list to join; OnAttached calls this again.
    if (!listed_ && render_) render_->Wake(*this);
}

void ParticleSystem::Play() {
    Wake();
    awakeHandled_ = true;
    playing_ = true;
    burstPending_ = true;
    elapsed_ = 0.0f;
    emitCarry_ = 0.0f;
}

void ParticleSystem::Stop() {
    // Marking awake as handled lets a Stop before the first advance cancel play on awake.
    awakeHandled_ = true;
    playing_ = false;
    burstPending_ = false;
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    const float t = p.lifetime > 0.0f ? Mathf::Clamp01(p.age / p.lifetime) : 1.0f;
    return Color::Lerp(startColor, endColor, t);
}

float ParticleSystem::SizeOf(const Particle& p) const {
    const float t = p.lifetime > 0.0f ? Mathf::Clamp01(p.age / p.lifetime) : 1.0f;
    return startSize + (endSize - startSize) * t;
}

void ParticleSystem::Emit(int count, Random& random) {
    Wake();
    const Vector2 origin = transform().position().xy();
    const float upAngle = transform().rotation().angle() + 90.0f;
    // Particles beyond maxParticles are dropped, not held back for later.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p;
        const float angle = (upAngle + random.Range(-0.5f * spreadDegrees, 0.5f * spreadDegrees)) * Mathf::Deg2Rad;
        const float speed = random.Range(startSpeedMin, startSpeedMax);
        p.velocity = Vector2{std::cos(angle), std::sin(angle)} * speed;
        p.position = origin;
        if (emitRadius > 0.0f) {
            const float a = random.Range(0.0f, 2.0f * Mathf::PI);
            // The square root spreads particles evenly over the circle's area: a draw of 0.25
            // lands at half the radius.
            const float r = emitRadius * std::sqrt(random.value());
            p.position += Vector2{std::cos(a), std::sin(a)} * r;
        }
        p.lifetime = startLifetime;
        particles_.push_back(p);
    }
}

void ParticleSystem::Advance(float deltaTime, float unscaledDeltaTime, Random& random, float share) {
    const float kept = std::clamp(share, 0.0f, 1.0f);
    // With 12 particles, a share of 0.3 gives 4 and a share of 0 still gives 1.
    const int burst = kept >= 1.0f || burstCount <= 0
                          ? burstCount
                          : std::max(1, static_cast<int>(std::lround(static_cast<float>(burstCount) * kept)));
    if (!awakeHandled_) {
        awakeHandled_ = true;
        if (playOnAwake) Play();
    }
    const float dt = useUnscaledTime ? unscaledDeltaTime : deltaTime;

    // Particles already out move and age.
    const float keep = std::max(0.0f, 1.0f - damping * dt);
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.velocity *= keep;
        p.position += p.velocity * dt;
    }
    // Done before emitting, so the freed places count towards maxParticles.
    particles_.erase(
        std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.lifetime; }),
        particles_.end());

    // New ones: the burst first, then the rate over the emission time.
    if (burstPending_) {
        burstPending_ = false;
        Emit(burst, random);
    }
    if (!playing_) return;
    if (rateOverTime > 0.0f) {
        emitCarry_ += rateOverTime * kept * dt;
        // The fraction carries over: at 20 per second and 0.016 s frames, the fourth reaches 1.28,
        // emits 1 and keeps 0.28.
        const int n = static_cast<int>(emitCarry_);
        emitCarry_ -= static_cast<float>(n);
        Emit(n, random);
    }
    elapsed_ += dt;
    if (duration > 0.0f && elapsed_ >= duration) {
        if (looping) {
            // Keeping the overshoot holds the loop's rhythm whatever the frame length.
            elapsed_ -= duration;
            Emit(burst, random);
        } else {
            playing_ = false;
        }
    }
}

}  // namespace engine
