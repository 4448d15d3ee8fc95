/*
 * Fits objects with particle bursts, sound sources and scaled sprites, looking assets up by name
 * in the content. AddBurstParticles, AddSound and AddFittedSprite act at once on the object they
 * are given, so template callbacks can call them while an object is being built. AddBurstEffect
 * instead registers a template that joins the first two with an FX component, which sets how long
 * the object lasts.
 */
#include "game/scene/EffectParts.h"

#include <utility>

#include "game/Names.h"
#include "game/audio_fx/FX.h"
#include "game/scene/SceneContent.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

using namespace engine;

ParticleSystem& AddBurstParticles(GameObject& holder, const SceneContent& content, const BurstDef& burst,
                                  bool playOnAwake) {
    auto& particles = holder.AddComponent<ParticleSystem>();
    particles.burstCount = burst.count;
    particles.startSpeedMin = burst.speedMin;
    particles.startSpeedMax = burst.speedMax;
    particles.startSize = burst.size;
    particles.endSize = 0.0f;
    // The particles end before the effect object does: a burst lifetime of 0.5 s gives 0.4 s of
    // particles and 0.1 s to spare.
    particles.startLifetime = burst.lifetime * 0.8f;
    particles.startColor = burst.color;
    particles.endColor = burst.color.WithAlpha(0.0f);
    particles.emitRadius = burst.emitRadius;
    particles.playOnAwake = playOnAwake;
    if (burst.sortingOrder) particles.sortingOrder = *burst.sortingOrder;
    if (burst.sprite) particles.sprite = content.assets.sprite(burst.sprite);
    return particles;
}

const Template& AddBurstEffect(SceneContent& content, std::string name, BurstDef burst, const std::string& sound,
                               bool shake) {
    // The callback runs after this function has returned, so it copies the burst and the sound
    // name. The content is held by reference and must outlive the template, as must the text that
    // burst.sprite points to.
    return content.AddTemplate(std::move(name), [&content, burst, sound, shake](GameObject& root) {
        AddBurstParticles(root, content, burst, true);
        if (!sound.empty()) AddSound(root, content, sound, true);
        // Effects tidy themselves away.
        auto& fx = root.AddComponent<FX>();
        fx.lifetime = burst.lifetime;
        fx.cameraShake = shake;
    });
}

AudioSource& AddSound(GameObject& holder, const SceneContent& content, std::string_view clip, bool playOnAwake) {
    auto& source = holder.AddComponent<AudioSource>();
    source.clip = content.assets.clip(clip);
    source.mixerGroup = mixer::kSFXGroup;
    source.playOnAwake = playOnAwake;
    return source;
}

SpriteRenderer& AddFittedSprite(GameObject& parent, const SceneContent& content, std::string childName,
                                std::string_view sprite, Vector2 size, int order) {
    GameObject& holder = parent.scene().CreateObject(std::move(childName), &parent.transform());
    auto& renderer = holder.AddComponent<SpriteRenderer>();
    renderer.sprite = content.assets.sprite(sprite);
    renderer.sortingOrder = order;
    // A missing sprite or a zero side counts as 1, which keeps the division valid. A drawing 0.5
    // wide fitted to 1.0 gets a scale of 2.
    const float w = renderer.sprite && renderer.sprite->width > 0.0f ? renderer.sprite->width : 1.0f;
    const float h = renderer.sprite && renderer.sprite->height > 0.0f ? renderer.sprite->height : 1.0f;
    holder.transform().SetLocalScale(Vector2(size.x / w, size.y / h));
    return renderer;
}

}  // namespace game
