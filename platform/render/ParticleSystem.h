#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Sprite.h"

namespace engine {

class Random;
class RenderSystem;

/// Bursts and continuous emission of small sprites that move, shrink and fade over their life.
/// Particles live in the world: they stay where they were emitted when the object moves.
/// With `playOnAwake` it starts on its first frame, at the position the object has then.
class ParticleSystem : public Component {
public:
    // Emission.
    int burstCount = 12;        // particles emitted at once by Play()
    float rateOverTime = 0.0f;  // particles per second while playing
    float duration = 0.5f;      // seconds of emission after Play(); 0 with looping = endless
    bool looping = false;
    bool playOnAwake = true;
    bool useUnscaledTime = false;
    int maxParticles = 500;
    // Each particle.
    float startLifetime = 0.6f;
    float startSpeedMin = 1.0f, startSpeedMax = 3.0f;
    float spreadDegrees = 360.0f;             // around the object's up direction
    float startSize = 0.15f, endSize = 0.0f;  // world units (diameter), over the life
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0.0f);
    float gravity = 0.0f;     // world units per second², downwards
    float damping = 0.0f;     // share of speed lost per second
    float emitRadius = 0.0f;  // particles start anywhere within this circle
    Sprite sprite;            // null: a soft dot
    int sortingOrder = 5;
    bool additive = true;  // glows add light

    /// Starts emitting: one burst of `burstCount` on the next advance, then `rateOverTime`
    /// for `duration` seconds (for ever when looping with duration 0).
    void Play();
    /// Stops emitting; particles already out live their life.
    void Stop();
    /// Drops every particle at once.
    void Clear() { particles_.clear(); }
    /// Emitting, about to, or particles still alive.
    bool IsPlaying() const {
        return playing_ || burstPending_ || (playOnAwake && !awakeHandled_) || !particles_.empty();
    }
    /// Emits `count` particles now, at the object's position.
    void Emit(int count, Random& random);

    struct Particle {
        Vector2 position, velocity;
        float age = 0.0f, lifetime = 1.0f;
    };
    const std::vector<Particle>& particles() const { return particles_; }
    /// Colour and size of a particle at its age (for drawing and tests).
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

    /// Frame step 7, called by the render system.
    /// `share` of every burst and of the rate is emitted (at least one particle per burst):
    /// fewer particles for players who want less motion on the screen.
    void Advance(float deltaTime, float unscaledDeltaTime, Random& random, float share = 1.0f);

    void OnAttached() override;
    void OnDetaching() override;

private:
    friend class RenderSystem;
    /// Tells the render system there is work for this system's advance.
    void Wake();

    RenderSystem* render_ = nullptr;
    bool listed_ = false;  // on the render system's list of busy systems
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool burstPending_ = false;
    bool awakeHandled_ = false;
    float elapsed_ = 0.0f;
    float emitCarry_ = 0.0f;
};

}  // namespace engine
