#include "platform/render/TrailRenderer.h"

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
    if (!render_ || detached_) return;
    if (live && !listed_) render_->Wake(*this);
    if (!live && listed_) render_->Forget(*this);
}

void TrailRenderer::OnDetaching() {
    if (listed_) render_->Forget(*this);
    detached_ = true;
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

}  // namespace engine
