#pragma once
/// Marks a spawn node of a stage layout: its marker shows while the layout is edited, and is
/// taken off when play starts so the node shows nothing.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

using namespace engine;

class NodeEditor : public Behaviour {
public:
    Ref<SpriteRenderer> spriteToDelete;  // the node's visible marker

    /// Side of the marker box drawn in layout tooling, world units.
    static constexpr float kMarkerSize = 0.5f;

    // ---- hooks ----
    void Start() override;
};

}  // namespace game
