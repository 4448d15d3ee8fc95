#pragma once
/// The layered music: tracks of equal length that play together from the same start, one per
/// layer. A game start restarts them all at silence and fades in the layers switched on; the
/// game end switches every layer off and lets all of them fade out.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class AudioSource;
}

namespace game {

using namespace engine;

class AudioManager : public Behaviour {
public:
    std::vector<Ref<AudioSource>> audioTracks;  // one per layer, in layer order
    std::vector<bool> tracksPlaying;            // entry i set: track i is to be heard

    /// Fade rates, in volume per second of game time: a layer comes in over 20 s and a full
    /// track goes out over 4 s.
    static constexpr float kFadeInPerSecond = 0.05f;
    static constexpr float kFadeOutPerSecond = 0.25f;
    /// Layers 0 to 6 can be switched on.
    static constexpr int kMaxLayer = 6;

    void Update() override;

    /// At a game start: every track restarts at silence, then layer 0 (or the next) comes in.
    void StartMusic();
    /// True: every track starts from its beginning and the switched-on layers fade in.
    /// False: every layer is switched off and the tracks fade out, still playing silently.
    void MusicToggle(bool play);
    /// Switches the next layer on, up to layer 6.
    void AddLayer();

    int layersOn() const { return musicLevel; }
    bool running() const { return musicIsPlaying; }

private:
    int musicLevel = 0;           // layers switched on so far: the next layer's index
    bool musicIsPlaying = false;  // fading in (running) rather than out (stopped)

    void FadeIn(float deltaTime);
    void FadeOut(float deltaTime);
};

}  // namespace game
