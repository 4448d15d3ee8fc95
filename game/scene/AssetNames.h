#pragma once
/// Names of the looks and sounds: Looks.cpp and Sounds.cpp register them, the content
/// builders ask for them. Spelt once here, so a wrong name fails to compile. Pickups are
/// named by their kind ("pickup/<kind>", "sfx/pickup/<kind>"); a block's looks by its prefix
/// ("block" or "bar").

#include <string>

namespace game {

/// Sprites and trail materials.
namespace sprites {
inline constexpr const char* kBallMagnet = "ball/magnet";
inline constexpr const char* kBlockBody = "block/body";
inline constexpr const char* kBlockBase = "block/base";
inline constexpr const char* kBarBase = "bar/base";
inline constexpr const char* kShieldOuter = "shield/outer";
inline constexpr const char* kShieldInner = "shield/inner";
inline constexpr const char* kBlockShieldOuter = "block/shield_outer";
inline constexpr const char* kBlockShieldInner = "block/shield_inner";
inline constexpr const char* kBarShieldOuter = "bar/shield_outer";
inline constexpr const char* kBarShieldInner = "bar/shield_inner";
inline constexpr const char* kBlockMagnet = "block/magnet";
inline constexpr const char* kBarrierWhole = "barrier/whole";
inline constexpr const char* kBarrierWeak = "barrier/weak";
inline constexpr const char* kBarrierBreaking = "barrier/breaking";
inline constexpr const char* kBarrierGlow = "barrier/glow";
inline constexpr const char* kWall = "wall";
inline constexpr const char* kGunSight = "gun/sight";
inline constexpr const char* kPuckGun = "puck/gun";
inline constexpr const char* kBullet = "bullet";
inline constexpr const char* kBoulder = "boulder";
inline constexpr const char* kCuboid = "cuboid";
inline constexpr const char* kFxHit = "fx/hit";
inline constexpr const char* kFxBreak = "fx/break";
inline constexpr const char* kFxShield = "fx/shield";
inline constexpr const char* kFxExplosion = "fx/explosion";
inline constexpr const char* kHealthNode = "health/node";
inline constexpr const char* kUiPanel = "ui/panel";
inline constexpr const char* kUiButton = "ui/button";
inline constexpr const char* kUiSpotlight = "ui/spotlight";
inline constexpr const char* kUiSfxOn = "ui/sfx_on";
inline constexpr const char* kUiSfxOff = "ui/sfx_off";
inline constexpr const char* kUiMusicOn = "ui/music_on";
inline constexpr const char* kUiMusicOff = "ui/music_off";

/// Indexed looks: the ball looks and their trails by ball index, the puck's modes and their
/// after-images by mode.
inline std::string Ball(int index) { return "ball/" + std::to_string(index); }
inline std::string Trail(int index) { return "trail/" + std::to_string(index); }
inline std::string Puck(int mode) { return "puck/" + std::to_string(mode); }
inline std::string PuckClone(int mode) { return "puck/clone/" + std::to_string(mode); }
}  // namespace sprites

/// Sound clips.
namespace sounds {
inline constexpr const char* kBlockHit = "sfx/block_hit";
inline constexpr const char* kBlockBreak = "sfx/block_break";
inline constexpr const char* kShieldHit = "sfx/shield_hit";
inline constexpr const char* kBarrierBreak = "sfx/barrier_break";
inline constexpr const char* kExplosion = "sfx/explosion";
inline constexpr const char* kCuboid = "sfx/cuboid";
inline constexpr const char* kGun = "sfx/gun";
inline constexpr const char* kBallLost = "sfx/ball_lost";
inline constexpr const char* kLastBallLost = "sfx/last_ball_lost";
inline constexpr const char* kGameOver = "sfx/game_over";
inline constexpr const char* kClick = "sfx/click";
inline constexpr const char* kPurchase = "sfx/purchase";
inline constexpr const char* kPuckHit = "sfx/puck_hit";
inline constexpr const char* kGunFire = "sfx/gun_fire";
inline constexpr const char* kLaunch = "sfx/launch";
inline constexpr const char* kPuckDestroy = "sfx/puck_destroy";
inline constexpr const char* kPuckRespawn = "sfx/puck_respawn";
inline constexpr const char* kHealthBreak = "sfx/health_break";
inline constexpr const char* kBarrierBreakLow = "sfx/barrier_break_low";

/// The puck hit's pitch variants, and the music's layers (loops of equal length).
inline std::string PuckHit(int variant) { return "sfx/puck_hit/" + std::to_string(variant); }
inline std::string Music(int layer) { return "music/" + std::to_string(layer); }
inline constexpr int kMusicLayers = 3;
}  // namespace sounds

}  // namespace game
