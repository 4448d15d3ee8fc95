#pragma once
/// The UI canvas: a 1080 × 1920 reference canvas scaled to cover the screen (by width on
/// screens taller than 9:16, by height on wider ones), laid out from the UiRects, drawn over
/// the world, and fed by the touches: a button clicks when a touch goes down and comes up on
/// it while it is interactable.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiRect.h"

struct SDL_Renderer;

namespace engine {

class Button;
class Engine;
class GameObject;
class TextCache;

class UiSystem {
public:
    static constexpr float kReferenceWidth = 1080.0f;
    static constexpr float kReferenceHeight = 1920.0f;

    explicit UiSystem(Engine& engine);
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;
    ~UiSystem();

    // ---- the canvas ----
    /// Screen pixels per reference pixel.
    float scale() const;
    /// The canvas in reference pixels (1080 wide on tall screens, 1920 high on wide ones).
    Vector2 canvasSize() const;
    /// A screen point (pixels, origin bottom left) on the canvas, and back.
    Vector2 ScreenToCanvas(Vector2 screen) const;
    Vector2 CanvasToScreen(Vector2 canvas) const;
    /// Where an element lies on the canvas now (scale and offset of its object included).
    CanvasRect RectOf(const GameObject& object) const;
    /// Alpha of an element after the panel groups above it.
    float AlphaOf(const GameObject& object) const;
    /// Whether the panel groups above an element (and its own) let it be used.
    bool InteractableOf(const GameObject& object) const;
    /// True when a touch at this screen point would land on UI that blocks it.
    bool IsPointerOverUi(Vector2 screen) const;

    // ---- the frame ----
    /// Before the frame's `Update`: touches turned into button presses and clicks.
    void ProcessInput();
    /// Frame step 7.
    void Advance(float unscaledDeltaTime);
    /// Draws every visible element over the world (called by the render system).
    void Draw(SDL_Renderer* renderer);
    /// Frees textures made for `renderer` (it is going away).
    void ForgetRenderer(SDL_Renderer* renderer);

    /// One laid-out element, in drawing order (for tests and the hit test).
    struct Element {
        GameObject* object = nullptr;
        CanvasRect rect;
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    /// Every active element with a UiRect, laid out, in the order they are drawn.
    std::vector<Element> LayOut() const;
    /// The topmost element under a canvas point that catches touches, or null.
    GameObject* HitTest(Vector2 canvasPoint) const;

private:
    void LayOutTree(GameObject& object, const CanvasRect& parent, float alpha, bool interactable, bool blocks,
                    std::vector<Element>& out) const;
    GameObject* HitTest(Vector2 canvasPoint, const std::vector<Element>& elements) const;
    void DrawElement(SDL_Renderer* renderer, const Element& e);

    Engine& engine_;
    std::unique_ptr<TextCache> texts_;
    std::map<int, Ref<Button>> pressedByFinger_;
};

}  // namespace engine
