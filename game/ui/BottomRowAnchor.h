#pragma once
/// Keeps a world object on a row of the HUD measured from the bottom edge of the view: the
/// field grows taller on long phones, the HUD's bottom strip goes down with the screen's edge,
/// and the health row must go with it or it hangs above the score it belongs beside.

#include "platform/core/Behaviour.h"

namespace game {

using namespace engine;

class BottomRowAnchor : public Behaviour {
public:
    /// Height of the row's middle above the bottom edge, reference pixels of the UI canvas.
    float heightOnCanvas = 36.0f;

    void Start() override;
    void Update() override;

    /// World height of a point `heightOnCanvas` reference pixels above the bottom of a view
    /// that is `orthographicSize` world units from its centre (at 0) to the edge, on a canvas
    /// `canvasHeight` reference pixels high.
    static float WorldHeightFor(float heightOnCanvas, float orthographicSize, float canvasHeight);

private:
    void Place();
};

}  // namespace game
