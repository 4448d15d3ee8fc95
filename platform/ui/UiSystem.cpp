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
    if (ui.stretch) {
        const float w = (parent.width - 2.0f * ui.position.x) * scale.x;
        const float h = (parent.height - 2.0f * ui.position.y) * scale.y;
        const float cx = parent.x + 0.5f * parent.width + shift.x;
        const float cy = parent.y + 0.5f * parent.height + shift.y;
        return CanvasRect{cx - 0.5f * w, cy - 0.5f * h, w, h};
    }
    const Vector2 size{ui.size.x * scale.x, ui.size.y * scale.y};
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
    const float w = static_cast<float>(engine_.render().screenWidth());
    const float h = static_cast<float>(engine_.render().screenHeight());
    // Screens taller than the reference fit its width, wider ones its height, so the whole
    // reference canvas is always on screen.
    return std::min(w / kReferenceWidth, h / kReferenceHeight);
}

Vector2 UiSystem::canvasSize() const {
    const float s = scale();
    return {static_cast<float>(engine_.render().screenWidth()) / s,
            static_cast<float>(engine_.render().screenHeight()) / s};
}

Vector2 UiSystem::ScreenToCanvas(Vector2 screen) const { return screen / scale(); }

Vector2 UiSystem::CanvasToScreen(Vector2 canvas) const { return canvas * scale(); }

std::vector<UiSystem::Element> UiSystem::LayOut() const {
    std::vector<Element> out;
    const Vector2 size = canvasSize();
    const CanvasRect canvas{0.0f, 0.0f, size.x, size.y};
    // Roots: active elements with no UiRect above them, by sorting order then creation.
    std::vector<UiRect*> roots;
    for (UiRect* ui : engine_.scene().FindObjectsOfType<UiRect>()) {
        const Transform* p = ui->transform().parent();
        bool nested = false;
        for (; p; p = p->parent())
            if (p->gameObject().GetComponent<UiRect>()) {
                nested = true;
                break;
            }
        if (!nested) roots.push_back(ui);
    }
    std::stable_sort(roots.begin(), roots.end(),
                     [](const UiRect* a, const UiRect* b) { return a->sortingOrder < b->sortingOrder; });
    for (UiRect* root : roots) {
        // Panel groups above a root (on objects without a UiRect) still count.
        float alpha = 1.0f;
        bool interactable = true, blocks = true;
        for (const Transform* p = root->transform().parent(); p; p = p->parent())
            if (const auto* g = p->gameObject().GetComponent<PanelGroup>()) {
                alpha *= g->alpha;
                interactable = interactable && g->interactable;
                blocks = blocks && g->blocksRaycasts;
            }
        LayOutTree(root->gameObject(), canvas, alpha, interactable, blocks, out);
    }
    return out;
}

void UiSystem::LayOutTree(GameObject& object, const CanvasRect& parent, float alpha, bool interactable, bool blocks,
                          std::vector<Element>& out) const {
    if (!object.activeInHierarchy()) return;
    CanvasRect rect = parent;
    if (const auto* group = object.GetComponent<PanelGroup>()) {
        alpha *= group->alpha;
        interactable = interactable && group->interactable;
        blocks = blocks && group->blocksRaycasts;
    }
    if (const UiRect* ui = object.GetComponent<UiRect>(); ui && ui->enabled()) {
        rect = Place(*ui, object.transform(), parent);
        out.push_back(Element{&object, rect, alpha, interactable, blocks});
    }
    std::vector<Transform*> children = object.transform().children();
    std::stable_sort(children.begin(), children.end(), [](const Transform* a, const Transform* b) {
        const UiRect* ua = a->gameObject().GetComponent<UiRect>();
        const UiRect* ub = b->gameObject().GetComponent<UiRect>();
        return (ua ? ua->sortingOrder : 0) < (ub ? ub->sortingOrder : 0);
    });
    for (Transform* child : children) LayOutTree(child->gameObject(), rect, alpha, interactable, blocks, out);
}

CanvasRect UiSystem::RectOf(const GameObject& object) const {
    for (const Element& e : LayOut())
        if (e.object == &object) return e.rect;
    return {};
}

float UiSystem::AlphaOf(const GameObject& object) const {
    float alpha = 1.0f;
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (const auto* g = t->gameObject().GetComponent<PanelGroup>()) alpha *= g->alpha;
    return alpha;
}

bool UiSystem::InteractableOf(const GameObject& object) const {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (const auto* g = t->gameObject().GetComponent<PanelGroup>(); g && !g->interactable) return false;
    return true;
}

GameObject* UiSystem::HitTest(Vector2 canvasPoint) const { return HitTest(canvasPoint, LayOut()); }

GameObject* UiSystem::HitTest(Vector2 canvasPoint, const std::vector<Element>& elements) const {
    for (auto it = elements.rbegin(); it != elements.rend(); ++it) {
        if (!it->blocksRaycasts || !it->rect.Contains(canvasPoint)) continue;
        const Image* image = it->object->GetComponent<Image>();
        const Button* button = it->object->GetComponent<Button>();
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

    const std::vector<Element> elements = LayOut();
    auto buttonAt = [&](Vector2 screen) -> Button* {
        GameObject* hit = HitTest(ScreenToCanvas(screen), elements);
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
    for (const Ref<Button>& b : clicked) {
        if (!b || !b->onClick) continue;
        const std::function<void()> onClick = b->onClick;  // the handler may change the button
        onClick();
    }
}

void UiSystem::Advance(float unscaledDeltaTime) {
    (void)unscaledDeltaTime;
    texts_->EndFrame();
}

// ---- drawing ----

void UiSystem::ForgetRenderer(SDL_Renderer* renderer) { texts_->Forget(renderer); }

void UiSystem::Draw(SDL_Renderer* renderer) {
    for (const Element& e : LayOut())
        if (e.alpha > 0.0f) DrawElement(renderer, e);
}

void UiSystem::DrawElement(SDL_Renderer* renderer, const Element& e) {
    const float s = scale();
    const float screenHeight = static_cast<float>(engine_.render().screenHeight());
    const SDL_FRect dst{e.rect.x * s, screenHeight - (e.rect.y + e.rect.height) * s, e.rect.width * s,
                        e.rect.height * s};
    if (dst.w <= 0.0f || dst.h <= 0.0f) return;
    const Button* button = e.object->GetComponent<Button>();
    const Color buttonTint =
        button && button->enabled() ? button->StateColor(button->interactable && e.interactable) : Color::White();

    if (const Image* image = e.object->GetComponent<Image>(); image && image->enabled()) {
        Color c = Multiply(image->color, buttonTint);
        c.a *= e.alpha;
        if (c.a > 0.0f) {
            SDL_Texture* texture = nullptr;
            SDL_FRect where = dst;
            if (image->sprite) {
                const SpriteAsset& sp = *image->sprite;
                SDL_FRect box = dst;
                if (image->preserveAspect && sp.width > 0.0f && sp.height > 0.0f) {
                    const float k = std::min(dst.w / sp.width, dst.h / sp.height);
                    box = SDL_FRect{dst.x + 0.5f * (dst.w - sp.width * k), dst.y + 0.5f * (dst.h - sp.height * k),
                                    sp.width * k, sp.height * k};
                }
                const float ppu = std::max(box.w / std::max(1e-4f, sp.width), box.h / std::max(1e-4f, sp.height));
                texture = engine_.render().sprites().Get(renderer, image->sprite, ppu);
                const float gx = sp.glow * box.w / std::max(1e-4f, sp.width);
                const float gy = sp.glow * box.h / std::max(1e-4f, sp.height);
                where = SDL_FRect{box.x - gx, box.y - gy, box.w + 2 * gx, box.h + 2 * gy};
            } else if (image->cornerRadius > 0.0f) {
                const Sprite rounded =
                    texts_->RoundedBox(static_cast<int>(std::lround(dst.w)), static_cast<int>(std::lround(dst.h)),
                                       static_cast<int>(std::lround(image->cornerRadius * s)));
                texture = engine_.render().sprites().Get(renderer, rounded, 1.0f);
            }
            if (texture) {
                SDL_SetTextureColorMod(texture, ToByte(c.r), ToByte(c.g), ToByte(c.b));
                SDL_SetTextureAlphaMod(texture, ToByte(c.a));
                SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                SDL_RenderCopyF(renderer, texture, nullptr, &where);
            } else if (!image->sprite) {
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
                SDL_RenderFillRectF(renderer, &dst);
            }
        }
    }

    if (const Text* text = e.object->GetComponent<Text>(); text && text->enabled() && !text->text.empty()) {
        Color c = text->color;
        c.a *= e.alpha;
        if (c.a <= 0.0f) return;
        const int align = text->alignment == Text::Align::Left ? 0 : text->alignment == Text::Align::Right ? 2 : 1;
        const int px = std::max(
            1, static_cast<int>(std::lround(text->fontSize * s * std::fabs(e.object->transform().localScale().y))));
        const TextCache::Rendered r = texts_->Get(renderer, text->text, px, text->bold, static_cast<int>(dst.w), align);
        if (!r.texture) return;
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
