#pragma once
#include "platform/core/Component.h"

namespace engine {

/// A group of UI elements shown and hidden together. Its alpha multiplies into everything
/// below it; a group that is not interactable switches off the buttons below it; one that
/// does not block raycasts lets touches through to what lies under it (or to the game).
/// Shown: alpha 1, interactable, blocks input. Hidden: alpha 0, neither.
class PanelGroup : public Component {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    void Show() {
        alpha = 1.0f;
        interactable = true;
        blocksRaycasts = true;
    }
    void Hide() {
        alpha = 0.0f;
        interactable = false;
        blocksRaycasts = false;
    }
    void SetShown(bool shown) {
        if (shown)
            Show();
        else
            Hide();
    }
};

}  // namespace engine
