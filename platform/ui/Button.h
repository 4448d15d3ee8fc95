#pragma once
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

/// Clicks when a touch goes down and comes up on it while it, and every panel group above it,
/// is interactable. The Image on its object (and its Text) is tinted by the colour of its
/// state: normal, pressed while a finger holds it, disabled when not interactable.
class Button : public Component {
public:
    bool interactable = true;
    std::function<void()> onClick;
    Color normalColor = Color::White();
    Color pressedColor{0.72f, 0.72f, 0.78f, 1.0f};
    Color disabledColor{0.55f, 0.55f, 0.6f, 0.5f};

    bool pressed() const { return pressed_; }
    /// The tint of the current state.
    Color StateColor(bool interactableNow) const {
        if (!interactableNow) return disabledColor;
        return pressed_ ? pressedColor : normalColor;
    }

    // Driven by the UI system.
    void SetPressed(bool p) { pressed_ = p; }

private:
    bool pressed_ = false;
};

}  // namespace engine
