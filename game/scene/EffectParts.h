#pragma once
/// The small parts every content builder puts on its objects: bursts of particles, effect
/// objects that remove themselves, sounds on the SFX group, and sprites fitted to a size.

#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Math.h"
#include "platform/core/Template.h"

namespace engine {
class AudioSource;
class GameObject;
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine

namespace game {

class SceneContent;

/// A short burst of particles: they shrink to nothing and fade to clear as they go.
struct BurstDef {
    /// Particles in the burst.
    int count = 10;
    /// Slowest and fastest start speed, world units per second.
    float speedMin = 1.0f;
    float speedMax = 3.0f;
    /// Start size, world units.
    float size = 0.1f;
    /// Seconds an effect object lives; its particles live 80 % of that.
    float lifetime = 0.5f;
    /// Start colour.
    engine::Color color = engine::Color::White();
    /// Particle look by name; none gives the plain soft dot.
    const char* sprite = nullptr;
    /// Particles start anywhere within this circle, world units.
    float emitRadius = 0.0f;
    /// Draw order among sprites; none keeps the particle system's own.
    std::optional<int> sortingOrder = std::nullopt;
};

/// Puts the burst's particle system on `holder`.
engine::ParticleSystem& AddBurstParticles(engine::GameObject& holder, const SceneContent& content,
                                          const BurstDef& burst, bool playOnAwake);

/// A template of an effect object: the burst, played at once, an optional sound, and gone
/// after the burst's lifetime (with a camera shake when `shake`).
const engine::Template& AddBurstEffect(SceneContent& content, std::string name, BurstDef burst,
                                       const std::string& sound = {}, bool shake = false);

/// A sound source on the SFX group.
engine::AudioSource& AddSound(engine::GameObject& holder, const SceneContent& content, std::string_view clip,
                              bool playOnAwake = false);

/// A sprite on its own child, scaled so that the drawing fills `size` whatever box it was drawn
/// in; the parent's colliders keep their own size.
engine::SpriteRenderer& AddFittedSprite(engine::GameObject& parent, const SceneContent& content, std::string childName,
                                        std::string_view sprite, engine::Vector2 size, int order);

}  // namespace game
