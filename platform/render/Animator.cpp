/*
 * Plays keyframe clips on an object and its descendants. Play puts a state on a layer and shows
 * its sample at once; Advance then moves the layer's time on and hands the sample time to Apply,
 * which finds each track's object by path and writes one property. What has been applied is
 * remembered per path and shared by the states, so one clip takes over from another without adding
 * up offsets. The animator asks the render system to wake it when there is something to play and
 * to forget it when it is switched off or detached.
 */
#include "platform/render/Animator.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace engine {

// Holds the end values outside the keys and interpolates linearly between them: keys (0, 0) and
// (2, 10) give 2.5 at t = 0.5. The search needs the keys sorted by time.
float AnimationTrack::Sample(float t) const {
    if (keys.empty()) return 0.0f;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The first key later than t. The two checks above keep t strictly between the end keys, so
    // both this key and the one before it exist.
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    auto prev = next - 1;
    const float span = next->time - prev->time;
    if (span <= 0.0f) return next->value;
    return prev->value + (next->value - prev->value) * ((t - prev->time) / span);
}

void Animator::AddState(std::shared_ptr<const AnimationClip> clip, int layer) {
    if (!clip) return;
    // Copied first, because the clip pointer is moved from in the next statement.
    const std::string name = clip->name;
    // A state of the same name is replaced, and its empty target list makes the next Apply look
    // its targets up again.
    states_[name] = State{std::move(clip), layer, {}};
}

void Animator::OnAttached() { render_ = &engine().render(); }

// Hidden or switched off, it waits off the list; back with a state under way, it goes on.
void Animator::OnLiveChanged(bool live) {
    if (!render_) return;
    if (!live && listed_) render_->Forget(*this);
    if (live && !listed_ && IsPlaying()) render_->Wake(*this);
}

void Animator::OnDetaching() {
    if (listed_) render_->Forget(*this);
}

bool Animator::IsPlaying() const {
    for (const auto& [index, layer] : layers_)
        if (layer.state && !layer.finished) return true;
    return false;
}

// An unknown state changes nothing, and a negative layer means the one given to AddState. Playing
// a state again restarts it.
void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    auto it = states_.find(state);
    if (it == states_.end()) return;
    if (!listed_ && render_) render_->Wake(*this);
    State& s = it->second;
    Layer& l = layers_[layer < 0 ? s.layer : layer];
    l.state = &s;
    // Kept unwrapped: 1.25 on a looping clip of length 2 stores 2.5 and samples at 0.5.
    l.time = std::max(0.0f, normalizedTime) * s.clip->length;
    l.finished = false;
    const float t =
        s.clip->loop && s.clip->length > 0.0f ? std::fmod(l.time, s.clip->length) : std::min(l.time, s.clip->length);
    Apply(s, t);
}

bool Animator::HasState(const std::string& state) const { return states_.count(state) != 0; }

float Animator::StateLength(const std::string& state) const {
    auto it = states_.find(state);
    return it == states_.end() ? 0.0f : it->second.clip->length;
}

// A finished state stays on its layer, so its name is still returned after the end.
std::string Animator::CurrentState(int layer) const {
    auto it = layers_.find(layer);
    return it == layers_.end() || !it->second.state ? std::string() : it->second.state->clip->name;
}

// Passes 1 on loops: time 4.5 in a clip of length 2 gives 2.25. A clip without length counts as
// complete, a layer without a state as 0.
float Animator::NormalizedTime(int layer) const {
    auto it = layers_.find(layer);
    if (it == layers_.end() || !it->second.state) return 0.0f;
    const float length = it->second.state->clip->length;
    return length > 0.0f ? it->second.time / length : 1.0f;
}

void Animator::Advance(float deltaTime, float unscaledDeltaTime) {
    if (!isActiveAndEnabled()) return;
    const float dt = (useUnscaledTime ? unscaledDeltaTime : deltaTime) * speed;
    for (auto& [index, layer] : layers_) {
        if (!layer.state || layer.finished) continue;
        const AnimationClip& clip = *layer.state->clip;
        layer.time += dt;
        float t = layer.time;
        if (clip.loop && clip.length > 0.0f) {
            t = std::fmod(layer.time, clip.length);
        } else if (layer.time >= clip.length) {
            // The last sample is applied once and then left alone, so code may change those
            // properties again once the state is over.
            t = clip.length;
            layer.finished = true;
        }
        Apply(*layer.state, t);
    }
}

// ---- applying one sample ----

GameObject* Animator::FindTarget(const std::string& childPath) const {
    // Each part of the path is the first direct child of that name; the parts are looked at
    // in place, as this runs for every track every frame.
    GameObject* object = &gameObject();
    const std::string_view path = childPath;
    size_t start = 0;
    // An empty path skips the loop and means the animator's own object; a missing part ends it
    // with null.
    while (object && start < path.size()) {
        const size_t slash = path.find('/', start);
        const std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        Transform* child = object->transform().Find(part);
        object = child ? &child->gameObject() : nullptr;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return object;
}

Animator::TargetState& Animator::Retarget(TargetState& ts, GameObject& object) {
    if (ts.object.get() != &object) {
        // A new object at that path: nothing of ours is on it yet.
        ts = TargetState{};
        ts.object = &object;
    }
    return ts;
}

Color* Animator::ColorOf(TargetState& ts, const GameObject& object) {
    const size_t count = object.components().size();
    // The component lookup is repeated only when the number of components changes; a null result
    // is remembered too.
    if (count == ts.componentsSeen) return ts.color;
    ts.componentsSeen = count;
    ts.color = nullptr;
    if (auto* sr = object.GetComponent<SpriteRenderer>())
        ts.color = &sr->color;
    else if (auto* img = object.GetComponent<Image>())
        ts.color = &img->color;
    else if (auto* txt = object.GetComponent<Text>())
        ts.color = &txt->color;
    return ts.color;
}

void Animator::Apply(State& state, float t) {
    using P = AnimationTrack::Property;
    const AnimationClip& clip = *state.clip;
    if (state.targets.size() != clip.tracks.size()) {
        // Entries of the map stay where they are, whatever is added to it later.
        state.targets.clear();
        // Tracks with the same path get the same entry, also across states.
        for (const AnimationTrack& track : clip.tracks) state.targets.push_back(&targets_[track.childPath]);
    }
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        const AnimationTrack& track = clip.tracks[i];
        GameObject* object = FindTarget(track.childPath);
        // A track whose child is missing is skipped this time and looked up again at the next
        // sample.
        if (!object) continue;
        TargetState& ts = Retarget(*state.targets[i], *object);
        Transform& tr = object->transform();
        const float v = track.Sample(t);
        switch (track.property) {
            case P::OffsetX: {
                Vector3 p = tr.localPosition();
                // Only the difference from the last applied offset is added, so movement by other
                // code survives: going from 0.2 to 0.5 shifts x by 0.3.
                p.x += v - ts.appliedOffset.x;
                ts.appliedOffset.x = v;
                tr.SetLocalPosition(p);
                break;
            }
            case P::OffsetY: {
                Vector3 p = tr.localPosition();
                p.y += v - ts.appliedOffset.y;
                ts.appliedOffset.y = v;
                tr.SetLocalPosition(p);
                break;
            }
            case P::Rotation:
                // Also a difference: after 30, a sample of 45 turns the object by 15 more.
                tr.SetLocalRotation(Rotation::Euler(v - ts.appliedRotation) * tr.localRotation());
                ts.appliedRotation = v;
                break;
            case P::ScaleX:
            case P::ScaleY: {
                // The scale is captured once, before the first write, since samples multiply it;
                // reading it back each time would compound. A base of 2 and a sample of 1.5 give 3
                // on every frame.
                if (!ts.hasBaseScale) {
                    ts.baseScale = tr.localScale();
                    ts.hasBaseScale = true;
                }
                Vector2 s = tr.localScale();
                if (track.property == P::ScaleX)
                    s.x = ts.baseScale.x * v;
                else
                    s.y = ts.baseScale.y * v;
                tr.SetLocalScale(s);
                break;
            }
            case P::ColorR:
            case P::ColorG:
            case P::ColorB:
            case P::ColorA: {
                Color* c = ColorOf(ts, *object);
                if (!c) break;
                // Colour samples replace the channel outright, and channels without a track keep
                // their value.
                if (track.property == P::ColorR) c->r = v;
                if (track.property == P::ColorG) c->g = v;
                if (track.property == P::ColorB) c->b = v;
                if (track.property == P::ColorA) c->a = v;
                break;
            }
        }
    }
}

}  // namespace engine
