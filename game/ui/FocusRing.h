#pragma once
/// A ring that keys and pads move over the controls of the screen on top, and the press that
/// goes to the control it rings. Any screen takes part as it is built: the controls are found
/// in the laid-out UI, as those a finger could press on the topmost shown screen that has any,
/// so a new screen needs nothing but its buttons. The ring stays hidden until a key or pad
/// moves it, starts on the screen's main control, follows it as the screen moves, and goes
/// away when a finger or the mouse touches the screen.

#include <array>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiElements.h"

namespace game {

using namespace engine;

class FocusRing : public Behaviour {
public:
    enum class Direction { Up, Down, Left, Right };

    /// A screen and the control the ring starts on there.
    struct StartingControl {
        Ref<PanelGroup> panel;
        Ref<Button> button;
    };

    // ---- set on the menus ----
    Ref<PanelGroup> ringGroup;                      // shown while the ring is
    Ref<UiRect> ring;                               // moved and sized round the control
    std::array<Ref<UiRect>, 4> edges;               // top, bottom, left and right: sized to the ring
    float margin = 14.0f;                           // reference pixels between a control and its ring
    float thickness = 10.0f;                        // reference pixels of the ring's line
    std::vector<StartingControl> startingControls;  // the first whose screen is on top wins

    void Update() override;

    // ---- operations (the menu keys call them) ----
    /// The nearest control that way; the first move only shows the ring where it starts.
    void Move(Direction direction);
    /// The next control in reading order (top to bottom, left to right), or the one before
    /// with `by` −1, round the ends.
    void Step(int by);
    /// Presses the ringed control; false when the ring is hidden or there is nothing to press.
    bool Press();
    void Hide();

    // ---- read access for tests ----
    bool shown() const { return shown_; }
    Button* focused() const { return focused_.get(); }
    /// The controls of the screen on top, in reading order.
    std::vector<Button*> Controls() const;

private:
    /// The controls of the screen on top when the ring is on one of them; otherwise the ring
    /// is shown where it starts and nothing is returned.
    std::vector<Button*> ControlsToMoveOn();
    /// Shows the ring on a control of the screen on top; false when there is none.
    bool Reveal();
    void Place();

    Ref<Button> focused_;
    bool shown_ = false;
};

}  // namespace game
