#include "game/blocks/NodeEditor.h"

#include "platform/render/SpriteRenderer.h"

namespace game {

void NodeEditor::Start() {
    // The engine keeps components for the object's life, so the marker is switched off for good.
    if (spriteToDelete) spriteToDelete->SetEnabled(false);
}

}  // namespace game
