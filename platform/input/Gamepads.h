#pragma once
/// Gamepads through SDL's game controller layer: a pad is opened when SDL reports it added
/// (pads present at start-up are reported too) and closed when it is removed. Each pad keeps
/// the buttons it holds and its left stick; what the input reads is every pad merged, so any
/// pad plays. Events of a pad that was never opened (scripts, tests) count the same way.

#include <cstdint>
#include <map>

union SDL_Event;
struct _SDL_GameController;  // NOLINT(bugprone-reserved-identifier): SDL's own name for it

namespace engine {

/// The pad controls the game can answer.
enum class PadButton { A, B, Start, DpadLeft, DpadRight, DpadUp, DpadDown };
/// The left stick's two axes, each from −1 to 1 with y pointing up (SDL's points down).
enum class PadAxis { LeftX, LeftY };

class Gamepads {
public:
    Gamepads() = default;
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;
    /// Closes every pad and, when it was started here, the game controller subsystem.
    ~Gamepads();

    /// Starts SDL's game controller subsystem (windowed runs; later calls do nothing). Without
    /// it the game plays on without pads; the reason is logged once.
    void StartSubsystem();

    /// Takes the controller events (added, removed, buttons, axes); returns false for others.
    bool HandleEvent(const SDL_Event& event);

    /// A button of pad `pad` goes down or up; a press is noted when it goes down.
    void SetButton(int32_t pad, PadButton button, bool down);
    /// The stick axis of pad `pad`, from −1 to 1, y up.
    void SetAxis(int32_t pad, PadAxis axis, float value);
    /// Every pad lets go: no button held, sticks centred (focus loss).
    void ReleaseAll();

    /// The buttons held on any pad, one bit per `PadButton`.
    unsigned HeldButtons() const;
    /// The axis of the pad tilted furthest along it.
    float Axis(PadAxis axis) const;
    /// The buttons that went down since the last call, one bit per `PadButton`.
    unsigned TakePresses();
    /// Pads opened and not removed.
    int connected() const;
    /// Rumbles every opened pad for `milliseconds` at `strength` (0 to 1); pads without a motor
    /// let it pass.
    void Rumble(int milliseconds, float strength);

    static unsigned Bit(PadButton button) { return 1u << static_cast<unsigned>(button); }

private:
    struct Pad {
        _SDL_GameController* handle = nullptr;  // null for a pad only seen through its events
        unsigned held = 0;
        float axes[2] = {0.0f, 0.0f};
    };

    void Open(int deviceIndex);
    void Close(int32_t instance);

    std::map<int32_t, Pad> pads_;  // by SDL's joystick instance id
    unsigned pendingPresses_ = 0;
    bool subsystemTried_ = false;  // once: a machine without pads logs it once
    bool subsystemStarted_ = false;
};

}  // namespace engine
