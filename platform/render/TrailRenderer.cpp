#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/core/Transform.h"

namespace engine {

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
