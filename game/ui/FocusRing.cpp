#include "game/ui/FocusRing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/ui/UiSystem.h"

namespace game {

namespace {

/// The screen a control belongs to: the nearest panel group above it (or on it) that takes
/// the screen's touches when shown.
const PanelGroup* ScreenOf(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (const PanelGroup* group = t->gameObject().GetComponent<PanelGroup>()) return group;
    return nullptr;
}

Vector2 Middle(const CanvasRect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

}  // namespace

std::vector<Button*> FocusRing::Controls() const {
    // Every control a finger could press now, in drawing order; the last one drawn lies on
    // the screen on top, and only that screen's controls count.
    struct Found {
        Button* button;
        const PanelGroup* screen;
        CanvasRect rect;
    };
    std::vector<Found> found;
    for (const UiSystem::Element& e : engine().ui().LayOut()) {
        if (!e.button || !e.interactable || e.alpha <= 0.0f || !e.button->interactable || !e.button->enabled())
            continue;
        if (!e.object->activeInHierarchy()) continue;
        found.push_back({const_cast<Button*>(e.button), ScreenOf(*e.object), e.rect});
    }
    std::vector<Button*> controls;
    if (found.empty()) return controls;
    const PanelGroup* top = found.back().screen;
    std::vector<Found> onTop;
    for (const Found& f : found)
        if (f.screen == top) onTop.push_back(f);
    // Reading order: rows from the top (a row is controls whose middles lie within half the
    // smaller one's height), then from the left.
    std::stable_sort(onTop.begin(), onTop.end(), [](const Found& a, const Found& b) {
        const Vector2 ma = Middle(a.rect), mb = Middle(b.rect);
        const float rowTolerance = std::min(a.rect.height, b.rect.height) * 0.5f;
        if (std::fabs(ma.y - mb.y) > rowTolerance) return ma.y > mb.y;
        return ma.x < mb.x;
    });
    for (const Found& f : onTop) controls.push_back(f.button);
    return controls;
}

void FocusRing::Update() {
    if (!shown_) return;
    // A finger or the mouse on the screen: the player has left the keys.
    for (const Touch& touch : engine().input().touches()) {
        if (touch.phase == TouchPhase::Began) {
            Hide();
            return;
        }
    }
    const std::vector<Button*> controls = Controls();
    if (std::find(controls.begin(), controls.end(), focused_.get()) == controls.end()) {
        // Its screen went (or the control can't be pressed now): start again on the new one.
        if (!Reveal()) {
            Hide();
            return;
        }
    }
    Place();
}

std::vector<Button*> FocusRing::ControlsToMoveOn() {
    std::vector<Button*> controls;
    if (shown_ && focused_) controls = Controls();
    if (std::find(controls.begin(), controls.end(), focused_.get()) == controls.end()) {
        // The first press shows the ring where it starts, and so does a press after its
        // screen went.
        Reveal();
        controls.clear();
    }
    return controls;
}

void FocusRing::Move(Direction direction) {
    const std::vector<Button*> controls = ControlsToMoveOn();
    if (controls.empty()) return;
    const UiSystem& ui = engine().ui();
    const Vector2 from = Middle(ui.RectOf(focused_->gameObject()));
    Vector2 way{0.0f, 0.0f};
    switch (direction) {
        case Direction::Up:
            way = {0.0f, 1.0f};
            break;
        case Direction::Down:
            way = {0.0f, -1.0f};
            break;
        case Direction::Left:
            way = {-1.0f, 0.0f};
            break;
        case Direction::Right:
            way = {1.0f, 0.0f};
            break;
    }
    // The nearest control ahead, a sideways offset counting double: in a grid the arrow
    // keeps to its row or column. Controls within 45 degrees of the arrow come first; past
    // them, any control ahead will do, so no control is out of reach.
    Button* best = nullptr;
    bool bestInCone = false;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* control : controls) {
        if (control == focused_.get()) continue;
        const Vector2 to = Middle(ui.RectOf(control->gameObject()));
        const Vector2 d{to.x - from.x, to.y - from.y};
        const float ahead = d.x * way.x + d.y * way.y;
        if (ahead <= 1.0f) continue;
        const float aside = std::fabs(d.x * way.y - d.y * way.x);
        const bool inCone = aside <= ahead;
        const float score = ahead + 2.0f * aside;
        if ((inCone && !bestInCone) || (inCone == bestInCone && score < bestScore)) {
            bestScore = score;
            bestInCone = inCone;
            best = control;
        }
    }
    if (best) focused_ = best;
    Place();
}

void FocusRing::Step(int by) {
    const std::vector<Button*> controls = ControlsToMoveOn();
    if (controls.empty()) return;
    const auto at = std::find(controls.begin(), controls.end(), focused_.get());
    const int count = static_cast<int>(controls.size());
    const int index = static_cast<int>(at - controls.begin());
    focused_ = controls[static_cast<size_t>(((index + by) % count + count) % count)];
    Place();
}

bool FocusRing::Press() {
    if (!shown_ || !focused_) return false;
    const std::vector<Button*> controls = Controls();
    if (std::find(controls.begin(), controls.end(), focused_.get()) == controls.end()) return false;
    Button& button = *focused_;
    if (!button.onClick) return false;
    const auto press = button.onClick;  // the press may change the button
    press();
    return true;
}

void FocusRing::Hide() {
    shown_ = false;
    if (ringGroup) ringGroup->Hide();
}

bool FocusRing::Reveal() {
    const std::vector<Button*> controls = Controls();
    if (controls.empty()) return false;
    Button* start = controls.front();
    for (const StartingControl& entry : startingControls) {
        if (!entry.panel || !entry.panel->interactable || !entry.button) continue;
        if (std::find(controls.begin(), controls.end(), entry.button.get()) != controls.end()) {
            start = entry.button.get();
            break;
        }
    }
    focused_ = start;
    shown_ = true;
    Place();
    return true;
}

void FocusRing::Place() {
    if (!focused_ || !ring) return;
    if (ringGroup) {
        // Seen, but never in the way of a touch.
        ringGroup->alpha = 1.0f;
        ringGroup->interactable = false;
        ringGroup->blocksRaycasts = false;
    }
    const CanvasRect r = engine().ui().RectOf(focused_->gameObject());
    const float width = r.width + 2.0f * margin;
    const float height = r.height + 2.0f * margin;
    ring->position = {r.x - margin, r.y - margin};
    ring->size = {width, height};
    const Vector2 sizes[4] = {{width, thickness}, {width, thickness}, {thickness, height}, {thickness, height}};
    for (size_t i = 0; i < edges.size(); ++i)
        if (UiRect* edge = edges[i].get()) edge->size = sizes[i];
}

}  // namespace game
