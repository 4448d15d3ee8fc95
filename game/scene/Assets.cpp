/*
 * Keeps four name-keyed maps, for sprites, trail materials, sounds and animation clips, plus one
 * set of names that were asked for but have nothing real behind them. A lookup that misses stores
 * its placeholder in the map, so the const getters do change the mutable members, and later
 * lookups of that name share one object. Add replaces such an entry and clears the name's mark,
 * while the Has checks and SpritesUnder treat a marked name as absent. Because one set serves all
 * four maps, a name must belong to a single kind of asset.
 */
#include "game/scene/Assets.h"

#include "platform/core/Log.h"

// A name nobody registered gets a plain placeholder (and is listed by MissingNames), so a
// scene with a wrong name still runs and a test can find the name.
namespace game {

Assets::Assets() = default;

// The warning comes once per name, because the placeholder stored at the end makes the next call
// return at the first check.
engine::Sprite Assets::sprite(std::string_view name) const {
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return it->second;
    engine::Log::Warning("no drawing for sprite \"" + std::string(name) + "\"; using a plain look");
    placeholders_.emplace(name);
    auto placeholder = std::make_shared<engine::SpriteAsset>();
    placeholder->name = std::string(name);
    return sprites_.emplace(std::string(name), placeholder).first->second;
}

// Unlike sprite and clip, a miss here logs nothing; the name is just recorded in the placeholder
// set.
engine::Material Assets::trailMaterial(std::string_view name) const {
    auto it = materials_.find(name);
    if (it != materials_.end()) return it->second;
    placeholders_.emplace(name);
    auto placeholder = std::make_shared<engine::TrailMaterial>();
    placeholder->name = std::string(name);
    return materials_.emplace(std::string(name), placeholder).first->second;
}

engine::AudioClip Assets::clip(std::string_view name) const {
    auto it = clips_.find(name);
    if (it != clips_.end()) return it->second;
    engine::Log::Warning("no sound \"" + std::string(name) + "\"; using silence");
    placeholders_.emplace(name);
    auto placeholder = std::make_shared<engine::AudioClipAsset>();
    placeholder->name = std::string(name);
    return clips_.emplace(std::string(name), placeholder).first->second;
}

std::shared_ptr<const engine::AnimationClip> Assets::animation(std::string_view name) const {
    auto it = animations_.find(name);
    if (it != animations_.end()) return it->second;
    placeholders_.emplace(name);
    auto placeholder = std::make_shared<engine::AnimationClip>();
    placeholder->name = std::string(name);
    return animations_.emplace(std::string(name), placeholder).first->second;
}

void Assets::Add(engine::Sprite s) {
    placeholders_.erase(s->name);
    // std::move is only a cast here, so the name can still be read as the key; the pointer itself
    // moves when the assignment runs.
    sprites_[s->name] = std::move(s);
}
void Assets::Add(engine::Material m) {
    placeholders_.erase(m->name);
    materials_[m->name] = std::move(m);
}
void Assets::Add(engine::AudioClip c) {
    placeholders_.erase(c->name);
    clips_[c->name] = std::move(c);
}
void Assets::Add(std::shared_ptr<const engine::AnimationClip> a) {
    placeholders_.erase(a->name);
    // A caller that fetched the placeholder earlier keeps that object, since only the map's
    // pointer changes. Add clips before building whatever uses them.
    animations_[a->name] = std::move(a);
}

bool Assets::HasSprite(std::string_view name) const { return Has(sprites_, placeholders_, name); }
bool Assets::HasTrailMaterial(std::string_view name) const { return Has(materials_, placeholders_, name); }
bool Assets::HasClip(std::string_view name) const { return Has(clips_, placeholders_, name); }
bool Assets::HasAnimation(std::string_view name) const { return Has(animations_, placeholders_, name); }

std::vector<engine::Sprite> Assets::SpritesUnder(const std::vector<std::string_view>& prefixes) const {
    std::vector<engine::Sprite> found;
    for (const auto& [name, sprite] : sprites_) {
        if (placeholders_.count(name)) continue;
        for (const std::string_view prefix : prefixes)
            if (std::string_view(name).starts_with(prefix)) {
                found.push_back(sprite);
                // One match is enough: with the prefixes "ball/" and "ball/1", the sprite
                // "ball/12" is still listed once.
                break;
            }
    }
    return found;
}

void RegisterAssets(Assets& assets) {
    RegisterLooks(assets);
    RegisterSounds(assets);
}

}  // namespace game
