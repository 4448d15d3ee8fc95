#pragma once
/// One shape of the puck: the collider object that is live while the mode is in force, the
/// after-image it leaves when moving fast, and its look. The puck's template lists them; the
/// first is the shape the puck respawns in.

#include "platform/core/Ref.h"
#include "platform/core/Template.h"
#include "platform/render/Sprite.h"

namespace engine {
class GameObject;
}

namespace game {

struct PuckMode {
    engine::Ref<engine::GameObject> collider;       // tagged "Puck"; active only in this mode
    const engine::Template* cloneEffect = nullptr;  // the after-image of this shape
    engine::Sprite sprite;                          // shown on the puck's mode sprite
};

}  // namespace game
