/// Every sound of the game, synthesised from tones and noise the first time it plays (never
/// headless or without an audio device). Registered into `Assets` by name:
///
///   "sfx/puck_hit/0".."sfx/puck_hit/4"   puck hits, one per boost mode, rising in pitch
///   "sfx/block_hit", "sfx/block_break", "sfx/shield_hit", "sfx/barrier_break", "sfx/explosion"
///   "sfx/pickup/split", "sfx/pickup/phase", "sfx/pickup/slowmo", "sfx/pickup/gun",
///   "sfx/pickup/shift", "sfx/pickup/health"
///   "sfx/cuboid", "sfx/gun", "sfx/ball_lost", "sfx/last_ball_lost", "sfx/game_over",
///   "sfx/click", "sfx/purchase"
///   also: "sfx/puck_hit" (= boost mode 0), "sfx/gun_fire" (= "sfx/gun"), "sfx/launch",
///   "sfx/puck_destroy", "sfx/puck_respawn", "sfx/health_break", "sfx/barrier_break_low"
///   "music/0" bass and pads, "music/1" drums, "music/2" arpeggio lead: three loops of the
///   same 8 s (4 bars at 120 bpm, A minor: Am F C G) meant to play together in step.

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/scene/AssetNames.h"
#include "game/scene/Assets.h"

namespace game {

using namespace engine;

namespace {

constexpr double kTau = 6.28318530717958647692;
constexpr int kSfxRate = 44100;
constexpr int kMusicRate = 22050;
constexpr float kLoopSeconds = 8.0f;
constexpr double kBeat = 0.5;  // seconds at 120 bpm

/// Deterministic noise, its own per sound so every run sounds the same.
struct Noise {
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed ? seed : 1u) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

/// Quick rise, exponential fall.
double Envelope(double t, double attack, double decay) {
    if (t < 0.0) return 0.0;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

/// Equal temperament from A4 = 440 Hz: a semitone table and octaves, since the music asks
/// for notes every sample and a power each time would make the loops slow to synthesise.
double NoteHz(int semitonesFromA4) {
    static constexpr double kSemitone[12] = {1.0,       1.0594631, 1.1224620, 1.1892071, 1.2599210, 1.3348399,
                                             1.4142136, 1.4983071, 1.5874011, 1.6817928, 1.7817974, 1.8877486};
    const int octave = (semitonesFromA4 >= 0 ? semitonesFromA4 : semitonesFromA4 - 11) / 12;
    return std::ldexp(440.0 * kSemitone[semitonesFromA4 - 12 * octave], octave);
}

/// A sound of `seconds` made sample by sample from `f(t)`, gently faded at both ends so it
/// never clicks.
AudioClip Make(Assets& assets, std::string name, float seconds, int rate, std::function<double(double t)> f) {
    auto clip = std::make_shared<AudioClipAsset>();
    clip->name = std::move(name);
    clip->length = seconds;
    clip->sampleRate = rate;
    clip->synthesise = [seconds, f = std::move(f)](int sampleRate) {
        const size_t n = static_cast<size_t>(std::lround(seconds * static_cast<float>(sampleRate)));
        std::vector<float> out(n);
        const size_t fade = std::min<size_t>(n / 4, static_cast<size_t>(sampleRate / 500));
        for (size_t i = 0; i < n; ++i) {
            double v = f(static_cast<double>(i) / sampleRate);
            if (i < fade) v *= static_cast<double>(i) / fade;
            if (n - 1 - i < fade) v *= static_cast<double>(n - 1 - i) / fade;
            out[i] = static_cast<float>(std::clamp(v, -1.0, 1.0));
        }
        return out;
    };
    assets.Add(AudioClip(clip));
    return clip;
}

/// The same sound under a second name.
void Alias(Assets& assets, std::string name, const AudioClip& of) {
    auto clip = std::make_shared<AudioClipAsset>(*of);
    clip->name = std::move(name);
    assets.Add(AudioClip(clip));
}

/// A tone whose frequency glides from `f0` to `f1`, integrated so the glide stays smooth.
double Glide(double t, double f0, double f1, double seconds) {
    const double k = (f1 - f0) / seconds;
    return std::sin(kTau * (f0 * t + 0.5 * k * t * t));
}

/// A soft square: the first odd partials of one.
double SoftSquare(double phase) { return std::sin(phase) + std::sin(3 * phase) / 3 + std::sin(5 * phase) / 6; }

/// Notes one after another, each `step` seconds apart, with a plucked envelope.
double Arpeggio(double t, const std::vector<int>& notes, double step, double decay) {
    double v = 0.0;
    for (size_t k = 0; k < notes.size(); ++k) {
        const double start = k * step;
        if (t < start) break;
        const double local = t - start;
        v += 0.5 * Envelope(local, 0.004, decay) * SoftSquare(kTau * NoteHz(notes[k]) * local);
    }
    return v;
}

// ---- effects ----

void RegisterEffects(Assets& assets) {
    for (int i = 0; i < 5; ++i) {
        const double f = 330.0 * std::pow(1.25, i);
        Make(assets, sounds::PuckHit(i), 0.16f, kSfxRate, [f, i](double t) {
            const double body = Envelope(t, 0.002, 0.05) * SoftSquare(kTau * f * t) * 0.45;
            const double sparkle = Envelope(t, 0.001, 0.02) * std::sin(kTau * f * 3.01 * t) * 0.1 * i;
            return body + sparkle;
        });
    }
    Make(assets, sounds::kBlockHit, 0.09f, kSfxRate, [noise = std::make_shared<Noise>(7u)](double t) {
        return 0.5 * Envelope(t, 0.001, 0.02) * std::sin(kTau * 880.0 * t) +
               0.25 * Envelope(t, 0.0005, 0.008) * noise->Next();
    });
    Make(assets, sounds::kBlockBreak, 0.32f, kSfxRate,
         [noise = std::make_shared<Noise>(11u), low = 0.0](double t) mutable {
             low += (noise->Next() - low) * 0.25;  // a one-pole low pass for a duller crunch
             return 0.55 * Envelope(t, 0.001, 0.07) * low * 2.0 +
                    0.35 * Envelope(t, 0.002, 0.1) * Glide(t, 620.0, 180.0, 0.32);
         });
    Make(assets, sounds::kShieldHit, 0.25f, kSfxRate, [](double t) {
        const double e = Envelope(t, 0.001, 0.07);
        return 0.3 * e *
               (std::sin(kTau * 1200 * t) + 0.7 * std::sin(kTau * 1710 * t) + 0.5 * std::sin(kTau * 2430 * t));
    });
    Make(assets, sounds::kBarrierBreak, 0.9f, kSfxRate,
         [noise = std::make_shared<Noise>(13u), low = 0.0](double t) mutable {
             low += (noise->Next() - low) * 0.4;
             const double crash = 0.5 * Envelope(t, 0.002, 0.25) * low * 1.6;
             const double chord =
                 0.25 * Envelope(t, 0.01, 0.35) *
                 (Glide(t, 523.3, 261.6, 0.9) + Glide(t, 659.3, 329.6, 0.9) + Glide(t, 784.0, 392.0, 0.9)) / 3.0;
             return crash + chord;
         });
    Make(assets, sounds::kExplosion, 0.75f, kSfxRate,
         [noise = std::make_shared<Noise>(17u), low = 0.0](double t) mutable {
             const double cutoff = 0.3 * std::exp(-t * 4.0) + 0.02;  // the roar darkens as it dies
             low += (noise->Next() - low) * cutoff;
             const double thump = std::sin(kTau * (70.0 * t - 20.0 * t * t)) * Envelope(t, 0.002, 0.12);
             return 0.7 * Envelope(t, 0.003, 0.22) * low * 3.0 + 0.6 * thump;
         });

    // Pickups: each its own short figure, all bright and rising so they read as rewards.
    Make(assets, "sfx/pickup/split", 0.4f, kSfxRate, [](double t) { return Arpeggio(t, {3, 7, 10, 15}, 0.06, 0.08); });
    Make(assets, "sfx/pickup/phase", 0.5f, kSfxRate, [](double t) {
        const double wobble = std::sin(kTau * 7.0 * t) * 0.02;
        return 0.4 * Envelope(t, 0.05, 0.2) * std::sin(kTau * 660.0 * t * (1.0 + wobble)) +
               0.2 * Envelope(t, 0.05, 0.2) * std::sin(kTau * 990.0 * t * (1.0 - wobble));
    });
    Make(assets, "sfx/pickup/slowmo", 0.6f, kSfxRate,
         [](double t) { return 0.45 * Envelope(t, 0.01, 0.3) * SoftSquare(kTau * (700.0 * t - 400.0 * t * t)); });
    Make(assets, "sfx/pickup/gun", 0.4f, kSfxRate, [](double t) {
        const double clicks = (t < 0.03 || (t > 0.08 && t < 0.11)) ? 0.4 * std::sin(kTau * 2200.0 * t) : 0.0;
        return clicks + 0.4 * Envelope(t - 0.12, 0.01, 0.1) * Glide(std::max(0.0, t - 0.12), 300.0, 900.0, 0.28);
    });
    Make(assets, "sfx/pickup/shift", 0.45f, kSfxRate, [](double t) {
        const double f = 520.0 + 160.0 * std::sin(kTau * 9.0 * t);
        return 0.4 * Envelope(t, 0.01, 0.18) * SoftSquare(kTau * f * t);
    });
    Make(assets, "sfx/pickup/health", 0.5f, kSfxRate, [](double t) { return Arpeggio(t, {0, 4, 7, 12}, 0.07, 0.12); });

    Make(assets, sounds::kCuboid, 0.3f, kSfxRate, [](double t) {
        const double f = t < 0.07 ? 987.8 : 1318.5;
        return 0.4 * Envelope(t < 0.07 ? t : t - 0.07, 0.002, 0.07) * SoftSquare(kTau * f * t);
    });
    Make(assets, sounds::kGun, 0.1f, kSfxRate,
         [](double t) { return 0.35 * Envelope(t, 0.001, 0.04) * SoftSquare(kTau * (1800.0 * t - 7000.0 * t * t)); });
    Make(assets, sounds::kBallLost, 0.4f, kSfxRate,
         [](double t) { return 0.45 * Envelope(t, 0.005, 0.18) * SoftSquare(kTau * (500.0 * t - 440.0 * t * t)); });
    Make(assets, sounds::kLastBallLost, 0.8f, kSfxRate, [](double t) {
        return Arpeggio(t, {3, 0, -4, -9}, 0.14, 0.2);
    });
    Make(assets, sounds::kGameOver, 1.6f, kSfxRate, [](double t) {
        double v = Arpeggio(t, {0, -2, -5, -9}, 0.3, 0.35);
        v += 0.15 * Envelope(t - 1.0, 0.05, 0.4) * std::sin(kTau * NoteHz(-21) * t);
        return v;
    });
    Make(assets, sounds::kClick, 0.04f, kSfxRate,
         [](double t) { return 0.5 * Envelope(t, 0.0005, 0.006) * std::sin(kTau * 1500.0 * t); });
    Make(assets, sounds::kPurchase, 0.7f, kSfxRate, [](double t) {
        return Arpeggio(t, {0, 4, 7, 12, 16}, 0.08, 0.18);
    });

    // The second names some content uses, and the few extra moments of play.
    Alias(assets, sounds::kPuckHit, assets.clip(sounds::PuckHit(0)));
    Alias(assets, sounds::kGunFire, assets.clip(sounds::kGun));
    Make(assets, sounds::kLaunch, 0.3f, kSfxRate, [noise = std::make_shared<Noise>(29u), low = 0.0](double t) mutable {
        low += (noise->Next() - low) * (0.05 + 0.4 * t);  // a whoosh that brightens as it goes
        return 0.5 * Envelope(t, 0.08, 0.08) * low * 2.0 + 0.2 * Envelope(t, 0.02, 0.1) * Glide(t, 300.0, 700.0, 0.3);
    });
    Make(assets, sounds::kPuckDestroy, 0.9f, kSfxRate,
         [noise = std::make_shared<Noise>(31u), low = 0.0](double t) mutable {
             low += (noise->Next() - low) * 0.2;
             return 0.6 * Envelope(t, 0.002, 0.3) * low * 2.5 +
                    0.4 * Envelope(t, 0.005, 0.3) * SoftSquare(kTau * (220.0 * t - 100.0 * t * t));
         });
    Make(assets, sounds::kPuckRespawn, 0.5f, kSfxRate, [](double t) {
        return 0.35 * Envelope(t, 0.03, 0.2) * (Glide(t, 400.0, 1200.0, 0.5) + 0.5 * Glide(t, 600.0, 1800.0, 0.5));
    });
    Make(assets, sounds::kHealthBreak, 0.5f, kSfxRate, [](double t) {
        const double e = Envelope(t, 0.001, 0.12);
        return 0.3 * e * (std::sin(kTau * 1500 * t) + std::sin(kTau * 2210 * t)) +
               Arpeggio(t, {-2, -7}, 0.1, 0.12) * 0.6;
    });
    Make(assets, sounds::kBarrierBreakLow, 0.9f, kSfxRate,
         [noise = std::make_shared<Noise>(37u), low = 0.0](double t) mutable {
             low += (noise->Next() - low) * 0.15;
             const double chord =
                 0.3 * Envelope(t, 0.01, 0.35) * (Glide(t, 261.6, 130.8, 0.9) + Glide(t, 329.6, 164.8, 0.9)) / 2.0;
             return 0.5 * Envelope(t, 0.002, 0.25) * low * 2.0 + chord;
         });
}

// ---- music ----

/// The chord under a moment of the loop: Am, F, C, G, two seconds each (roots from A4).
struct Chord {
    int root;
    int third;
    int fifth;
};
Chord ChordAt(double t) {
    static constexpr Chord kChords[4] = {{0, 3, 7}, {-4, 0, 3}, {3, 7, 10}, {-2, 2, 5}};
    const int index = static_cast<int>(t / 2.0) % 4;
    return kChords[index];
}

void RegisterMusic(Assets& assets) {
    // Bass on the eighths and a soft pad that swells within each chord, so the loop joins
    // without a seam.
    Make(assets, sounds::Music(0), kLoopSeconds, kMusicRate, [](double t) {
        const Chord c = ChordAt(t);
        const double inChord = std::fmod(t, 2.0);
        const double eighth = std::fmod(t, kBeat / 2);
        const double bassHz = NoteHz(c.root - 24);
        const double bass = 0.35 * Envelope(eighth, 0.005, 0.12) * SoftSquare(kTau * bassHz * t);
        const double swell = std::sin(3.14159265358979 * inChord / 2.0);
        const double pad = 0.08 * swell * swell *
                           (std::sin(kTau * NoteHz(c.root - 12) * t) + std::sin(kTau * NoteHz(c.third - 12) * t) +
                            std::sin(kTau * NoteHz(c.fifth - 12) * t));
        return bass + pad;
    });
    // Kick on every beat, snare on two and four, closed hats on the eighths.
    Make(assets, sounds::Music(1), kLoopSeconds, kMusicRate, [noise = std::make_shared<Noise>(23u)](double t) {
        const double beatTime = std::fmod(t, kBeat);
        const int beat = static_cast<int>(t / kBeat) % 4;
        const double eighth = std::fmod(t, kBeat / 2);
        const double n = noise->Next();
        const double kick =
            0.6 * Envelope(beatTime, 0.002, 0.09) * std::sin(kTau * (110.0 * beatTime - 160.0 * beatTime * beatTime));
        const double snare = (beat == 1 || beat == 3) ? 0.3 * Envelope(beatTime, 0.001, 0.06) * n : 0.0;
        const double hat = 0.08 * Envelope(eighth, 0.0005, 0.015) * n;
        return kick + snare + hat;
    });
    // Sixteenth-note arpeggio over the chord, an octave up.
    Make(assets, sounds::Music(2), kLoopSeconds, kMusicRate, [](double t) {
        const Chord c = ChordAt(t);
        const double sixteenth = kBeat / 4;
        const int step = static_cast<int>(t / sixteenth) % 8;
        static constexpr int kPattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        const int notes[3] = {c.root + 12, c.third + 12, c.fifth + 12};
        const double local = std::fmod(t, sixteenth);
        const double hz = NoteHz(notes[kPattern[step]]);
        return 0.16 * Envelope(local, 0.003, 0.06) * SoftSquare(kTau * hz * t);
    });
}

}  // namespace

void RegisterSounds(Assets& assets) {
    RegisterEffects(assets);
    RegisterMusic(assets);
}

}  // namespace game
