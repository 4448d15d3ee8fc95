#pragma once
/// The objects behind the play that are neither field nor menu: the layered music, slow
/// motion, the adverts and the camera shaker.

#include "platform/ads/AdService.h"

namespace game {

class AdPlayer;
class AudioManager;
class GameplayHud;
class PlayerCamera;
class SceneContent;
class TimeManager;

/// The tunables of the objects behind the play.
struct AudioFxDef {
    /// How the game meets the advertising service: the game's identifier, test adverts or real
    /// ones, and the placements of the regular and the rewarded advert.
    engine::AdsConfig adverts{.gameId = "puckbreak",
                              .testMode = false,
                              .regularPlacementId = "video",
                              .rewardedPlacementId = "rewardedVideo"};
};

/// What the menus and the controller reach of them.
struct AudioFxObjects {
    AudioManager& music;
    TimeManager& timeManager;
    AdPlayer& adPlayer;
};

/// Puts the camera shaker (and its three shakes) on the scene's "Main Camera". Called right
/// after the camera is made, so that what is built next finds it.
PlayerCamera* AttachCameraShaker(SceneContent& content);

/// Builds slow motion (halted by the HUD's pause), the music and its layer cue, and the
/// advertising service with the advert player, in that order.
AudioFxObjects BuildAudioFx(SceneContent& content, GameplayHud& hud, const AudioFxDef& def = {});

}  // namespace game
