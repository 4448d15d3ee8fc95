/*
 * Turns plain definitions into scene objects carrying UI components. Elements placed on a parent
 * go through Rect, which creates the child object and its UiRect; fills, pictures, texts and
 * presses are then added to that object, and the composite controls stack these steps. Screens
 * take a separate path that stretches them over their parent and adds a PanelGroup. The builder
 * keeps no record of what it made, so the returned reference is the handle for later changes.
 */
#include "game/scene/UiBuilder.h"

#include <utility>

#include "game/flow/GameManager.h"
#include "game/scene/AssetNames.h"
#include "game/scene/SceneContent.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/UiElements.h"

namespace game {

using namespace engine;
using namespace menu_look;

namespace {

/// An icon covers this share of its button's disc.
constexpr float kIconShare = 0.62f;

}  // namespace

// Both members are references, so the content and its scene must outlive the builder.
UiBuilder::UiBuilder(SceneContent& content) : content_(content), scene_(content.engine.scene()) {}

GameObject& UiBuilder::Rect(GameObject& parent, const RectDef& def) {
    GameObject& object = scene_.CreateObject(def.name, &parent.transform());
    UiRect& rect = object.AddComponent<UiRect>();
    rect.anchor = def.anchor;
    rect.pivot = def.pivot.value_or(def.anchor);
    rect.position = def.position;
    rect.size = def.size;
    return object;
}

GameObject& UiBuilder::Screen(const ScreenDef& def) { return MakeScreen(nullptr, def); }

GameObject& UiBuilder::Screen(GameObject& parent, const ScreenDef& def) { return MakeScreen(&parent, def); }

GameObject& UiBuilder::MakeScreen(GameObject* parent, const ScreenDef& def) {
    GameObject& object = scene_.CreateObject(def.name, parent ? &parent->transform() : nullptr);
    UiRect& rect = object.AddComponent<UiRect>();
    rect.stretch = true;
    rect.sortingOrder = def.order;
    PanelGroup& group = object.AddComponent<PanelGroup>();
    // Only the hidden case needs a call; a shown screen keeps the state a new PanelGroup starts
    // in.
    if (!def.shown) group.Hide();
    return object;
}

Image& UiBuilder::Fill(GameObject& object, const FillDef& def) {
    Image& image = object.AddComponent<Image>();
    image.color = def.color;
    image.cornerRadius = def.cornerRadius;
    return image;
}

Image& UiBuilder::Picture(GameObject& object, const char* sprite, Color tint) {
    Image& image = object.AddComponent<Image>();
    image.sprite = content_.assets.sprite(sprite);
    image.color = tint;
    image.preserveAspect = true;
    return image;
}

Text& UiBuilder::Label(GameObject& parent, const LabelDef& def) {
    // No pivot is passed, so the box hangs from the same point of itself as the anchor, unlike the
    // buttons, which are placed by their middle.
    GameObject& object =
        Rect(parent, {.name = def.name, .anchor = def.anchor, .position = def.position, .size = def.size});
    Text& label = object.AddComponent<Text>();
    label.text = def.text;
    label.fontSize = def.fontSize;
    label.color = def.color;
    label.bold = def.bold;
    label.alignment = def.align;
    return label;
}

Button& UiBuilder::Pressable(GameObject& object, std::function<void()> onClick) {
    Button& button = object.AddComponent<Button>();
    // Every press of a control clicks first, through the controller.
    button.onClick = [onClick = std::move(onClick)] {
        // The controller is looked up at each press, so controls can be built before it exists;
        // without one the press is silent but still runs its action.
        if (GameManager::Instance) GameManager::Instance->PlayButtonClickSound();
        // Calling an empty std::function throws, so a control without an action only clicks.
        if (onClick) onClick();
    };
    return button;
}

Button& UiBuilder::PillButton(GameObject& parent, const PillButtonDef& def) {
    GameObject& object = Rect(
        parent, {.name = def.name, .anchor = def.anchor, .position = def.position, .size = def.size, .pivot = kMiddle});
    // Half the height turns the ends into semicircles: a 400 by 120 pill gets a radius of 60.
    Fill(object, {.color = def.color, .cornerRadius = def.size.y * 0.5f});
    Button& button = Pressable(object, def.onClick);
    Label(object, {.name = def.name + " Label",
                   .text = def.text,
                   .fontSize = def.fontSize,
                   .size = def.size,
                   .color = def.labelColor,
                   .bold = true});
    return button;
}

IconButtonParts UiBuilder::IconButton(GameObject& parent, const IconButtonDef& def) {
    GameObject& object = Rect(parent, {.name = def.name,
                                       .anchor = def.anchor,
                                       .position = def.position,
                                       .size = {def.size, def.size},
                                       .pivot = kMiddle});
    Fill(object, {.color = def.color, .cornerRadius = def.size * 0.5f});
    Button& button = Pressable(object, def.onClick);
    // A disc of 100 gets an icon of 62, whose corners lie about 44 from the middle, inside the
    // radius of 50.
    const float iconSide = def.size * kIconShare;
    GameObject& iconObject = Rect(object, {.name = def.name + " Icon", .size = {iconSide, iconSide}});
    Image& icon = Picture(iconObject, def.icon, kInk);
    // The icon lies over the disc, so it must not take the pointer hits meant for the button
    // beneath.
    icon.raycastTarget = false;
    return {button, icon};
}

Text& UiBuilder::CuboidCount(GameObject& parent, const CuboidCountDef& def) {
    const float height = def.height;
    GameObject& row = Rect(parent, {.name = def.name,
                                    .anchor = def.anchor,
                                    .position = def.position,
                                    .size = {height * 4.5f, height},
                                    .pivot = Vector2{0.0f, 0.5f}});
    // Cube and number both take their left middle as pivot from the anchor. At a height of 80 the
    // cube spans 0 to 64 and the number's box 80 to 360, exactly the row's width of 4.5 heights.
    GameObject& cube =
        Rect(row, {.name = def.name + " Icon", .anchor = {0.0f, 0.5f}, .size = {height * 0.8f, height * 0.8f}});
    Picture(cube, sprites::kCuboid).raycastTarget = false;
    return Label(row, {.name = def.name + " Text",
                       .text = "0",
                       .fontSize = height * 0.72f,
                       .anchor = {0.0f, 0.5f},
                       .position = {height, 0.0f},
                       .size = {height * 3.5f, height},
                       .color = kGold,
                       .bold = true,
                       .align = Text::Align::Left});
}

}  // namespace game
