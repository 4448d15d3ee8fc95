#include "platform/render/TrailRenderer.h"

#include "platform/core/Prefetch.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderSystem.h"

namespace engine {

// Only a trail that is switched on, on an active object, moves or is drawn: the render system
// keeps those on a list of their own, so a frame never looks at the others.
void TrailRenderer::OnAttached() {
    render_ = &engine().render();
    if (isActiveAndEnabled()) render_->Wake(*this);
}

void TrailRenderer::OnLiveChanged(bool live) {
    if (!render_) return;
    if (live && !listed_) render_->Wake(*this);
    if (!live && listed_) render_->Forget(*this);
}

void TrailRenderer::OnDetaching() {
    if (listed_) render_->Forget(*this);
}

void TrailRenderer::Advance(float deltaTime) {
    for (Point& p : points) p.age += deltaTime;
    auto alive = std::find_if(points.begin(), points.end(), [&](const Point& p) { return p.age < time; });
    points.erase(points.begin(), alive);
    if (!emitting) return;
    const Vector2 head = transform().position().xy();
    if (points.empty() || Vector2::Distance(points.back().position, head) >= minVertexDistance)
        points.push_back(Point{head, 0.0f});
}

void TrailRenderer::PrefetchSelf() const {
    // Its start holds where its object's transform is; its end, what the advance reads of its own.
    Prefetch(this);
    Prefetch(&time);
    Prefetch(&points);
}

void TrailRenderer::PrefetchPoints() const {
    // The object's place, which may straddle two lines; every point, as every one is aged.
    Prefetch(&transform(), 2);
    PrefetchForWrite(points.data(), points.size() * sizeof(Point));
}

}  // namespace engine
