/*
 * Plays sounds through numbered voices, each with its clip, settings and position, and with an
 * OpenAL source when a device is open. `Play` and `PlayOneShot` fill a voice and `StartVoice` sets
 * it going. Each frame `Advance` refreshes the sounding voices from their sources and the mixer,
 * and finds those that have ended. `voices_` and `sounding_` run in parallel, and `freeVoices_`
 * lists the numbers ready for reuse. Because numbers are reused, `Play` and `Release` check that a
 * voice still points back to the source before they use it.
 */
#include "platform/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "platform/Engine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace engine {

// ---- the OpenAL device ----

namespace {
/// Standard error sent to /dev/null for as long as it lives.
class QuietStderr {
public:
    QuietStderr() {
        // Text already buffered is meant for the real stream, so it is written out before the
        // switch.
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Redirects only when the original was saved, since otherwise it couldn't be put back.
        if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
        if (null >= 0) ::close(null);
    }
    ~QuietStderr() {
        // Sends what was buffered meanwhile to /dev/null, before the real stream returns.
        std::fflush(stderr);
        if (saved_ < 0) return;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    // A copy would restore and close the same saved descriptor a second time.
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;
};
}  // namespace

/// An open OpenAL Soft device with one context; clips become buffers on first use.
class AudioSystem::OpenAlDevice {
public:
    static std::unique_ptr<OpenAlDevice> Open() {
        // Without a sound card the libraries under OpenAL print a dozen lines of their own;
        // the game says it once, in its own words, so theirs go to /dev/null meanwhile.
        QuietStderr quiet;
        ALCdevice* device = alcOpenDevice(nullptr);
        if (!device) return nullptr;
        ALCcontext* context = alcCreateContext(device, nullptr);
        if (!context || !alcMakeContextCurrent(context)) {
            if (context) alcDestroyContext(context);
            alcCloseDevice(device);
            return nullptr;
        }
        return std::unique_ptr<OpenAlDevice>(new OpenAlDevice(device, context));
    }
    ~OpenAlDevice() {
        // Deleting buffers needs the context, so they go first. The context is then made
        // non-current before it is destroyed, and the device closes last.
        for (auto& [clip, entry] : buffers_) alDeleteBuffers(1, &entry.buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
        alcCloseDevice(device_);
    }

    /// A new source, or 0 when the device has no more.
    ALuint NewSource() {
        // Clears any older error, so that the check below speaks only for `alGenSources`.
        alGetError();
        ALuint source = 0;
        alGenSources(1, &source);
        return alGetError() == AL_NO_ERROR ? source : 0;
    }
    void DeleteSource(ALuint source) {
        alSourceStop(source);
        alDeleteSources(1, &source);
    }
    void Start(ALuint source, const AudioClip& clip, bool loop, float offset) {
        const ALuint buffer = BufferOf(clip);
        // OpenAL refuses a new buffer on a source that is still playing.
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        // With buffer 0 the source stays stopped, so the next `Advance` finds it not playing and
        // ends the voice.
        if (buffer) {
            alSourcef(source, AL_SEC_OFFSET, offset);
            alSourcePlay(source);
        }
    }
    void Stop(ALuint source) { alSourceStop(source); }
    /// Makes the clip's buffer now if it has none; true when that took any work.
    bool Prepare(const AudioClip& clip) {
        auto it = buffers_.find(clip.get());
        if (it != buffers_.end() && !it->second.clip.expired()) return false;
        BufferOf(clip);
        return true;
    }
    bool Playing(ALuint source) const {
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }
    float Offset(ALuint source) const {
        ALfloat seconds = 0.0f;
        alGetSourcef(source, AL_SEC_OFFSET, &seconds);
        return seconds;
    }
    void SetOffset(ALuint source, float seconds) { alSourcef(source, AL_SEC_OFFSET, seconds); }
    void SetLevels(ALuint source, float gain, float pitch) {
        alSourcef(source, AL_GAIN, gain);
        // OpenAL takes only positive pitches; a pitch near 0 is as good as held.
        alSourcef(source, AL_PITCH, std::clamp(pitch, 0.01f, 8.0f));
    }
    void SetListenerGain(float gain) { alListenerf(AL_GAIN, gain); }

private:
    OpenAlDevice(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {}

    ALuint BufferOf(const AudioClip& clip) {
        auto it = buffers_.find(clip.get());
        if (it != buffers_.end() && !it->second.clip.expired()) return it->second.buffer;
        // The map is keyed by address, and a new clip may be given the address of a destroyed one.
        // An expired weak pointer marks such an entry, whose old sound must go before the new clip
        // is stored.
        if (it != buffers_.end()) {
            alDeleteBuffers(1, &it->second.buffer);
            buffers_.erase(it);
        }
        std::vector<float> samples;
        if (clip->synthesise) samples = clip->synthesise(clip->sampleRate);
        // A clip without samples gets one silent sample, so the upload below has data.
        if (samples.empty()) samples.assign(1, 0.0f);
        // Samples outside -1..1 are clamped first, as they wouldn't fit in 16 bits: 1.5 becomes
        // 32767, and 0.5 becomes 16384.
        std::vector<int16_t> pcm(samples.size());
        for (size_t i = 0; i < samples.size(); ++i)
            pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
        ALuint buffer = 0;
        alGetError();
        alGenBuffers(1, &buffer);
        alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                     clip->sampleRate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            // Nothing is stored in the map, so the clip is tried again on its next use.
            return 0;
        }
        buffers_[clip.get()] = Buffer{clip, buffer};
        return buffer;
    }

    struct Buffer {
        // Weak, so that a buffer doesn't keep its clip alive.
        std::weak_ptr<const AudioClipAsset> clip;
        ALuint buffer = 0;
    };
    ALCdevice* device_;
    ALCcontext* context_;
    std::map<const AudioClipAsset*, Buffer> buffers_;
};

// ---- voices ----

/// One sound playing (or ready to): a source's clip, or a one-shot with its own copy of the
/// settings. Its state is kept here whether or not a device plays it.
struct AudioSystem::Voice {
    // Taken, though perhaps silent: a source's voice stays taken after `Stop`, ready for the next
    // `Play`.
    bool used = false;
    bool playing = false;
    bool oneShot = false;
    const AudioSource* source = nullptr;  // the source whose settings it follows; null for one-shots
    AudioClip clip;
    bool loop = false;
    float volume = 1.0f;
    float pitch = 1.0f;
    std::string group = "SFX";
    float position = 0.0f;  // seconds into the clip, as the silent device counts them
    // 0 without a device, before the first start, or when the device had no source left.
    ALuint alSource = 0;
};

AudioSystem::AudioSystem(Engine& engine) : engine_(engine) {
    // A headless run and a failed opening both leave `device_` null, and the voices then keep time
    // by themselves. Only the failure is logged.
    if (engine_.headless()) return;
    device_ = OpenAlDevice::Open();
    if (!device_) Log::Warning("no audio device: the game runs silent");
}

AudioSystem::~AudioSystem() {
    // The sources go before the device does, because OpenAL won't delete a buffer that a source
    // still uses.
    if (device_)
        for (Voice& v : voices_)
            if (v.alSource) device_->DeleteSource(v.alSource);
    voices_.clear();
    device_.reset();
}

bool AudioSystem::hasDevice() const { return device_ != nullptr; }

void AudioSystem::SetGlobalVolume(float volume) {
    globalVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (device_) device_->SetListenerGain(globalVolume_);
}

// Takes the number freed last before it lengthens the lists, so passing one-shots don't make them
// grow without end. Freeing leaves a voice's slot in place, so the numbers of other voices stay
// valid.
int AudioSystem::NewVoice() {
    if (!freeVoices_.empty()) {
        const int index = freeVoices_.back();
        freeVoices_.pop_back();
        voices_[static_cast<size_t>(index)] = Voice{};
        voices_[static_cast<size_t>(index)].used = true;
        sounding_[static_cast<size_t>(index)] = 0;
        return index;
    }
    voices_.emplace_back();
    sounding_.push_back(0);
    voices_.back().used = true;
    return static_cast<int>(voices_.size()) - 1;
}

void AudioSystem::FreeVoice(int index) {
    Voice& v = voices_[static_cast<size_t>(index)];
    // A number freed twice would be listed twice and then given to two sounds.
    if (!v.used) return;
    // Must come before the reset below, which forgets the OpenAL source.
    if (v.alSource && device_) device_->DeleteSource(v.alSource);
    v = Voice{};
    sounding_[static_cast<size_t>(index)] = 0;
    freeVoices_.push_back(index);
}

void AudioSystem::StartVoice(int index, float offset) {
    Voice& v = voices_[static_cast<size_t>(index)];
    v.playing = true;
    // A separate flag per voice lets `Advance` pass over silent ones without reading their
    // `Voice`.
    sounding_[static_cast<size_t>(index)] = v.used;
    v.position = offset;
    if (!device_) return;
    if (!v.alSource) v.alSource = device_->NewSource();
    if (!v.alSource) return;  // out of device sources: this one plays silent
    // Set before the start, so a restarted source doesn't begin at the levels of its last play.
    ApplyLevels(v);
    device_->Start(v.alSource, v.clip, v.loop, offset);
}

int AudioSystem::Play(AudioSource& source) {
    int index = source.voice;
    // A source with a voice of its own restarts on it. The pointer back must match, or a reused
    // number would cut off another sound.
    if (index < 0 || index >= static_cast<int>(voices_.size()) || !voices_[static_cast<size_t>(index)].used ||
        voices_[static_cast<size_t>(index)].source != &source)
        index = NewVoice();
    Voice& v = voices_[static_cast<size_t>(index)];
    v.source = &source;
    v.clip = source.clip;
    v.loop = source.loop;
    v.volume = source.volume;
    v.pitch = source.pitch;
    v.group = source.mixerGroup;
    StartVoice(index, 0.0f);
    return index;
}

void AudioSystem::PlayOneShot(const AudioSource& source, const AudioClip& clip, float volumeScale) {
    // The voice's `source` stays null, so later changes to the source, or its removal, don't touch
    // this sound. Its volume is fixed here, 0.5 at a scale of 0.5 giving 0.25, while mixer changes
    // still reach it each frame.
    const int index = NewVoice();
    Voice& v = voices_[static_cast<size_t>(index)];
    v.oneShot = true;
    v.clip = clip;
    v.volume = source.volume * volumeScale;
    v.pitch = source.pitch;
    v.group = source.mixerGroup;
    StartVoice(index, 0.0f);
}

void AudioSystem::Stop(int voice) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return;
    Voice& v = voices_[static_cast<size_t>(voice)];
    v.playing = false;
    sounding_[static_cast<size_t>(voice)] = 0;
    v.position = 0.0f;
    if (v.alSource && device_) device_->Stop(v.alSource);
}

bool AudioSystem::IsPlaying(int voice) const {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return false;
    return voices_[static_cast<size_t>(voice)].playing;
}

float AudioSystem::PlaybackTime(int voice) const {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return 0.0f;
    const Voice& v = voices_[static_cast<size_t>(voice)];
    // The device knows the true offset, while `position` is only summed from frame times.
    if (v.alSource && device_ && v.playing) return device_->Offset(v.alSource);
    return v.position;
}

void AudioSystem::SetPlaybackTime(int voice, float seconds) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return;
    Voice& v = voices_[static_cast<size_t>(voice)];
    const float length = v.clip ? v.clip->length : 0.0f;
    // A time past the end is held at the end, so 5 seconds into a clip of 4 gives 4. With no clip,
    // or one of length 0, the position is 0.
    v.position = length > 0.0f ? std::clamp(seconds, 0.0f, length) : 0.0f;
    if (v.alSource && device_) device_->SetOffset(v.alSource, v.position);
}

void AudioSystem::Release(AudioSource& source) {
    const int index = source.voice;
    // Cleared before the checks, so the source forgets its voice even when the number is no longer
    // its own, and a second call stops at the range test.
    source.voice = -1;
    if (index < 0 || index >= static_cast<int>(voices_.size())) return;
    if (voices_[static_cast<size_t>(index)].source != &source) return;
    FreeVoice(index);
}

void AudioSystem::QueueAwakePlay(AudioSource& source) {
    awakePlays_.emplace_back(&source);
    // Without a device no samples are needed, so there is nothing to prepare.
    if (device_) toPrepare_.emplace_back(&source);
}

void AudioSystem::PrepareOneClip() {
    // Sounds are synthesised ahead of their first play, one per frame, so that starting the
    // music (a few long loops) doesn't stall the frame it starts in.
    while (!toPrepare_.empty()) {
        const Ref<AudioSource> next = toPrepare_.back();
        toPrepare_.pop_back();
        AudioSource* source = next.get();
        // Goes on past sources that are gone, have no clip or whose clip is ready, and ends the
        // frame's share at the first one that took work.
        if (source && source->clip && device_->Prepare(source->clip)) return;
    }
}

// The whole product, with the global volume included: volume 0.5, SFX at -20 dB, Master at 0 dB
// and global volume 0.8 give 0.5 × 0.1 × 0.8 = 0.04.
float AudioSystem::EffectiveGain(int voice) const {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return 0.0f;
    const Voice& v = voices_[static_cast<size_t>(voice)];
    return std::clamp(v.volume, 0.0f, 1.0f) * mixer_.GroupGain(v.group) * globalVolume_;
}

float AudioSystem::EffectivePitch(int voice) const {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return 0.0f;
    // Not limited here, whereas `SetLevels` holds what the device gets to 0.01..8.
    return voices_[static_cast<size_t>(voice)].pitch * mixer_.masterPitch();
}

int AudioSystem::playingVoiceCount() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return v.used && v.playing; }));
}

void AudioSystem::ApplyLevels(Voice& v) {
    if (!v.alSource || !device_) return;
    // The listener's gain carries the global volume; the source's own gain the rest.
    device_->SetLevels(v.alSource, std::clamp(v.volume, 0.0f, 1.0f) * mixer_.GroupGain(v.group),
                       v.pitch * mixer_.masterPitch());
}

// ---- the frame ----

void AudioSystem::Advance(float deltaTime) {
    (void)deltaTime;  // sound runs in real time: slow motion reaches it through "MasterPitch"
    const float realSeconds = engine_.time.unscaledDeltaTime();

    // Sources made since the last frame that play on awake, now that their fields are set.
    std::vector<Ref<AudioSource>> awake;
    // The list is taken whole, so a source gets this chance once. Setting `playOnAwake` on it
    // later doesn't start it from here.
    awake.swap(awakePlays_);
    for (const Ref<AudioSource>& s : awake)
        if (AudioSource* source = s.get(); source && source->playOnAwake && source->clip) source->Play();

    // Comes after the plays above, which have already made the buffers they needed.
    if (device_) PrepareOneClip();

    for (size_t i = 0; i < voices_.size(); ++i) {
        if (!sounding_[i]) continue;
        Voice& v = voices_[i];
        if (v.source) {
            // A source's voice follows the source's settings as they change.
            v.volume = v.source->volume;
            v.pitch = v.source->pitch;
            v.group = v.source->mixerGroup;
            v.loop = v.source->loop;
        }
        const float length = v.clip ? v.clip->length : 0.0f;
        // A negative pitch counts as 0, so the position doesn't run backwards. A frame of 0.02
        // seconds at pitch 1.5 and master pitch 0.5 adds 0.015.
        v.position += realSeconds * std::max(0.0f, v.pitch * mixer_.masterPitch());
        bool finished = false;
        if (v.alSource && device_) {
            // OpenAL's own state decides here, since the summed position can drift from what is
            // really heard.
            finished = !device_->Playing(v.alSource);
        } else if (v.position >= length) {
            // The remainder also covers a step over several rounds: 9.5 seconds in a clip of 4
            // becomes 1.5. A looping clip of length 0 ends instead, as there is nothing to divide
            // by.
            if (v.loop && length > 0.0f)
                v.position = std::fmod(v.position, length);
            else
                finished = true;
        }
        if (finished) {
            v.playing = false;
            sounding_[i] = 0;
            v.position = 0.0f;
            // No source holds a one-shot's number, so its voice is given back here.
            if (v.oneShot) FreeVoice(static_cast<int>(i));
            continue;
        }
        // Reached only by voices that go on sounding, and this is where changed volumes, pitches
        // and mixer levels take effect.
        ApplyLevels(v);
    }
}

}  // namespace engine
