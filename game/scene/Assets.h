#pragma once
/// Every look and sound of the game, made by code at start-up: sprites drawn with Cairo,
/// trail materials, animation clips and synthesised sounds, found by name.
///
/// Names are paths such as "ball/12", "block/3", "puck/0", "sfx/block_hit". Asking for a
/// name that has no drawing gives a plain placeholder look (and one warning), never null.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/render/Animator.h"
#include "platform/render/Sprite.h"
#include "platform/render/TrailRenderer.h"

namespace game {

class Assets {
public:
    Assets();

    engine::Sprite sprite(std::string_view name) const;
    engine::Material trailMaterial(std::string_view name) const;
    engine::AudioClip clip(std::string_view name) const;
    std::shared_ptr<const engine::AnimationClip> animation(std::string_view name) const;

    void Add(engine::Sprite sprite);
    void Add(engine::Material material);
    void Add(engine::AudioClip clip);
    void Add(std::shared_ptr<const engine::AnimationClip> animation);

    /// Whether a real drawing, material, sound or clip of that name was added (placeholders
    /// handed out for unknown names don't count).
    bool HasSprite(std::string_view name) const;
    bool HasTrailMaterial(std::string_view name) const;
    bool HasClip(std::string_view name) const;
    bool HasAnimation(std::string_view name) const;
    /// The sprites whose names start with one of `prefixes`, in name order.
    std::vector<engine::Sprite> SpritesUnder(const std::vector<std::string_view>& prefixes) const;
    /// The names that were asked for and had nothing real behind them, so far: a scene that
    /// asks for a look or sound nobody made shows up here.
    std::vector<std::string> MissingNames() const { return {placeholders_.begin(), placeholders_.end()}; }

private:
    template <class Map>
    static bool Has(const Map& map, const std::set<std::string, std::less<>>& placeholders, std::string_view name) {
        return map.find(name) != map.end() && placeholders.find(name) == placeholders.end();
    }
    mutable std::set<std::string, std::less<>> placeholders_;
    mutable std::map<std::string, engine::Sprite, std::less<>> sprites_;
    mutable std::map<std::string, engine::Material, std::less<>> materials_;
    mutable std::map<std::string, engine::AudioClip, std::less<>> clips_;
    mutable std::map<std::string, std::shared_ptr<const engine::AnimationClip>, std::less<>> animations_;
};

/// Every look of the game, drawn with Cairo (see Looks.cpp for the names and sizes), and the
/// animation clips by state name. Drawings are resolution-free: each is rasterised where it
/// is first shown, at the pixel density it is shown at, so registering costs next to nothing.
void RegisterLooks(Assets& assets);

/// Every sound of the game, synthesised on first play (see Sounds.cpp for the names).
void RegisterSounds(Assets& assets);

/// Both of the above: what the main scene calls first.
void RegisterAssets(Assets& assets);

}  // namespace game
