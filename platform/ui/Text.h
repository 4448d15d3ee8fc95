#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace engine {

/// A line (or a few wrapped lines) of text in DejaVu Sans, in its object's UiRect, centred
/// vertically. Texts don't catch touches.
class Text : public Component {
public:
    enum class Align { Left, Center, Right };
    std::string text;
    float fontSize = 64.0f;  // reference pixels
    Color color = Color::White();
    Align alignment = Align::Center;
    bool bold = false;
};

}  // namespace engine
