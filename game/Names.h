#pragma once
/// Names that join two sides of the game: one side sets or schedules by the name, the other
/// finds, cancels or plays by it. Each is spelt once, here, so a typo fails to compile instead
/// of quietly matching nothing. The texts are the ones the scene, the mixer and the stored
/// record have always used; changing one changes what is found (or, for the preference key,
/// where the record lives).

namespace game {

/// Object tags, set by the scene's templates and compared by the behaviours and the bot.
namespace tags {
inline constexpr const char* kBall = "Ball";  // the ball's root and its collider child
inline constexpr const char* kBallWallCollider = "Ball Wall Collider";
inline constexpr const char* kBlock = "Block";
inline constexpr const char* kShield = "Shield";
inline constexpr const char* kPuck = "Puck";  // each of the puck's mode colliders
inline constexpr const char* kPowerup = "Powerup";
inline constexpr const char* kBoulder = "Boulder";
inline constexpr const char* kCuboid = "Cuboid";
}  // namespace tags

/// Names of scheduled calls, used by whoever schedules them and whoever cancels them.
namespace calls {
inline constexpr const char* kCheckForBalls = "CheckForBalls";  // on the game controller
inline constexpr const char* kCheckForBlocks = "CheckForBlocks";
inline constexpr const char* kUpdateScore = "UpdateScore";
inline constexpr const char* kUpdateCuboids = "UpdateCuboids";
inline constexpr const char* kAutosave = "Autosave";
inline constexpr const char* kEndlessScoreIncrease = "EndlessScoreIncrease";
inline constexpr const char* kFixSplitRotation = "FixSplitRotation";
inline constexpr const char* kFireGun = "FireGun";
}  // namespace calls

/// The mixer's groups and named parameters, as the scene's sounds and the game's switches
/// use them.
namespace mixer {
inline constexpr const char* kSFXGroup = "SFX";
inline constexpr const char* kMusicGroup = "Music";
inline constexpr const char* kSFXVolume = "SFXVolume";      // dB
inline constexpr const char* kMusicVolume = "MusicVolume";  // dB
inline constexpr const char* kMasterPitch = "MasterPitch";  // factor
}  // namespace mixer

/// Animation states: the clip a template's animator holds and the name a behaviour plays.
namespace states {
inline constexpr const char* kBlockSpawn = "Block Spawn";
inline constexpr const char* kBlockHit = "Block Hit";
inline constexpr const char* kShieldPulse = "Shield Pulse";
inline constexpr const char* kBarrierIdle = "Static";
inline constexpr const char* kBarrierWeak = "Barrier Weak";
inline constexpr const char* kBarrierBreak = "Barrier Break";
inline constexpr const char* kBarrierRestore = "Barrier Restore";
inline constexpr const char* kShake1 = "Shake1";
inline constexpr const char* kShake2 = "Shake2";
inline constexpr const char* kBigShake = "BigShake";
inline constexpr const char* kGameOverLoad = "Game Over Load";
inline constexpr const char* kBallPurchased = "Ball Purchased";
inline constexpr const char* kCapsuleOrbit = "Capsule Orbit";
inline constexpr const char* kCloneFade = "Clone Fade";
}  // namespace states

/// Templates one part of the scene builds and another finds by name.
namespace prefabs {
inline constexpr const char* kBall = "Ball";
inline constexpr const char* kBoulder = "Boulder";
inline constexpr const char* kCuboid = "Cuboid";
inline constexpr const char* kExplosion = "Explosion";
inline constexpr const char* kHealthPowerup = "Health Powerup";
inline constexpr const char* kSplitPowerup = "Split Powerup";  // the pickups a block may drop
inline constexpr const char* kPuckPowerup = "Puck Powerup";
inline constexpr const char* kPhasePowerup = "Phase Powerup";
inline constexpr const char* kSlowMotionPowerup = "Slow Motion Powerup";
inline constexpr const char* kGunPowerup = "Gun Powerup";
inline constexpr const char* kPlayerBullet = "Player Bullet";
inline constexpr const char* kPhaseEndBuster = "Phase End Buster";
inline constexpr const char* kSpawnChecker = "Spawn Checker";
inline constexpr const char* kBlock = "Block";
}  // namespace prefabs

/// Scene objects made by name and found again by it.
namespace objects {
inline constexpr const char* kMainCamera = "Main Camera";
}  // namespace objects

/// Why a game ended, as the controller records it and the run summary reports it.
namespace end_causes {
inline constexpr const char* kBalls = "balls";
inline constexpr const char* kLine = "line";
inline constexpr const char* kPuck = "puck";
inline constexpr const char* kQuit = "quit";
}  // namespace end_causes

/// The preference key the save record is stored under.
inline constexpr const char* kSaveKey = "save";
/// The preference key of the mode last played, kept apart from the save record.
inline constexpr const char* kLastModeKey = "lastMode";
/// Keys of their own beside it: the player's totals per mode, and their settings.
inline constexpr const char* kStatsKey = "stats";
inline constexpr const char* kSettingsKey = "settings";

}  // namespace game
