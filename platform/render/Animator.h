#pragma once
/// Named animation states of keyframed tracks (position offset, scale, rotation, colour),
/// played per layer. Clips are defined by the scene content.
///
/// What a track does to its target (the animator's object, or a child found by path):
/// - OffsetX/OffsetY add to the local position (the offset of the previous sample is taken
///   back first, so code may move the object while it plays);
/// - ScaleX/ScaleY multiply the local scale the object had when the animator first touched it;
/// - Rotation adds degrees to the local turn, in the same way as the offsets;
/// - ColorR/G/B/A set that channel of the target's sprite renderer, UI image or UI text.
/// A state that is not looping holds its last sample when it ends.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace engine {

class RenderSystem;
class Transform;

struct Keyframe {
    float time = 0.0f;  // seconds from the start of the clip
    float value = 0.0f;
};

/// One animated property of the object (or of a child found by name).
struct AnimationTrack {
    enum class Property { OffsetX, OffsetY, ScaleX, ScaleY, Rotation, ColorR, ColorG, ColorB, ColorA };
    std::string childPath;  // empty: the animator's own object; "a/b": child b of child a
    Property property = Property::OffsetX;
    std::vector<Keyframe> keys;  // sorted by time; linear in between, held outside
    float Sample(float t) const;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
};

class Animator : public Component {
public:
    /// Adds a state named after the clip, on `layer` (a later layer wins where two animate
    /// the same property).
    void AddState(std::shared_ptr<const AnimationClip> clip, int layer = 0);
    /// Plays `state` on `layer` (-1: the layer the state belongs to) from `normalizedTime`
    /// (0 the start, 1 the end), restarting it if it already plays. The first sample is
    /// applied at once. An unknown state changes nothing.
    void Play(const std::string& state, int layer = -1, float normalizedTime = 0.0f);
    bool HasState(const std::string& state) const;
    /// Length in seconds of a state, 0 when unknown.
    float StateLength(const std::string& state) const;
    /// Name of the state playing on a layer (empty if none).
    std::string CurrentState(int layer = 0) const;
    /// Seconds into the state of a layer ÷ its length (past 1 once a non-looping state ended).
    float NormalizedTime(int layer = 0) const;
    bool useUnscaledTime = false;
    float speed = 1.0f;

    /// Frame step 7, called by the render system: advances and applies every layer.
    void Advance(float deltaTime, float unscaledDeltaTime);
    /// A layer still plays: once every state has held its last sample, the frames have
    /// nothing to do here until the next Play.
    bool IsPlaying() const;

    void OnAttached() override;
    void OnLiveChanged(bool live) override;
    void OnDetaching() override;

private:
    friend class RenderSystem;
    RenderSystem* render_ = nullptr;
    bool listed_ = false;  // on the render system's list of playing animators

    /// What the animator last did to one target, so the next sample replaces it.
    struct TargetState {
        Ref<GameObject> object;
        Vector2 appliedOffset{};
        float appliedRotation = 0.0f;
        Vector2 baseScale{1.0f, 1.0f};
        bool hasBaseScale = false;
        // The colour the colour tracks set, found among the object's components when it had
        // `componentsSeen` of them: an object only ever gains components, so the one found
        // stays the one to find until another joins.
        Color* color = nullptr;
        size_t componentsSeen = SIZE_MAX;
    };
    struct State {
        std::shared_ptr<const AnimationClip> clip;
        int layer = 0;
        /// The entry of `targets_` for each of the clip's tracks, filled on the first sample:
        /// a state plays for many frames, and looking every path up in the map on each of them
        /// was a fifth of what the animators cost.
        std::vector<TargetState*> targets;
    };
    struct Layer {
        State* state = nullptr;
        float time = 0.0f;
        bool finished = false;  // a non-looping state past its end, its last sample applied
    };
    void Apply(State& state, float t);
    GameObject* FindTarget(const std::string& childPath) const;
    /// `ts`, begun afresh if the path now leads to another object.
    static TargetState& Retarget(TargetState& ts, GameObject& object);
    static Color* ColorOf(TargetState& ts, const GameObject& object);

    std::map<std::string, State> states_;
    std::map<int, Layer> layers_;
    std::map<std::string, TargetState> targets_;
};

}  // namespace engine
