// Sources, the mixer and the silent device that headless runs use.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"

namespace engine {
namespace {

// Checks the mixer's decibel arithmetic by itself, then plays sources in a whole engine on the
// silent device and reads back gains, pitches, voice counts and playback times. The clips have a
// name and a length but no samples, since the silent device needs no more than the length to time
// a voice. Source sets up a source and leaves starting it to the test, and Frames moves the engine
// on in sixtieths of a second. A source's changed volume reaches its voice with the next frame, so
// gains are read after a Step.
AudioClip Clip(float seconds) {
    auto clip = std::make_shared<AudioClipAsset>();
    clip->name = "test";
    clip->length = seconds;
    return clip;
}

struct AudioFixture : ::testing::Test {
    Engine engine;
    // Bound to the engine above, so it has to stay declared after it.
    AudioSystem& audio = engine.audio();
    // The scene owns the source; the reference is good until its object is destroyed.
    AudioSource& Source(const std::string& group, float volume = 1.0f, float pitch = 1.0f, float seconds = 1.0f) {
        AudioSource& s = engine.scene().CreateObject("Source").AddComponent<AudioSource>();
        s.clip = Clip(seconds);
        s.mixerGroup = group;
        s.volume = volume;
        s.pitch = pitch;
        return s;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step();
    }
};

TEST(AudioMixer, LevelsInDecibelsBecomeGroupGains) {
    struct Case {
        float sfxDb, musicDb, masterDb;
        float sfxGain, musicGain;
    };
    // A level becomes a gain as 10^(dB/20): -6 gives 0.501 and -15 gives 0.178. Levels in a chain
    // add up, so SFX at -20 under Master at -20 is -40 dB, a gain of 0.01.
    const Case cases[] = {
        {0.0f, 0.0f, 0.0f, 1.0f, 1.0f},
        {-6.0f, 0.0f, 0.0f, 0.501187f, 1.0f},
        {0.0f, -15.0f, 0.0f, 1.0f, 0.177828f},
        {-80.0f, -80.0f, 0.0f, 0.0f, 0.0f},   // the mute level is silence, not 1/10000
        {-20.0f, 0.0f, -20.0f, 0.01f, 0.1f},  // Music and SFX play through Master
    };
    for (const Case& c : cases) {
        AudioMixer mixer;
        ASSERT_TRUE(mixer.SetFloat("SFXVolume", c.sfxDb));
        ASSERT_TRUE(mixer.SetFloat("MusicVolume", c.musicDb));
        ASSERT_TRUE(mixer.SetFloat("MasterVolume", c.masterDb));
        // The tolerance is a tenth of 1/10000, fine enough to tell real silence from the plain
        // result of -80 dB.
        EXPECT_NEAR(mixer.GroupGain("SFX"), c.sfxGain, 1e-5f) << c.sfxDb;
        EXPECT_NEAR(mixer.GroupGain("Music"), c.musicGain, 1e-5f) << c.musicDb;
    }
}

TEST(AudioMixer, UnknownParametersAreRefusedAndLeaveTheOutputAlone) {
    AudioMixer mixer;
    EXPECT_FALSE(mixer.SetFloat("Volume", -10.0f));
    // An arbitrary start value that shows whether a refused read writes to its output.
    float value = 42.0f;
    EXPECT_FALSE(mixer.GetFloat("Volume", value));
    EXPECT_FLOAT_EQ(value, 42.0f);
    // MasterPitch is a plain factor with 1 as its neutral value, not a level in decibels.
    ASSERT_TRUE(mixer.GetFloat("MasterPitch", value));
    EXPECT_FLOAT_EQ(value, 1.0f);
    ASSERT_TRUE(mixer.SetFloat("MusicVolume", -15.0f));
    ASSERT_TRUE(mixer.GetFloat("MusicVolume", value));
    EXPECT_FLOAT_EQ(value, -15.0f);
}

TEST_F(AudioFixture, HeadlessRunsOnTheSilentDevice) { EXPECT_FALSE(audio.hasDevice()); }

TEST_F(AudioFixture, MixerLevelsAndGlobalVolumeReachEverySource) {
    AudioSource& music = Source("Music", 0.8f);
    AudioSource& sfx = Source("SFX", 0.5f);
    music.Play();
    sfx.Play();
    // Set after both sources have started, so the levels must reach voices that are already
    // playing.
    audio.mixer().SetFloat("MusicVolume", -20.0f);
    audio.SetGlobalVolume(0.5f);
    engine.Step();
    // -20 dB is a factor of 0.1, so music comes to 0.8 * 0.1 * 0.5 = 0.04. SFX ignores the music
    // level and comes to 0.5 * 0.5 = 0.25.
    EXPECT_NEAR(audio.EffectiveGain(music.voice), 0.8f * 0.1f * 0.5f, 1e-5f);
    EXPECT_NEAR(audio.EffectiveGain(sfx.voice), 0.5f * 0.5f, 1e-5f);

    // A source's own volume change is heard from the next frame.
    sfx.volume = 0.25f;
    engine.Step();
    EXPECT_NEAR(audio.EffectiveGain(sfx.voice), 0.25f * 0.5f, 1e-5f);
}

TEST_F(AudioFixture, MasterPitchMultipliesEverySourcesPitch) {
    AudioSource& a = Source("Music", 1.0f, 1.0f);
    AudioSource& b = Source("SFX", 1.0f, 1.5f);
    a.Play();
    b.Play();
    audio.mixer().SetFloat("MasterPitch", 0.5f);
    engine.Step();
    EXPECT_FLOAT_EQ(audio.EffectivePitch(a.voice), 0.5f);
    EXPECT_FLOAT_EQ(audio.EffectivePitch(b.voice), 0.75f);
}

TEST_F(AudioFixture, SilentVoicesRunForTheirLengthAtTheirPitch) {
    // Half a second is 30 frames at pitch 1 and 15 at pitch 2, so 20 frames fall between the two
    // ends and 40 lie past both.
    AudioSource& once = Source("SFX", 1.0f, 1.0f, 0.5f);
    AudioSource& fast = Source("SFX", 1.0f, 2.0f, 0.5f);
    AudioSource& looped = Source("Music", 1.0f, 1.0f, 0.5f);
    looped.loop = true;
    once.Play();
    fast.Play();
    looped.Play();
    EXPECT_TRUE(once.isPlaying());
    Frames(20);  // a third of a second: the double-speed one is done
    EXPECT_TRUE(once.isPlaying());
    EXPECT_FALSE(fast.isPlaying());
    Frames(20);
    EXPECT_FALSE(once.isPlaying());
    EXPECT_TRUE(looped.isPlaying());
    // 40 frames are 0.667 s, which is 0.167 s into the second round; the tolerance is a little
    // over one frame.
    EXPECT_NEAR(looped.playbackTime(), std::fmod(40.0f / 60.0f, 0.5f), 0.02f);
    looped.Stop();
    EXPECT_FALSE(looped.isPlaying());

    // Slow motion through the master pitch slows the clock of every voice.
    audio.mixer().SetFloat("MasterPitch", 0.5f);
    // At normal pitch the clip would be over after 30 of the 45 frames, so a voice still playing
    // proves the slowdown.
    once.Play();
    Frames(45);  // 0.75 s real, 0.375 s of the clip
    EXPECT_TRUE(once.isPlaying());
}

TEST_F(AudioFixture, OneShotsPlayBesideTheSourceAndEndOnTheirOwn) {
    // Long enough to outlast the one-shots: three voices at first, and after 10 frames (0.167 s)
    // the two of 0.1 s are gone.
    AudioSource& s = Source("SFX", 1.0f, 1.0f, 2.0f);
    s.Play();
    s.PlayOneShot(Clip(0.1f));
    s.PlayOneShot(Clip(0.1f), 0.5f);
    EXPECT_EQ(audio.playingVoiceCount(), 3);
    Frames(10);
    EXPECT_EQ(audio.playingVoiceCount(), 1);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioFixture, PlayOnAwakeStartsOnceTheFieldsAreSetAndInactiveSourcesAreSilent) {
    GameObject& object = engine.scene().CreateObject("Music");
    AudioSource& s = object.AddComponent<AudioSource>();
    s.playOnAwake = true;
    s.loop = true;
    s.clip = Clip(1.0f);  // set after the component was added, as templates do
    engine.Step();
    EXPECT_TRUE(s.isPlaying());

    object.SetActive(false);
    EXPECT_FALSE(s.isPlaying());
    s.Play();  // a source on an inactive object stays silent
    EXPECT_FALSE(s.isPlaying());
    // Playback resumes from the activation alone, with neither a call to Play nor a frame in
    // between.
    object.SetActive(true);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioFixture, ARemovedSourceFreesItsVoice) {
    AudioSource& s = Source("SFX");
    // A looping voice doesn't end by itself, so a count of 0 can come only from the removal.
    s.loop = true;
    s.Play();
    EXPECT_EQ(audio.playingVoiceCount(), 1);
    engine.scene().Destroy(s.gameObject());
    // The voice count is read after a frame, which lets the removal take effect.
    engine.Step();
    EXPECT_EQ(audio.playingVoiceCount(), 0);
    // And a new source reuses the freed slot without hearing the old one.
    AudioSource& t = Source("SFX");
    EXPECT_FALSE(t.isPlaying());
}

}  // namespace
}  // namespace engine
