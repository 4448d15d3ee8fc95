#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

class RenderSystem;

/// How a trail is filled: a look chosen by style, with its own tint (multiplied with the
/// trail's colours).
struct TrailMaterial {
    enum Style { Plain = 0, Glow = 1, Dashed = 2, Sparkle = 3 };
    std::string name;
    Color tint = Color::White();
    /// 0 plain, 1 glow, 2 dashed, 3 sparkle (how the renderer fills the ribbon).
    int style = Plain;
};
using Material = std::shared_ptr<const TrailMaterial>;

/// A ribbon behind a moving object: a point is left every `minVertexDistance` of travel and
/// lives `time` seconds; width and colour run from the start values at the object to the
/// end values at the oldest point.
class TrailRenderer : public Component {
public:
    float startWidth = 0.2f;
    float endWidth = 0.0f;
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0.0f);
    Material material;
    float time = 0.5f;  // seconds a point lives
    bool emitting = true;
    int sortingOrder = -1;
    float minVertexDistance = 0.05f;  // world units between points

    /// Forgets every point.
    void Clear() { points.clear(); }

    struct Point {
        Vector2 position;
        float age = 0.0f;
    };
    std::vector<Point> points;  // oldest first; advanced by the render system

    /// Frame step 7, called by the render system: ages the points and leaves a new one.
    void Advance(float deltaTime);
    /// For the render system, which advances thousands of trails in a split storm, each in
    /// its own corner of memory: it asks for a trail well before its turn, then, once that
    /// has arrived, for what its advance reads through it (its object's place and its
    /// points), so that the advance finds them at hand.
    void PrefetchSelf() const;
    void PrefetchPoints() const;

    void OnAttached() override;
    void OnLiveChanged(bool live) override;
    void OnDetaching() override;

private:
    friend class RenderSystem;
    RenderSystem* render_ = nullptr;
    bool listed_ = false;  // on the render system's list of trails that move
};

}  // namespace engine
