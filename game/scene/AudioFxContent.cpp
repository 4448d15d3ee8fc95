/*
 * Creates scene objects, adds components to them and links those components by pointer, so each
 * one must exist before another can point at it. BuildAudioFx wires the time manager to the
 * caller's HUD and the engine's mixer, then builds a music object with one child track per layer
 * and puts the layer cue on that same object. AttachCameraShaker stands apart and works on a
 * camera that is already in the scene. It looks up its animation clips by name, so the assets must
 * be registered before it runs.
 */
#include "game/scene/AudioFxContent.h"

#include <string>

#include "game/Names.h"
#include "game/audio_fx/AdPlayer.h"
#include "game/audio_fx/AudioManager.h"
#include "game/audio_fx/MusicLayerCue.h"
#include "game/audio_fx/PlayerCamera.h"
#include "game/audio_fx/TimeManager.h"
#include "game/scene/AssetNames.h"
#include "game/scene/EffectParts.h"
#include "game/scene/SceneContent.h"
#include "game/ui/GameplayHud.h"
#include "platform/Engine.h"
#include "platform/ads/AdsManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Animator.h"

namespace game {

using namespace engine;

namespace {

/// Three loops of equal length, one per layer, all silent until a game starts.
AudioManager& BuildMusic(SceneContent& content) {
    Scene& scene = content.engine.scene();
    GameObject& object = scene.CreateObject("Music");
    AudioManager& music = object.AddComponent<AudioManager>();
    for (int layer = 0; layer < sounds::kMusicLayers; ++layer) {
        const std::string clip = sounds::Music(layer);
        AudioSource& track = AddSound(scene.CreateObject(clip, &object.transform()), content, clip);
        track.mixerGroup = mixer::kMusicGroup;
        track.loop = true;
        track.volume = 0.0f;
        // audioTracks and tracksPlaying run in parallel with the layer number as index, so both
        // must grow together. The false entry matches the volume of 0 set above.
        music.audioTracks.emplace_back(&track);
        music.tracksPlaying.push_back(false);
    }
    return music;
}

}  // namespace

// Gives null when the scene has no main camera. Each call adds another Animator and PlayerCamera,
// so it should run once per camera.
PlayerCamera* AttachCameraShaker(SceneContent& content) {
    GameObject* camera = content.engine.scene().Find(objects::kMainCamera);
    if (!camera) return nullptr;
    Animator& animator = camera->AddComponent<Animator>();
    for (const char* state : {states::kShake1, states::kShake2, states::kBigShake})
        animator.AddState(content.assets.animation(state));
    PlayerCamera& shaker = camera->AddComponent<PlayerCamera>();
    shaker.animator = &animator;
    return &shaker;
}

AudioFxObjects BuildAudioFx(SceneContent& content, GameplayHud& hud, const AudioFxDef& def) {
    Scene& scene = content.engine.scene();
    AudioMixer& mixer = content.engine.audio().mixer();

    TimeManager& timeManager = scene.CreateObject("Time Manager").AddComponent<TimeManager>();
    // The time manager keeps the addresses of the HUD and the mixer, so both must outlive it.
    timeManager.gameplayHud = &hud;
    timeManager.masterAudio = &mixer;

    AudioManager& music = BuildMusic(content);
    MusicLayerCue& cue = music.gameObject().AddComponent<MusicLayerCue>();
    cue.audioManager = &music;

    AdsManager& ads = scene.CreateObject("Ads Manager").AddComponent<AdsManager>();
    ads.config = def.adverts;
    AdPlayer& adPlayer = scene.CreateObject("Ad Player").AddComponent<AdPlayer>();

    // The result holds references to components in the scene, so it is valid only as long as their
    // objects are.
    return {music, timeManager, adPlayer};
}

}  // namespace game
