/*
 * Places UI elements on the canvas, draws them and turns touches into button clicks. CurrentLayout
 * is the centre: it keeps cached trees of objects, rebuilt when TreesStillMatch finds a change,
 * and from them fills layout_ with rectangles and inherited group state in drawing order. Draw
 * goes through that list forwards and HitTest backwards, so what is drawn on top is hit first.
 * Canvas and screen coordinates both run y up; the flip to SDL's y down happens in DrawElement.
 * Each CurrentLayout call refills the shared list, so a loop over it must not call it again.
 */
#include "platform/ui/UiSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteCache.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextCache.h"

namespace engine {

namespace {
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

Color Multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

/// An element's rectangle inside its parent's.
CanvasRect Place(const UiRect& ui, const Transform& tr, const CanvasRect& parent) {
    const Vector2 scale = tr.localScale();
    const Vector2 shift = tr.localPosition().xy();
    CanvasRect r;
    // Here size, anchor and pivot play no part: an inset of 40 in a parent 1080 wide gives a width
    // of 1000, centred, so the left edge lies 40 in. Local scale works about the centre.
    if (ui.stretch) {
        const float w = (parent.width - 2.0f * ui.position.x) * scale.x;
        const float h = (parent.height - 2.0f * ui.position.y) * scale.y;
        const float cx = parent.x + 0.5f * parent.width + shift.x;
        const float cy = parent.y + 0.5f * parent.height + shift.y;
        return CanvasRect{cx - 0.5f * w, cy - 0.5f * h, w, h};
    }
    const Vector2 size{ui.size.x * scale.x, ui.size.y * scale.y};
    // With anchor and pivot x at 1, position -20 and size 200 in a parent 1080 wide, the pivot
    // point lands at 1060 and the element spans 860 to 1060.
    const Vector2 at{parent.x + ui.anchor.x * parent.width + ui.position.x + shift.x,
                     parent.y + ui.anchor.y * parent.height + ui.position.y + shift.y};
    r.x = at.x - ui.pivot.x * size.x;
    r.y = at.y - ui.pivot.y * size.y;
    r.width = size.x;
    r.height = size.y;
    return r;
}
}  // namespace

UiSystem::UiSystem(Engine& engine) : engine_(engine), texts_(std::make_unique<TextCache>()) {}

UiSystem::~UiSystem() = default;

// ---- the canvas ----

float UiSystem::scale() const {
    // The canvas covers the field's rectangle: by width on screens taller than 9:16, by height
    // on wider ones (where the field stands between side bars), so the menus keep their size
    // against the field on every shape.
    const ScreenRect field = engine_.render().fieldRect();
    return std::min(field.width / kReferenceWidth, field.height / kReferenceHeight);
}

// One side comes out at its reference length and the other at that or longer. A field of 540 ×
// 1200 has scale 0.5 and so a canvas of 1080 × 2400.
Vector2 UiSystem::canvasSize() const {
    const ScreenRect field = engine_.render().fieldRect();
    const float s = scale();
    return {field.width / s, field.height / s};
}

Vector2 UiSystem::ScreenToCanvas(Vector2 screen) const {
    const ScreenRect field = engine_.render().fieldRect();
    return (screen - Vector2{field.x, field.y}) / scale();
}

Vector2 UiSystem::CanvasToScreen(Vector2 canvas) const {
    const ScreenRect field = engine_.render().fieldRect();
    return canvas * scale() + Vector2{field.x, field.y};
}

std::vector<UiSystem::Element> UiSystem::LayOut() const { return CurrentLayout(); }

// The trees are reused while they fit, but positions, alpha and flags are read afresh on each
// call, so animation needs no rebuild. The returned contents hold only until the next call.
const std::vector<UiSystem::Element>& UiSystem::CurrentLayout() const {
    if (!treesBuilt_ || !TreesStillMatch()) BuildTrees();
    ++layoutCount_;
    layout_.clear();
    const Vector2 size = canvasSize();
    const CanvasRect canvas{0.0f, 0.0f, size.x, size.y};
    for (const Root& root : roots_) {
        // Panel groups above a root (on objects without a UiRect) still count.
        float alpha = 1.0f;
        bool interactable = true, blocks = true;
        for (const Ancestor& a : root.ancestors)
            if (a.group) {
                alpha *= a.group->alpha;
                interactable = interactable && a.group->interactable;
                blocks = blocks && a.group->blocksRaycasts;
            }
        LayOutNode(root.node, canvas, alpha, interactable, blocks);
    }
    return layout_;
}

// The cached trees hold while every object in them is alive with the same parts, children and
// sorting orders, the roots sit under the same objects, and no active UiRect lies outside them.
bool UiSystem::TreesStillMatch() const {
    for (const Node& n : nodes_) {
        // This must come first: the raw pointers in the node may be used only while its object
        // lives.
        if (n.life.expired()) return false;
        if (n.object->components().size() != n.componentCount) return false;
        if (n.object->transform().children() != n.children) return false;
        if (n.rect && n.rect->sortingOrder != n.sortKey) return false;
    }
    for (const Root& root : roots_) {
        const Transform* t = nodes_[root.node].object->transform().parent();
        for (const Ancestor& a : root.ancestors) {
            // The pointer comparison also stops the walk when the root now has fewer parents and
            // `t` is null. The life check catches a new object at an old address.
            if (t != a.transform || a.life.expired()) return false;
            if (t->gameObject().components().size() != a.componentCount) return false;
            t = t->parent();
        }
        if (t) return false;
    }
    for (const UiRect* ui : engine_.scene().FindObjectsOfType<UiRect>())
        if (!knownRects_.count(ui)) return false;
    return true;
}

void UiSystem::BuildTrees() const {
    nodes_.clear();
    roots_.clear();
    knownRects_.clear();
    ++treeBuilds_;
    treesBuilt_ = true;
    // Roots: active elements with no UiRect above them, by sorting order then creation.
    std::vector<UiRect*> roots;
    for (UiRect* ui : engine_.scene().FindObjectsOfType<UiRect>()) {
        bool nested = false;
        for (const Transform* p = ui->transform().parent(); p; p = p->parent())
            if (p->gameObject().GetComponent<UiRect>()) {
                nested = true;
                break;
            }
        if (!nested) roots.push_back(ui);
        knownRects_.insert(ui);
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](const UiRect* a, const UiRect* b) { return a->sortingOrder < b->sortingOrder; });
    for (UiRect* ui : roots) {
        Root root;
        for (const Transform* p = ui->transform().parent(); p; p = p->parent()) {
            const GameObject& above = p->gameObject();
            // Objects above a root are outside the trees, so their part count is kept here to
            // notice a PanelGroup added or removed there.
            root.ancestors.push_back(
                Ancestor{p, above.life(), above.GetComponent<PanelGroup>(), above.components().size()});
        }
        root.node = AddNode(ui->gameObject());
        roots_.push_back(std::move(root));
    }
}

// Adds the object and everything below it, parents before children, so a subtree is one unbroken
// run that stops before `end`. A parent with two children, the first with a child of its own,
// takes indexes 0 to 3 with ends 4, 3, 3 and 4.
size_t UiSystem::AddNode(GameObject& object) const {
    const size_t index = nodes_.size();
    nodes_.emplace_back();
    {
        Node& n = nodes_.back();
        n.object = &object;
        n.life = object.life();
        n.rect = object.GetComponent<UiRect>();
        n.group = object.GetComponent<PanelGroup>();
        n.image = object.GetComponent<Image>();
        n.button = object.GetComponent<Button>();
        n.text = object.GetComponent<Text>();
        n.componentCount = object.components().size();
        n.children = object.transform().children();
        n.sortKey = n.rect ? n.rect->sortingOrder : 0;
        // Inactive objects are recorded as well, so switching one on brings no unknown UiRect and
        // no rebuild; LayOutNode checks activity each time.
        if (n.rect) knownRects_.insert(n.rect);
    }
    // Children in drawing order: by sorting order, ties in the order the transform lists them.
    struct Child {
        Transform* transform;
        int key;
    };
    std::vector<Child> children;
    children.reserve(object.transform().children().size());
    for (Transform* child : object.transform().children()) {
        const UiRect* ui = child->gameObject().GetComponent<UiRect>();
        children.push_back(Child{child, ui ? ui->sortingOrder : 0});
    }
    std::stable_sort(children.begin(), children.end(), [](const Child& a, const Child& b) { return a.key < b.key; });
    for (const Child& child : children) AddNode(child.transform->gameObject());
    nodes_[index].end = nodes_.size();  // `nodes_` may have moved: index, don't hold a reference
    return index;
}

void UiSystem::LayOutNode(size_t index, const CanvasRect& parent, float alpha, bool interactable, bool blocks) const {
    const Node& n = nodes_[index];
    if (!n.object->activeInHierarchy()) return;
    // An object without an enabled UiRect adds no element, and its children are placed in the
    // rectangle passed to it.
    CanvasRect rect = parent;
    // The group state is passed by value, so it reaches this object and what is below it but not
    // its siblings. Two nested groups at alpha 0.5 give 0.25.
    if (n.group) {
        alpha *= n.group->alpha;
        interactable = interactable && n.group->interactable;
        blocks = blocks && n.group->blocksRaycasts;
    }
    if (n.rect && n.rect->enabled()) {
        rect = Place(*n.rect, n.object->transform(), parent);
        layout_.push_back(Element{n.object, rect, alpha, interactable, blocks, n.image, n.button, n.text});
    }
    // Jumping to a child's `end` skips its descendants, which the recursive call has dealt with:
    // from child 1 with end 3 the loop goes on to 3.
    for (size_t child = index + 1; child < n.end; child = nodes_[child].end)
        LayOutNode(child, rect, alpha, interactable, blocks);
}

CanvasRect UiSystem::RectOf(const GameObject& object) const {
    for (const Element& e : CurrentLayout())
        if (e.object == &object) return e.rect;
    return {};
}

float UiSystem::AlphaOf(const GameObject& object) const {
    float alpha = 1.0f;
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (const auto* g = t->gameObject().GetComponent<PanelGroup>()) alpha *= g->alpha;
    return alpha;
}

// Covers panel groups only; a button's own flag is for the caller to check. It does not refill the
// layout, which ProcessInput relies on while it holds a pointer to the list.
bool UiSystem::InteractableOf(const GameObject& object) const {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (const auto* g = t->gameObject().GetComponent<PanelGroup>(); g && !g->interactable) return false;
    return true;
}

GameObject* UiSystem::HitTest(Vector2 canvasPoint) const { return HitTest(canvasPoint, CurrentLayout()); }

// Elements with neither an enabled button nor an enabled raycast image are passed over, so a label
// doesn't hide the button under it. Alpha has no say: a faded element still catches touches unless
// a group lets them through.
GameObject* UiSystem::HitTest(Vector2 canvasPoint, const std::vector<Element>& elements) const {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (!it->blocksRaycasts || !it->rect.Contains(canvasPoint)) continue;
        const Image* image = it->image;
        const Button* button = it->button;
        const bool catches = (image && image->enabled() && image->raycastTarget) || (button && button->enabled());
        if (catches) return it->object;
    }
    return nullptr;
}

bool UiSystem::IsPointerOverUi(Vector2 screen) const { return HitTest(ScreenToCanvas(screen)) != nullptr; }

// ---- touches ----

void UiSystem::ProcessInput() {
    const Input& input = engine_.input();
    // Forget presses whose button has gone.
    for (auto it = pressedByFinger_.begin(); it != pressedByFinger_.end();)
        it = it->second ? std::next(it) : pressedByFinger_.erase(it);
    if (input.touchCount() == 0 && pressedByFinger_.empty()) return;

    // Only a finger going down, or coming up off a press, needs to know what lies under it;
    // held and moving fingers leave the layout alone.
    const std::vector<Element>* elements = nullptr;
    auto buttonAt = [&](Vector2 screen) -> Button* {
        // The layout is worked out at most once per ProcessInput call, when first needed. The list
        // is handed to the HitTest that takes one, since the other would refill it.
        if (!elements) elements = &CurrentLayout();
        GameObject* hit = HitTest(ScreenToCanvas(screen), *elements);
        // The hit may be a picture inside a button, so the button is looked for up the parents.
        return hit ? hit->GetComponentInParent<Button>() : nullptr;
    };
    auto usable = [&](const Button* b) {
        return b && b->isActiveAndEnabled() && b->interactable && InteractableOf(b->gameObject());
    };

    std::vector<Ref<Button>> clicked;
    for (const Touch& touch : input.touches()) {
        switch (touch.phase) {
            case TouchPhase::Began: {
                Button* b = buttonAt(touch.position);
                // A press on an unusable button isn't recorded, so lifting the finger gives no
                // click even if the button has become usable by then.
                if (!usable(b)) break;
                b->SetPressed(true);
                pressedByFinger_[touch.fingerId] = b;
                break;
            }
            case TouchPhase::Ended: {
                auto it = pressedByFinger_.find(touch.fingerId);
                if (it == pressedByFinger_.end()) break;
                Button* b = it->second.get();
                pressedByFinger_.erase(it);
                if (!b) break;
                // The button is released wherever the finger comes up; only the click depends on
                // the place.
                b->SetPressed(false);
                // A click needs the finger to come up on the same button, still usable.
                if (buttonAt(touch.position) == b && usable(b)) clicked.emplace_back(b);
                break;
            }
            case TouchPhase::Canceled: {
                auto it = pressedByFinger_.find(touch.fingerId);
                if (it == pressedByFinger_.end()) break;
                if (Button* b = it->second.get()) b->SetPressed(false);
                pressedByFinger_.erase(it);
                break;
            }
            default:
                break;
        }
    }
    // Handlers run after all touches are dealt with, because they may change the UI that the loop
    // above depends on. One of them may also remove a button still waiting here, so each reference
    // is checked again.
    for (const Ref<Button>& b : clicked) {
        if (!b || !b->onClick) continue;
        const std::function<void()> onClick = b->onClick;  // the handler may change the button
        onClick();
    }
}

void UiSystem::Advance(float unscaledDeltaTime) {
    (void)unscaledDeltaTime;
    // Texts age in frames, not seconds, so this has to run once a frame.
    texts_->EndFrame();
}

// ---- drawing ----

void UiSystem::TextPixels(const Element& e, int& pixelSize, int& wrapWidth) const {
    const float s = scale();
    // Size 64 at canvas scale 0.5 gives 32 pixels. The local scale's sign is dropped so that a
    // mirrored element keeps its text, and the result is at least 1 because TextCache::Get gives
    // nothing for 0.
    pixelSize = std::max(
        1, static_cast<int>(std::lround(e.text->fontSize * s * std::fabs(e.object->transform().localScale().y))));
    wrapWidth = static_cast<int>(e.rect.width * s);
}

// Compares the text's wrapped height with its height on one line: 96 over 32 pixels is 3 lines.
// Returns 0 when there is no renderer, no text showing or no rendering to measure.
int UiSystem::TextLineCount(const GameObject& object) {
    SDL_Renderer* renderer = engine_.render().renderer();
    if (!renderer) return 0;
    for (const Element& e : CurrentLayout()) {
        if (e.object != &object) continue;
        if (!e.text || !e.text->enabled() || e.text->text.empty()) return 0;
        int px = 0, wrap = 0;
        TextPixels(e, px, wrap);
        const TextCache::Rendered wrapped = texts_->Get(renderer, e.text->text, px, e.text->bold, wrap, 1);
        const TextCache::Rendered line = texts_->Get(renderer, e.text->text, px, e.text->bold, 0, 1);
        if (!wrapped.texture || !line.texture || line.height <= 0) return 0;
        return std::max(1, static_cast<int>(std::lround(static_cast<float>(wrapped.height) / line.height)));
    }
    return 0;
}

void UiSystem::ForgetRenderer(SDL_Renderer* renderer) { texts_->Forget(renderer); }

void UiSystem::Draw(SDL_Renderer* renderer) {
    for (const Element& e : CurrentLayout())
        if (e.alpha > 0.0f) DrawElement(renderer, e);
}

void UiSystem::DrawElement(SDL_Renderer* renderer, const Element& e) {
    const float s = scale();
    const Vector2 low = CanvasToScreen({e.rect.x, e.rect.y + e.rect.height});  // its top left, y up
    const float screenHeight = static_cast<float>(engine_.render().screenHeight());
    // Flips y: with the field at 0, scale 1 and a screen 1920 high, a rectangle at y 100 and 200
    // high has its top at 300, which is 1620 for SDL.
    const SDL_FRect dst{low.x, screenHeight - low.y, e.rect.width * s, e.rect.height * s};
    if (dst.w <= 0.0f || dst.h <= 0.0f) return;
    const Button* button = e.button;
    // The button's own flag and the groups above it both have to allow it. A disabled Button
    // component gives white, which leaves the image's colour unchanged.
    const Color buttonTint =
        button && button->enabled() ? button->StateColor(button->interactable && e.interactable) : Color::White();

    if (const Image* image = e.image; image && image->enabled()) {
        Color c = Multiply(image->color, buttonTint);
        c.a *= e.alpha;
        if (c.a > 0.0f) {
            SDL_Texture* texture = nullptr;
            SDL_FRect where = dst;
            if (image->sprite) {
                const SpriteAsset& sp = *image->sprite;
                SDL_FRect box = dst;
                if (image->preserveAspect && sp.width > 0.0f && sp.height > 0.0f) {
                    // The smaller ratio fits both ways: a 2 × 1 sprite in 300 × 300 pixels gets
                    // 150, so it covers 300 × 150 and starts 75 down.
                    const float k = std::min(dst.w / sp.width, dst.h / sp.height);
                    box = SDL_FRect{dst.x + 0.5f * (dst.w - sp.width * k), dst.y + 0.5f * (dst.h - sp.height * k),
                                    sp.width * k, sp.height * k};
                }
                const float ppu = std::max(box.w / std::max(1e-4f, sp.width), box.h / std::max(1e-4f, sp.height));
                texture = engine_.render().sprites().Get(renderer, image->sprite, ppu);
                // The target grows by the glow on each side while the sprite itself stays on its
                // box: glow 0.1 on a sprite 2 wide in 300 pixels adds 15 left and right.
                const float gx = sp.glow * box.w / std::max(1e-4f, sp.width);
                const float gy = sp.glow * box.h / std::max(1e-4f, sp.height);
                where = SDL_FRect{box.x - gx, box.y - gy, box.w + 2 * gx, box.h + 2 * gy};
            } else if (image->cornerRadius > 0.0f) {
                // The box is made in screen pixels, hence one pixel per unit below; the radius is
                // in reference pixels and is scaled to match.
                const Sprite rounded =
                    texts_->RoundedBox(static_cast<int>(std::lround(dst.w)), static_cast<int>(std::lround(dst.h)),
                                       static_cast<int>(std::lround(image->cornerRadius * s)));
                texture = engine_.render().sprites().Get(renderer, rounded, 1.0f);
            }
            if (texture) {
                // Colour and alpha stay set on a texture, and a cached texture may serve several
                // elements, so they are set before each copy.
                SDL_SetTextureColorMod(texture, ToByte(c.r), ToByte(c.g), ToByte(c.b));
                SDL_SetTextureAlphaMod(texture, ToByte(c.a));
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                SDL_RenderCopyF(renderer, texture, nullptr, &where);
            } else if (!image->sprite) {
                // Reached by plain rectangles without a rounded texture. A sprite whose texture is
                // missing draws nothing.
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
                SDL_RenderFillRectF(renderer, &dst);
            }
        }
    }

    if (const Text* text = e.text; text && text->enabled() && !text->text.empty()) {
        Color c = text->color;
        c.a *= e.alpha;
        if (c.a <= 0.0f) return;
        // These are the numbers TextCache::Get takes: 0 left, 1 centre, 2 right.
        const int align = text->alignment == Text::Align::Left ? 0 : text->alignment == Text::Align::Right ? 2 : 1;
        int px = 0, wrap = 0;
        TextPixels(e, px, wrap);
        const TextCache::Rendered r = texts_->Get(renderer, text->text, px, text->bold, wrap, align);
        if (!r.texture) return;
        // Text keeps its rendered size: 40 pixels high in a rectangle of 100, it starts 30 down,
        // and when taller than the rectangle it sticks out equally above and below.
        SDL_FRect where{dst.x, dst.y + 0.5f * (dst.h - static_cast<float>(r.height)), static_cast<float>(r.width),
                        static_cast<float>(r.height)};
        if (align == 1) where.x = dst.x + 0.5f * (dst.w - where.w);
        if (align == 2) where.x = dst.x + dst.w - where.w;
        SDL_SetTextureColorMod(r.texture, ToByte(c.r), ToByte(c.g), ToByte(c.b));
        SDL_SetTextureAlphaMod(r.texture, ToByte(c.a));
        SDL_RenderCopyF(renderer, r.texture, nullptr, &where);
    }
}

}  // namespace engine
