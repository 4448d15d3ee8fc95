#pragma once
/// Turns a collider's description (circles, boxes, polygons, edges in its object's space)
/// into Box2D shapes placed in a body's space, with the object's scale applied. Box2D wants
/// convex polygons of at most eight corners with some area; anything else is split or
/// thickened here so that no shape ever collapses into Box2D's fallback box.
/// Engine-internal: only the physics sources include it.

#include <box2d/box2d.h>

#include <cstddef>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class ShapeBuilder {
public:
    /// One built shape; `type` says which member holds it.
    struct Shape {
        b2Shape::Type type = b2Shape::e_circle;
        b2CircleShape circle;
        b2PolygonShape polygon;
        b2EdgeShape edge;
        const b2Shape& get() const;
    };

    /// Starts a new description: a point p of the object becomes
    /// `at + turn.Rotate(scale ⊙ (p + offset))` in the body's space.
    void Begin(Vector2 offset, Vector2 scale, Rotation turn, Vector2 at);

    void Circle(Vector2 centre, float radius);
    void Box(Vector2 centre, Vector2 size);
    /// A closed outline, either winding; concave ones become triangles.
    void Polygon(const Vector2* points, size_t count);
    /// A two-sided segment; a segment too short to matter is left out.
    void Edge(Vector2 a, Vector2 b);

    const std::vector<Shape>& shapes() const { return shapes_; }

    /// Like `Begin`, but only the box around what is described is wanted: no Box2D shape is
    /// made, which spares the hull and split work when bounds are asked every frame.
    void BeginBounds(Vector2 offset, Vector2 scale, Rotation turn, Vector2 at);
    bool hasBounds() const { return hasBounds_; }
    Vector2 boundsMin() const { return boundsMin_; }
    Vector2 boundsMax() const { return boundsMax_; }

private:
    b2Vec2 Map(Vector2 p) const;
    Shape& Add(b2Shape::Type type);
    /// `points` counter-clockwise and convex, at most eight.
    void Convex(const b2Vec2* points, int count);
    /// A shape with (almost) no area: a thin box along its longest stretch.
    void Sliver(const b2Vec2* points, int count);
    void EarClip();
    /// One piece of a split outline; flat pieces are dropped.
    void Triangle(b2Vec2 a, b2Vec2 b, b2Vec2 c);

    Vector2 offset_;
    Vector2 scale_{1.0f, 1.0f};
    Rotation turn_;
    Vector2 at_;
    std::vector<Shape> shapes_;
    std::vector<b2Vec2> outline_;  // scratch, kept between uses
    std::vector<int> corners_;     // scratch for ear clipping
    bool boundsOnly_ = false;
    bool hasBounds_ = false;
    Vector2 boundsMin_, boundsMax_;
    void Extend(b2Vec2 p, float radius = 0.0f);
};

}  // namespace engine
