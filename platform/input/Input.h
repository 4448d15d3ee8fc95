#pragma once
/// Touches of the current frame, from SDL finger and mouse events or from a script.
///
/// Fingers go down, move and come up between frames; each frame step 1 turns what happened
/// into one `Touch` per finger with its phase: Began on the frame it went down, Moved or
/// Stationary while it stays, Ended on the frame after it came up (so a tap shorter than a
/// frame still shows Began, then Ended), Canceled when the window lost focus. Touches are
/// listed in the order their fingers went down. The mouse is finger 0.
///
/// A few keys are seen the same way: a key that went down between frames reads as pressed for
/// the one frame after it (held keys and their repeats count once), and so does the window
/// losing its focus. Keys and gamepad buttons also read as held from the frame after they went
/// down until the frame after they came up; the gamepads' sticks read as they stand.

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/input/Gamepads.h"
#include "platform/input/InputFrame.h"
#include "platform/input/Touch.h"

union SDL_Event;

namespace engine {

class Engine;

/// The keys the game answers: Escape, the system back key (Android), Enter (either one),
/// Space, the four arrows, the letters W, A, S and D, and Tab (`BackTab` when Shift is held).
enum class Key { Escape, Back, Enter, Space, Left, Right, Up, Down, W, A, S, D, Tab, BackTab };

/// One finger held down by a script, at a screen position in pixels (origin bottom left).
struct ScriptedTouch {
    int fingerId = 0;
    Vector2 position;
};

class Input {
public:
    explicit Input(Engine& engine);
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;
    ~Input();

    // ---- the touches of this frame ----
    int touchCount() const { return static_cast<int>(touches_.size()); }
    /// Touch `index` of this frame, 0 ≤ index < touchCount(); in the order the fingers went down.
    const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
    const std::vector<Touch>& touches() const { return touches_; }

    // ---- keys and focus of this frame ----
    /// The key went down since the previous frame.
    bool KeyPressed(Key key) const { return (keysThisFrame_ & Bit(key)) != 0; }
    /// The key is held down in this frame.
    bool KeyHeld(Key key) const { return (heldThisFrame_ & Bit(key)) != 0; }
    /// The window lost its focus since the previous frame.
    bool focusLost() const { return focusLostThisFrame_; }

    // ---- gamepads in this frame ----
    /// The button went down on any pad since the previous frame.
    bool PadPressed(PadButton button) const { return (padPressesThisFrame_ & Gamepads::Bit(button)) != 0; }
    bool PadHeld(PadButton button) const { return (padHeldThisFrame_ & Gamepads::Bit(button)) != 0; }
    /// The left stick, each axis from −1 to 1 with y up, on the pad tilted furthest.
    float PadAxisValue(PadAxis axis) const { return padAxesThisFrame_[static_cast<int>(axis)]; }

    /// The key goes down before the next frame (scripts and tests; the keyboard calls it too).
    void PressKey(Key key) { pendingKeys_ |= Bit(key); }
    /// The key goes down (pressed, then held) or comes up before the next frame.
    void HoldKey(Key key, bool down);
    /// The pads as scripts and tests drive them, and as SDL's controller events do.
    Gamepads& gamepads() { return gamepads_; }
    /// The window loses its focus before the next frame: every finger is canceled and
    /// `focusLost()` reads true in the next frame.
    void LoseFocus();

    // ---- scripted touches (tests and the autoplay bot) ----
    /// Finger 0 held at `screenPos` from the next frame on, or lifted with `std::nullopt`.
    /// It stays where it was put until the next call; phases follow from frame to frame.
    void SetScriptedTouch(std::optional<Vector2> screenPos);
    /// Exactly these fingers are down from the next frame on; any scripted finger not listed
    /// comes up. An empty list lifts every scripted finger.
    void PushScriptedTouches(const std::vector<ScriptedTouch>& fingers);

    // ---- raw finger events, in pixels with the origin at the bottom left ----
    /// What the SDL events turn into; tests may call them directly.
    void FingerDown(int fingerId, Vector2 position);
    void FingerMove(int fingerId, Vector2 position);
    void FingerUp(int fingerId, Vector2 position);
    /// Every finger is dropped: their touches read Canceled for one frame (focus loss).
    void CancelAll();
    /// The finger is down and not yet up or canceled.
    bool FingerHeld(int fingerId) const;
    /// Some finger other than `fingerId` is down: a hand on the screen or the mouse.
    bool OtherFingerHeld(int fingerId) const;

    /// Turns one SDL event into finger events: the left mouse button as finger 0, SDL finger
    /// events as fingers 1.. (or 0 when the mouse is up); a key going down into a key press,
    /// a focus loss into `LoseFocus`, gamepad events into `gamepads()`; a request to quit (the
    /// last window closed, the session ending) sets the engine's `quitRequested`. Other events
    /// are ignored here.
    void HandleEvent(const SDL_Event& event);

    /// Frame step 1: windowed, polls the SDL events (window, keys, fingers); then turns the
    /// fingers into this frame's touches.
    void BeginFrame();

    // ---- recording and playing back (replays) ----
    /// While on, each frame step 1 also writes down what the game can read of the frame.
    void SetRecording(bool on) { recording_ = on; }
    /// What the game could read of this frame, as written down by its step 1 (recording on).
    const InputFrame& recordedFrame() const { return recorded_; }
    /// From now on the frames come from `PlayFrame`, not from the player: a finger, mouse button,
    /// key or pad button going down only reads as `viewerInterrupted()`. Fingers that game code
    /// moves itself (a virtual stick's) still move as they did when the frames were recorded.
    void StartPlayback();
    /// The next frame step 1 reads `frame` instead of the player's hands.
    void PlayFrame(const InputFrame& frame) { playFrame_ = frame; }
    bool playingBack() const { return playingBack_; }
    /// The viewer touched the screen, or pressed a key or pad button, during playback.
    bool viewerInterrupted() const { return viewerInterrupted_; }
    /// Where the viewer's last touch went down (pixels, origin bottom left), if it was one.
    std::optional<Vector2> viewerTap() const { return viewerTap_; }
    /// The interruption has been dealt with (a tap that only switched the speed).
    void ClearViewerInterrupt() {
        viewerInterrupted_ = false;
        viewerTap_.reset();
    }

private:
    struct Finger {
        Vector2 position;
        Vector2 lastPosition;   // where the previous frame's touch was
        uint64_t order = 0;     // when it went down, for listing
        bool reported = false;  // a Began touch has been shown
        bool up = false;        // came up; shown once more as Ended
        bool canceled = false;
    };

    static unsigned Bit(Key key) { return 1u << static_cast<unsigned>(key); }
    void PollWindowEvents();
    void HandleKeyEvent(const SDL_Event& event);
    int SdlFingerToId(int64_t sdlFinger, bool allocate);
    Vector2 WindowToPixels(float x, float y) const;
    /// What `PushScriptedTouches` does, for `count` fingers from `fingers` on (the bot sets
    /// one finger every frame, with no list of its own to pass).
    void PushScripted(const ScriptedTouch* fingers, size_t count);
    void BuildTouches();
    /// Playback: this frame's touches, keys and pads are the recorded ones.
    void ApplyPlayFrame();
    /// The keys, pads and focus of this frame, from what happened since the last one.
    void ReadFrame();
    void RecordFrame();
    /// Playback: a recorded finger that was down at the start of this frame.
    bool PlayedFingerHeld(int fingerId) const;

    Engine& engine_;
    std::map<int, Finger> fingers_;
    std::vector<Touch> touches_;
    std::map<int64_t, int> sdlFingers_;                 // SDL finger id -> our finger id
    std::vector<int> scriptedDown_;                     // scripted fingers held now
    std::vector<std::pair<uint64_t, int>> touchOrder_;  // scratch of BuildTouches, kept for its storage
    uint64_t nextOrder_ = 0;
    bool mouseDown_ = false;
    unsigned pendingKeys_ = 0;  // went down since the last frame began
    unsigned keysThisFrame_ = 0;
    unsigned heldKeys_ = 0;  // held now, as the events left them
    unsigned heldThisFrame_ = 0;
    Gamepads gamepads_;
    unsigned padPressesThisFrame_ = 0;
    unsigned padHeldThisFrame_ = 0;
    float padAxesThisFrame_[2] = {0.0f, 0.0f};
    bool pendingFocusLost_ = false;
    bool focusLostThisFrame_ = false;

    // ---- recording and playback ----
    bool recording_ = false;
    InputFrame recorded_;  // this frame, when recording
    bool playingBack_ = false;
    bool viewerInterrupted_ = false;
    std::optional<Vector2> viewerTap_;
    InputFrame playFrame_;              // what the next frame reads, when playing back
    std::vector<Touch> playedTouches_;  // the last frame played, for the next one's deltas
    std::vector<int> playedHeld_;       // recorded fingers still down, until game code moves them
};

}  // namespace engine
