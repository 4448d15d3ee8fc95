/*
 * Maps circles, boxes, outlines and edges into a body's space and turns them into Box2D shapes or,
 * in bounds mode, only grows one box around them. Begin or BeginBounds sets the placement and the
 * mode, which the calls that follow share. A box is handled as a polygon: its corners are mapped
 * and welded into outline_, wound counter-clockwise, then go to Convex whole or as the triangles
 * EarClip cuts. Outlines with hardly any area end in Sliver instead. Results gather in shapes_
 * until the next Begin, and the scratch vectors are shared, so one builder works on one
 * description at a time.
 */
#include "platform/physics/ShapeBuilder.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Box2D merges corners closer than half a linear slop; we merge a little earlier so that what
// we hand over never shrinks below three corners inside Box2D.
constexpr float kWeld = b2_linearSlop;
// Below this area (square units) a polygon is a sliver: Box2D could not find its centre.
constexpr float kMinArea = 1e-5f;
// Half thickness of the box that stands in for a sliver.
constexpr float kSliverHalf = 0.005f;

// Positive when b points counter-clockwise of a, zero when they are parallel: (1, 0) with (0, 1)
// gives 1.
float Cross(b2Vec2 a, b2Vec2 b) { return a.x * b.y - a.y * b.x; }

// Shoelace sum, positive for counter-clockwise outlines. The square (0,0), (1,0), (1,1), (0,1)
// adds 0 + 1 + 1 + 0 and returns 1; listed backwards it returns -1.
float SignedArea(const b2Vec2* p, int n) {
    float twice = 0.0f;
    for (int i = 0; i < n; ++i) twice += Cross(p[i], p[(i + 1) % n]);
    return 0.5f * twice;
}

// Expects counter-clockwise corners, so a right turn is a dent. The small tolerance lets rounding
// on a straight side pass.
bool IsConvex(const b2Vec2* p, int n) {
    for (int i = 0; i < n; ++i) {
        const b2Vec2 a = p[i], b = p[(i + 1) % n], c = p[(i + 2) % n];
        if (Cross(b - a, c - b) < -1e-7f) return false;
    }
    return true;
}

// The triangle must be counter-clockwise. Points on its border count as inside.
bool InTriangle(b2Vec2 p, b2Vec2 a, b2Vec2 b, b2Vec2 c) {
    return Cross(b - a, p - a) >= 0.0f && Cross(c - b, p - b) >= 0.0f && Cross(a - c, p - c) >= 0.0f;
}

}  // namespace

const b2Shape& ShapeBuilder::Shape::get() const {
    switch (type) {
        case b2Shape::e_polygon:
            return polygon;
        case b2Shape::e_edge:
            return edge;
        default:
            return circle;
    }
}

void ShapeBuilder::Begin(Vector2 offset, Vector2 scale, Rotation turn, Vector2 at) {
    boundsOnly_ = false;
    offset_ = offset;
    scale_ = scale;
    turn_ = turn;
    at_ = at;
    shapes_.clear();
}

void ShapeBuilder::BeginBounds(Vector2 offset, Vector2 scale, Rotation turn, Vector2 at) {
    Begin(offset, scale, turn, at);
    boundsOnly_ = true;
    // Makes the first Extend replace the previous box instead of growing it. If nothing is
    // described, this stays false and the old corners mean nothing.
    hasBounds_ = false;
}

void ShapeBuilder::Extend(b2Vec2 p, float radius) {
    const Vector2 lo{p.x - radius, p.y - radius}, hi{p.x + radius, p.y + radius};
    if (!hasBounds_) {
        boundsMin_ = lo;
        boundsMax_ = hi;
        hasBounds_ = true;
        return;
    }
    boundsMin_ = {std::min(boundsMin_.x, lo.x), std::min(boundsMin_.y, lo.y)};
    boundsMax_ = {std::max(boundsMax_.x, hi.x), std::max(boundsMax_.y, hi.y)};
}

// The offset is added before scaling, so it scales and turns with the shape. With p (1, 0), offset
// (1, 0), scale (2, 1), a half turn and at (5, 5): scaled (4, 0), turned (-4, 0), placed (1, 5).
b2Vec2 ShapeBuilder::Map(Vector2 p) const {
    const Vector2 scaled{(p.x + offset_.x) * scale_.x, (p.y + offset_.y) * scale_.y};
    const Vector2 placed = at_ + turn_.Rotate(scaled);
    return {placed.x, placed.y};
}

// The reference holds only until the next Add, which may move the vector's storage.
ShapeBuilder::Shape& ShapeBuilder::Add(b2Shape::Type type) {
    shapes_.emplace_back();
    shapes_.back().type = type;
    return shapes_.back();
}

void ShapeBuilder::Circle(Vector2 centre, float radius) {
    if (boundsOnly_) {
        // A circle cannot become an ellipse, so the larger scale wins and mirroring is ignored:
        // radius 0.5 under scale (2, -3) becomes 1.5.
        Extend(Map(centre), std::fabs(radius) * std::max(std::fabs(scale_.x), std::fabs(scale_.y)));
        return;
    }
    Shape& s = Add(b2Shape::e_circle);
    s.circle.m_p = Map(centre);
    s.circle.m_radius = std::fabs(radius) * std::max(std::fabs(scale_.x), std::fabs(scale_.y));
}

// A negative size or a mirrored scale at most reverses the winding, which Polygon puts right; a
// zero side ends as a sliver.
void ShapeBuilder::Box(Vector2 centre, Vector2 size) {
    const float hx = 0.5f * size.x, hy = 0.5f * size.y;
    const Vector2 corners[4] = {centre + Vector2{-hx, -hy}, centre + Vector2{hx, -hy}, centre + Vector2{hx, hy},
                                centre + Vector2{-hx, hy}};
    Polygon(corners, 4);
}

void ShapeBuilder::Edge(Vector2 a, Vector2 b) {
    if (boundsOnly_) {
        Extend(Map(a));
        Extend(Map(b));
        return;
    }
    const b2Vec2 p = Map(a), q = Map(b);
    // Measured after mapping, so a long segment scaled down to almost nothing is dropped too.
    if (b2DistanceSquared(p, q) < kWeld * kWeld) return;
    Add(b2Shape::e_edge).edge.SetTwoSided(p, q);
}

void ShapeBuilder::Polygon(const Vector2* points, size_t count) {
    if (boundsOnly_) {
        for (size_t i = 0; i < count; ++i) Extend(Map(points[i]));
        return;
    }
    // 1. Into the body's space, dropping corners that sit on their neighbour.
    outline_.clear();
    for (size_t i = 0; i < count; ++i) {
        const b2Vec2 p = Map(points[i]);
        // Compared with the last corner kept, not the last one seen, so a run of tiny steps still
        // yields a corner once it has gone far enough.
        if (!outline_.empty() && b2DistanceSquared(p, outline_.back()) < kWeld * kWeld) continue;
        outline_.push_back(p);
    }
    while (outline_.size() > 1 && b2DistanceSquared(outline_.front(), outline_.back()) < kWeld * kWeld)
        outline_.pop_back();
    const int n = static_cast<int>(outline_.size());
    if (n == 0) return;
    // 2. No area (a point, a line, a shape scaled to nothing): a thin stand-in.
    const float area = n >= 3 ? SignedArea(outline_.data(), n) : 0.0f;
    if (std::fabs(area) < kMinArea) {
        Sliver(outline_.data(), n);
        return;
    }
    // 3. Counter-clockwise, as Box2D and the ear clipping expect.
    if (area < 0.0f) std::reverse(outline_.begin(), outline_.end());
    // 4. Convex and small enough: one shape; otherwise triangles.
    if (n <= b2_maxPolygonVertices && IsConvex(outline_.data(), n))
        Convex(outline_.data(), n);
    else
        EarClip();
}

void ShapeBuilder::Convex(const b2Vec2* points, int count) {
    b2Vec2 welded[b2_maxPolygonVertices];
    int n = 0;
    for (int i = 0; i < count && n < b2_maxPolygonVertices; ++i) {
        bool unique = true;
        // Checks against every kept corner, where Polygon compares only neighbours.
        for (int j = 0; j < n; ++j)
            if (b2DistanceSquared(points[i], welded[j]) < kWeld * kWeld) unique = false;
        if (unique) welded[n++] = points[i];
    }
    // A thin triangle with a side shorter than kWeld loses a corner here and becomes a sliver,
    // built from the unwelded points to keep its full length.
    if (n < 3 || std::fabs(SignedArea(welded, n)) < kMinArea) {
        Sliver(points, count);
        return;
    }
    Add(b2Shape::e_polygon).polygon.Set(welded, n);
}

// Needs at least one point. Corners (0, 0) and (2, 0) give a box centred on (1, 0) with half
// length 1.005; coinciding points leave longest at 0 and give a tiny square at that spot.
void ShapeBuilder::Sliver(const b2Vec2* points, int count) {
    // The two corners farthest apart give the stand-in's length and direction.
    int from = 0, to = 0;
    float longest = 0.0f;
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            if (const float d = b2DistanceSquared(points[i], points[j]); d > longest) {
                longest = d;
                from = i;
                to = j;
            }
    const b2Vec2 mid = 0.5f * (points[from] + points[to]);
    const b2Vec2 along = points[to] - points[from];
    const float halfLength = 0.5f * std::sqrt(longest) + kSliverHalf;
    const float angle = longest > 0.0f ? std::atan2(along.y, along.x) : 0.0f;
    Add(b2Shape::e_polygon).polygon.SetAsBox(halfLength, kSliverHalf, mid, angle);
}

// Works on indices into outline_, which must be counter-clockwise with at least three corners.
// Each pass removes one corner or gives up, so the loop ends, with at most n - 2 triangles made.
void ShapeBuilder::EarClip() {
    const int n = static_cast<int>(outline_.size());
    corners_.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) corners_[static_cast<size_t>(i)] = i;
    while (corners_.size() > 3) {
        const size_t m = corners_.size();
        bool clipped = false;
        for (size_t i = 0; i < m && !clipped; ++i) {
            const b2Vec2 a = outline_[static_cast<size_t>(corners_[(i + m - 1) % m])];
            const b2Vec2 b = outline_[static_cast<size_t>(corners_[i])];
            const b2Vec2 c = outline_[static_cast<size_t>(corners_[(i + 1) % m])];
            const float turn = Cross(b - a, c - b);
            if (std::fabs(turn) < 1e-9f) {
                // A corner on a straight line adds nothing.
                corners_.erase(corners_.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
                break;
            }
            if (turn < 0.0f) continue;  // reflex corner: not an ear
            bool empty = true;
            for (size_t k = 0; k < m && empty; ++k) {
                // The candidate's own corners lie on its border and would make InTriangle reject
                // every ear.
                if (k == i || k == (i + m - 1) % m || k == (i + 1) % m) continue;
                if (InTriangle(outline_[static_cast<size_t>(corners_[k])], a, b, c)) empty = false;
            }
            if (!empty) continue;
            Triangle(a, b, c);
            corners_.erase(corners_.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        if (!clipped) {
            // A self-crossing outline has no ears left: fan out what remains.
            for (size_t i = 1; i + 1 < corners_.size(); ++i) {
                // Pieces of the fan may come out clockwise; Triangle turns those round.
                Triangle(outline_[static_cast<size_t>(corners_[0])], outline_[static_cast<size_t>(corners_[i])],
                         outline_[static_cast<size_t>(corners_[i + 1])]);
            }
            return;
        }
    }
    Triangle(outline_[static_cast<size_t>(corners_[0])], outline_[static_cast<size_t>(corners_[1])],
             outline_[static_cast<size_t>(corners_[2])]);
}

void ShapeBuilder::Triangle(b2Vec2 a, b2Vec2 b, b2Vec2 c) {
    // A flat piece of a larger outline covers nothing; the rest of the outline does.
    b2Vec2 tri[3] = {a, b, c};
    const float area = SignedArea(tri, 3);
    if (std::fabs(area) < kMinArea) return;
    // Swapping two corners reverses the winding without changing the triangle.
    if (area < 0.0f) std::swap(tri[1], tri[2]);
    Convex(tri, 3);
}

}  // namespace engine
