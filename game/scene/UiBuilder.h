#pragma once
/// Builds the menus' UI elements on the reference canvas (1080 × 1920 reference pixels, y up)
/// from plain definitions, so that every element of a screen reads by name: what it is called,
/// where it sits, how big it is and what it says.

#include <functional>
#include <optional>
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/Text.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Scene;
}  // namespace engine

namespace game {

class SceneContent;

/// The menus' look: a dark field with neon accents.
namespace menu_look {
constexpr engine::Color kBackdrop{0.02f, 0.03f, 0.07f, 0.86f};
constexpr engine::Color kCard{0.07f, 0.09f, 0.16f, 0.97f};
constexpr engine::Color kCyan{0.25f, 0.9f, 1.0f, 1.0f};
constexpr engine::Color kMagenta{1.0f, 0.35f, 0.8f, 1.0f};
constexpr engine::Color kGold{1.0f, 0.82f, 0.3f, 1.0f};
constexpr engine::Color kInk{0.04f, 0.05f, 0.1f, 1.0f};
constexpr engine::Color kText{0.93f, 0.95f, 1.0f, 1.0f};
constexpr engine::Color kDim{0.62f, 0.67f, 0.78f, 1.0f};
constexpr engine::Color kGreyButton{0.3f, 0.34f, 0.46f, 1.0f};
constexpr engine::Color kBallNormal{0.16f, 0.19f, 0.3f, 1.0f};
constexpr engine::Color kBallEquipped{1.0f, 0.82f, 0.3f, 1.0f};
constexpr engine::Color kLockedSlot{0.09f, 0.11f, 0.18f, 1.0f};

/// The middle of an element or of its parent, as an anchor or a pivot.
constexpr engine::Vector2 kMiddle{0.5f, 0.5f};
}  // namespace menu_look

/// An element placed on its parent.
struct RectDef {
    /// Name of the element's scene object.
    std::string name{};
    /// Point of the parent it is placed from, as fractions of the parent's size from its lower left.
    engine::Vector2 anchor = menu_look::kMiddle;
    /// Offset of the element's pivot from the anchor, reference pixels.
    engine::Vector2 position{0.0f, 0.0f};
    /// Width and height, reference pixels.
    engine::Vector2 size{0.0f, 0.0f};
    /// Point of the element placed there, as fractions of its own size; none: the anchor's point,
    /// so an element anchored at the top hangs down from it.
    std::optional<engine::Vector2> pivot = std::nullopt;
};

/// A screen: fills its parent (or the canvas) and shows or hides as one panel group.
struct ScreenDef {
    /// Name of the screen's scene object.
    std::string name{};
    /// Draw order among its siblings; higher draws on top.
    int order = 0;
    /// Shown from the start; a hidden screen waits for its menu to open it.
    bool shown = false;
};

/// A plain rectangle's look.
struct FillDef {
    /// Colour of the rectangle.
    engine::Color color = engine::Color::White();
    /// Radius of its rounded corners, reference pixels; 0 keeps them square.
    float cornerRadius = 0.0f;
};

/// A line of text in a box of its own.
struct LabelDef {
    /// Name of the label's scene object.
    std::string name{};
    /// What it says at first.
    std::string text{};
    /// Height of the letters, reference pixels.
    float fontSize = 64.0f;
    /// Point of the parent the box is placed from, as fractions of the parent's size.
    engine::Vector2 anchor = menu_look::kMiddle;
    /// Offset of the box from the anchor (the box's own point at the anchor), reference pixels.
    engine::Vector2 position{0.0f, 0.0f};
    /// Width and height of the box the text is laid out in, reference pixels.
    engine::Vector2 size{0.0f, 0.0f};
    /// Colour of the letters.
    engine::Color color = menu_look::kText;
    /// Bold letters.
    bool bold = false;
    /// Where the text sits across its box.
    engine::Text::Align align = engine::Text::Align::Center;
};

/// A pill-shaped button with a centred bold label.
struct PillButtonDef {
    /// Name of the button's scene object; its label is "<name> Label".
    std::string name{};
    /// What the label says at first.
    std::string text{};
    /// Height of the label's letters, reference pixels.
    float fontSize = 64.0f;
    /// Point of the parent the button is placed from, as fractions of the parent's size.
    engine::Vector2 anchor = menu_look::kMiddle;
    /// Offset of the button's middle from the anchor, reference pixels.
    engine::Vector2 position{0.0f, 0.0f};
    /// Width and height, reference pixels; the ends are rounded by half the height.
    engine::Vector2 size{0.0f, 0.0f};
    /// Colour of the pill.
    engine::Color color = menu_look::kCyan;
    /// Colour of the label's letters.
    engine::Color labelColor = menu_look::kInk;
    /// What a press does, after the click sound.
    std::function<void()> onClick{};
};

/// A round button with an icon on it.
struct IconButtonDef {
    /// Name of the button's scene object; its icon is "<name> Icon".
    std::string name{};
    /// Sprite of the icon, drawn in ink on the disc.
    const char* icon = nullptr;
    /// Point of the parent the button is placed from, as fractions of the parent's size.
    engine::Vector2 anchor = menu_look::kMiddle;
    /// Offset of the button's middle from the anchor, reference pixels.
    engine::Vector2 position{0.0f, 0.0f};
    /// Diameter of the disc, reference pixels.
    float size = 0.0f;
    /// Colour of the disc.
    engine::Color color = menu_look::kCyan;
    /// What a press does, after the click sound.
    std::function<void()> onClick{};
};

/// A cuboid count: the gold cube and the number beside it.
struct CuboidCountDef {
    /// Name of the row's scene object; its parts are "<name> Icon" and "<name> Text".
    std::string name{};
    /// Point of the parent the row is placed from, as fractions of the parent's size.
    engine::Vector2 anchor = menu_look::kMiddle;
    /// Offset of the row's left middle from the anchor, reference pixels.
    engine::Vector2 position{0.0f, 0.0f};
    /// Height of the row, reference pixels; the cube and the number scale with it.
    float height = 80.0f;
};

/// What an icon button is made of: the control, and the icon a switch repaints.
struct IconButtonParts {
    engine::Button& button;
    engine::Image& icon;
};

class UiBuilder {
public:
    explicit UiBuilder(SceneContent& content);

    engine::Scene& scene() { return scene_; }

    engine::GameObject& Rect(engine::GameObject& parent, const RectDef& def);
    /// A screen of its own on the canvas.
    engine::GameObject& Screen(const ScreenDef& def);
    /// A screen within another one, shown and hidden apart from it.
    engine::GameObject& Screen(engine::GameObject& parent, const ScreenDef& def);
    engine::Image& Fill(engine::GameObject& object, const FillDef& def);
    /// The named sprite, tinted, keeping its proportions within the element.
    engine::Image& Picture(engine::GameObject& object, const char* sprite, engine::Color tint = engine::Color::White());
    engine::Text& Label(engine::GameObject& parent, const LabelDef& def);
    /// Makes `object` a control: pressing it clicks, then runs `onClick`.
    engine::Button& Pressable(engine::GameObject& object, std::function<void()> onClick);
    engine::Button& PillButton(engine::GameObject& parent, const PillButtonDef& def);
    IconButtonParts IconButton(engine::GameObject& parent, const IconButtonDef& def);
    /// The number of the count, which the controller rewrites.
    engine::Text& CuboidCount(engine::GameObject& parent, const CuboidCountDef& def);

private:
    engine::GameObject& MakeScreen(engine::GameObject* parent, const ScreenDef& def);

    SceneContent& content_;
    engine::Scene& scene_;
};

}  // namespace game
