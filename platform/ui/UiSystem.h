#pragma once
/// The UI canvas: a 1080 × 1920 reference canvas scaled to cover the field's rectangle on the
/// screen (by width on screens taller than 9:16, where it grows taller than 1920; exactly the
/// centred 9:16 column between the side bars on wider ones), laid out from the UiRects, drawn over
/// the world, and fed by the touches: a button clicks when a touch goes down and comes up on
/// it while it is interactable.
///
/// Layout happens only when something asks (a touch going down or up, drawing, a query), on a
/// cached copy of the UI trees: which objects they hold, their UI parts and their children in
/// drawing order. The copy is checked against the scene on each layout (a pass of pointer and
/// count comparisons) and rebuilt only when the trees changed shape.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiRect.h"

struct SDL_Renderer;

namespace engine {

class Button;
class Engine;
class GameObject;
class Image;
class PanelGroup;
class Text;
class TextCache;
class Transform;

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
    /// The canvas in reference pixels: always 1080 wide; 1920 high, or more on tall screens.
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
    /// How many lines the text on `object` is drawn on at the current screen size: 1 when it
    /// fits its rectangle's width, more when it wraps, 0 when there is no shown text or no font.
    int TextLineCount(const GameObject& object);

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
        // The element's parts, so drawing and hit tests need no component search.
        const Image* image = nullptr;
        const Button* button = nullptr;
        const Text* text = nullptr;
    };
    /// Every active element with a UiRect, laid out, in the order they are drawn.
    std::vector<Element> LayOut() const;
    /// The topmost element under a canvas point that catches touches, or null.
    GameObject* HitTest(Vector2 canvasPoint) const;

    /// How many layouts were made, and how many times the cached trees were built for them
    /// (for tests and benchmarks).
    uint64_t layoutCount() const { return layoutCount_; }
    uint64_t treeBuilds() const { return treeBuilds_; }

private:
    /// One object of a UI tree, as it was when the trees were cached. Nodes lie in the order
    /// they are drawn, each followed by its subtree.
    struct Node {
        GameObject* object = nullptr;
        std::weak_ptr<const char> life;
        const UiRect* rect = nullptr;
        const PanelGroup* group = nullptr;
        const Image* image = nullptr;
        const Button* button = nullptr;
        const Text* text = nullptr;
        size_t componentCount = 0;         // a part added later changes it
        std::vector<Transform*> children;  // as the transform listed them
        int sortKey = 0;                   // the sorting order its place was chosen by
        size_t end = 0;                    // one past the last node of its subtree
    };
    /// An object above a tree's root (without a UiRect), whose panel group still counts.
    struct Ancestor {
        const Transform* transform = nullptr;
        std::weak_ptr<const char> life;
        const PanelGroup* group = nullptr;
        size_t componentCount = 0;
    };
    struct Root {
        size_t node = 0;
        std::vector<Ancestor> ancestors;  // nearest first
    };

    /// The current layout, from the cached trees (rebuilt first if the scene changed them).
    const std::vector<Element>& CurrentLayout() const;
    bool TreesStillMatch() const;
    void BuildTrees() const;
    size_t AddNode(GameObject& object) const;
    void LayOutNode(size_t index, const CanvasRect& parent, float alpha, bool interactable, bool blocks) const;
    GameObject* HitTest(Vector2 canvasPoint, const std::vector<Element>& elements) const;
    void DrawElement(SDL_Renderer* renderer, const Element& e);
    /// The font size and wrap width, in screen pixels, that a text element is drawn at.
    void TextPixels(const Element& e, int& pixelSize, int& wrapWidth) const;

    Engine& engine_;
    std::unique_ptr<TextCache> texts_;
    std::map<int, Ref<Button>> pressedByFinger_;

    // The cached trees and the last layout made from them.
    mutable std::vector<Node> nodes_;
    mutable std::vector<Root> roots_;
    mutable std::unordered_set<const UiRect*> knownRects_;
    mutable std::vector<Element> layout_;
    mutable bool treesBuilt_ = false;
    mutable uint64_t layoutCount_ = 0;
    mutable uint64_t treeBuilds_ = 0;
};

}  // namespace engine
