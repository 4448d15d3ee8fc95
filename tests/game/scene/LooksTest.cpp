// The drawings and clips the scene content asks for by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "game/Names.h"
#include "game/scene/Assets.h"
#include "platform/render/SpriteCache.h"

namespace game {
namespace {

// Mixes generated families, numbered as the loops count, with a fixed list of single names. Balls
// count from 0 to 63 but blocks from 1 to 5, so "block/0" is not asked for. A look the content
// starts to use is checked for blankness only once its name is added here.
std::vector<std::string> SpriteNames() {
    std::vector<std::string> names;
    for (int i = 0; i < 64; ++i) names.push_back("ball/" + std::to_string(i));
    for (int h = 1; h <= 5; ++h) names.push_back("block/" + std::to_string(h));
    for (int i = 0; i < 3; ++i) {
        names.push_back("puck/" + std::to_string(i));
        names.push_back("puck/clone/" + std::to_string(i));
    }
    for (const char* n :
         {"shield/outer", "shield/inner", "barrier/whole", "barrier/weak", "barrier/breaking", "pickup/split",
          "pickup/phase", "pickup/slowmo", "pickup/gun", "pickup/shift", "pickup/health", "boulder", "cuboid", "bullet",
          "gun/sight", "fx/hit", "fx/break", "fx/shield", "fx/explosion", "health/node", "ui/panel", "ui/button",
          "ui/sfx_on", "ui/sfx_off", "ui/music_on", "ui/music_off", "ball/magnet",
          // the names the block and puck content ask for as well
          "block/body", "block/base", "bar/base", "bar/1", "bar/5", "block/shield_outer", "block/shield_inner",
          "bar/shield_outer", "bar/shield_inner", "block/magnet", "puck/gun", "wall"})
        names.push_back(n);
    return names;
}

/// The drawing at 32 pixels per world unit.
std::vector<uint32_t> Pixels(const engine::SpriteAsset& s, int& w, int& h) {
    // The glow surrounds the shape, so it counts on both sides: a width of 1 with a glow of 0.25
    // gives (1 + 0.5) * 32 = 48 pixels. The cast drops any fraction, and the floor of 4 keeps a
    // very thin drawing from shrinking to no pixels.
    w = std::max(4, static_cast<int>((s.width + 2 * s.glow) * 32));
    h = std::max(4, static_cast<int>((s.height + 2 * s.glow) * 32));
    const auto raw = engine::SpriteCache::Rasterise(s, w, h);
    // Copying the pixels lets them outlive the raster buffer and be compared by value.
    return std::vector<uint32_t>(raw.get(), raw.get() + static_cast<size_t>(w) * h);
}

TEST(Looks, EveryNamedLookIsDrawnAndNotBlank) {
    Assets assets;
    RegisterLooks(assets);
    for (const std::string& name : SpriteNames()) {
        // An unknown name still yields a usable placeholder, so this must stop the test before the
        // size and pixel checks judge the wrong drawing.
        ASSERT_TRUE(assets.HasSprite(name)) << name;
        const engine::Sprite s = assets.sprite(name);
        EXPECT_GT(s->width, 0.0f) << name;
        EXPECT_GT(s->height, 0.0f) << name;
        int w = 0, h = 0;
        const std::vector<uint32_t> px = Pixels(*s, w, h);
        // The top byte of a pixel is read as its alpha, and anything up to 32 of 255 counts as
        // empty. More than a fiftieth must be filled: 48 by 48 is 2304 pixels, 2304 / 50 is 46, so
        // 47 are enough.
        const size_t opaque = std::count_if(px.begin(), px.end(), [](uint32_t p) { return (p >> 24) > 32; });
        EXPECT_GT(opaque, px.size() / 50) << name << " is (nearly) blank";
    }
}

TEST(Looks, The64BallsAreAllDifferentAndEachHasItsTrail) {
    Assets assets;
    RegisterLooks(assets);
    // The set compares whole pixel vectors, so two balls that draw alike collapse into one entry
    // and leave the size below 64.
    std::set<std::vector<uint32_t>> seen;
    for (int i = 0; i < 64; ++i) {
        int w = 0, h = 0;
        seen.insert(Pixels(*assets.sprite("ball/" + std::to_string(i)), w, h));
        ASSERT_TRUE(assets.HasTrailMaterial("trail/" + std::to_string(i)));
        const engine::Material m = assets.trailMaterial("trail/" + std::to_string(i));
        EXPECT_GT(m->tint.a, 0.0f);
    }
    EXPECT_EQ(seen.size(), 64u);
}

TEST(Looks, EveryAnimationStateTheGamePlaysHasAClip) {
    Assets assets;
    RegisterLooks(assets);
    // (The barrier's clips are built with the barrier, on its animators.)
    for (const char* name : {states::kBlockSpawn, states::kBlockHit, states::kShieldPulse, states::kShake1,
                             states::kShake2, states::kBigShake, states::kGameOverLoad, states::kBallPurchased}) {
        ASSERT_TRUE(assets.HasAnimation(name)) << name;
        const auto clip = assets.animation(name);
        EXPECT_GT(clip->length, 0.0f) << name;
        EXPECT_FALSE(clip->tracks.empty()) << name;
    }
    // Shakes come back to rest, so the camera ends where it started.
    for (const char* name : {"Shake1", "Shake2", "BigShake"})
        for (const auto& track : assets.animation(name)->tracks) EXPECT_FLOAT_EQ(track.Sample(1e3f), 0.0f) << name;
}

TEST(Looks, UnknownNamesGiveAPlaceholderThatDoesNotCountAsDrawn) {
    Assets assets;
    RegisterLooks(assets);
    // The placeholder is fetched before HasSprite is asked, so the test also shows that handing it
    // out does not make the name count as registered.
    const engine::Sprite missing = assets.sprite("ball/999");
    ASSERT_NE(missing, nullptr);
    EXPECT_FALSE(assets.HasSprite("ball/999"));
}

}  // namespace
}  // namespace game
