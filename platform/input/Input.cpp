/*
 * Gathers mouse, touch, keyboard, pad and scripted input between frames and turns it into one
 * steady snapshot per frame. Mouse, touch screen and script all go through the same finger calls,
 * which only mark what happened; building the touches then gives each finger its phase and drops
 * those that are finished. In playback the snapshot comes from the recorded frame instead, and the
 * viewer's own presses serve only to report an interruption. A recording is taken last, from the
 * finished snapshot, so it works for either source.
 */
#include "platform/input/Input.h"

#include <SDL.h>

#include <algorithm>

#include "platform/Engine.h"
#include "platform/render/RenderSystem.h"

namespace engine {

Input::Input(Engine& engine) : engine_(engine) {}

Input::~Input() = default;

// ---- scripted touches ----

void Input::SetScriptedTouch(std::optional<Vector2> screenPos) {
    if (screenPos) {
        // The single scripted touch is finger 0, the same id the mouse uses.
        const ScriptedTouch one{0, *screenPos};
        PushScripted(&one, 1);
    } else {
        PushScripted(nullptr, 0);
    }
}

void Input::PushScriptedTouches(const std::vector<ScriptedTouch>& fingers) {
    PushScripted(fingers.data(), fingers.size());
}

// The list is the full set of scripted fingers now down, not a set of changes. With 0 and 1 down
// before and 1 and 2 given now, finger 0 goes up, 1 moves and 2 goes down.
void Input::PushScripted(const ScriptedTouch* fingers, size_t count) {
    const ScriptedTouch* end = fingers + count;
    for (const int id : scriptedDown_) {
        const bool stays = std::any_of(fingers, end, [&](const ScriptedTouch& t) { return t.fingerId == id; });
        if (!stays) {
            auto it = fingers_.find(id);
            // The finger lifts where it last was. The zero position is never stored, since
            // `FingerUp` ignores a finger that has no entry.
            FingerUp(id, it != fingers_.end() ? it->second.position : Vector2{});
        }
    }
    scriptedDown_.clear();
    for (const ScriptedTouch* t = fingers; t != end; ++t) {
        auto it = fingers_.find(t->fingerId);
        // A finger that was cancelled or lifted by other means but is still in the list goes down
        // anew, as a move would be ignored.
        if (it != fingers_.end() && !it->second.up && !it->second.canceled)
            FingerMove(t->fingerId, t->position);
        else
            FingerDown(t->fingerId, t->position);
        scriptedDown_.push_back(t->fingerId);
    }
}

// ---- raw finger events ----

void Input::FingerDown(int fingerId, Vector2 position) {
    if (playingBack_) std::erase(playedHeld_, fingerId);  // game code moves this finger itself
    auto it = fingers_.find(fingerId);
    if (it != fingers_.end() && !it->second.canceled) {
        // Down again before its Ended was shown: it simply stays down.
        it->second.up = false;
        it->second.position = position;
        // The entry keeps its order and its reported flag, so the touch goes on without a second
        // Began.
        return;
    }
    Finger f;
    f.position = position;
    f.lastPosition = position;
    // The rising number puts touches in the order their fingers went down, whatever their ids.
    f.order = nextOrder_++;
    fingers_[fingerId] = f;
}

void Input::FingerMove(int fingerId, Vector2 position) {
    if (playingBack_) std::erase(playedHeld_, fingerId);
    auto it = fingers_.find(fingerId);
    // A move without a finger down, such as one arriving after a cancel, does nothing.
    if (it == fingers_.end() || it->second.up || it->second.canceled) return;
    it->second.position = position;
}

void Input::FingerUp(int fingerId, Vector2 position) {
    if (playingBack_) std::erase(playedHeld_, fingerId);
    auto it = fingers_.find(fingerId);
    if (it == fingers_.end() || it->second.canceled) return;
    it->second.position = position;
    // Only marked here: the entry must last until `BuildTouches` has shown its Ended.
    it->second.up = true;
}

void Input::LoseFocus() {
    // `CancelAll` is separate because playback cancels fingers too, but takes its focus flag from
    // the recorded frame.
    CancelAll();
    pendingFocusLost_ = true;
}

void Input::CancelAll() {
    // Marked rather than erased, so that the next `BuildTouches` can show each one as Canceled.
    for (auto& [id, f] : fingers_) f.canceled = true;
    sdlFingers_.clear();
    scriptedDown_.clear();
    // Motion and the button's release are now ignored until the mouse is pressed again.
    mouseDown_ = false;
    // Nothing held survives the focus going elsewhere: its key-up goes to another window.
    heldKeys_ = 0;
    gamepads_.ReleaseAll();
}

// ---- SDL events ----

void Input::HandleEvent(const SDL_Event& event) {
    if (playingBack_) {
        // The viewer's hands only interrupt; what plays is the recording.
        switch (event.type) {
            case SDL_MOUSEBUTTONDOWN:
                viewerInterrupted_ = true;
                viewerTap_ = WindowToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
                break;
            case SDL_FINGERDOWN: {
                const RenderSystem& render = engine_.render();
                viewerInterrupted_ = true;
                // Flipped to y up: a touch 0.25 of the way down a screen 800 pixels high lands at
                // 600.
                viewerTap_ = Vector2{event.tfinger.x * static_cast<float>(render.screenWidth()),
                                     (1.0f - event.tfinger.y) * static_cast<float>(render.screenHeight())};
                break;
            }
            case SDL_CONTROLLERBUTTONDOWN:
                viewerInterrupted_ = true;
                // A pad press has no place on the screen, so an earlier tap must not be taken for
                // its position.
                viewerTap_.reset();
                break;
            case SDL_KEYDOWN:
                if (!event.key.repeat) {
                    viewerInterrupted_ = true;
                    viewerTap_.reset();
                }
                // Leaves at once, so a key never reaches the key state during playback.
                return;
            default:
                break;
        }
        // What is swallowed here must not disturb the recording's fingers and keys. Quit requests
        // still get through, and so do pad events: they keep the pads' state current, and their
        // presses are thrown away in `ApplyPlayFrame`.
        switch (event.type) {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEMOTION:
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
            case SDL_KEYUP:
            case SDL_WINDOWEVENT:
                return;
            default:
                break;
        }
    }
    switch (event.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:  // the desktop session or the system is ending the program
            engine_.quitRequested = true;
            return;
        case SDL_MOUSEBUTTONDOWN:
            // SDL can also report a touch as a mouse event. Those are skipped, or one touch would
            // count as two fingers.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return;
            mouseDown_ = true;
            FingerDown(0, WindowToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            return;
        case SDL_MOUSEMOTION:
            // A mouse moving with no button down is not a touch.
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return;
            FingerMove(0, WindowToPixels(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            return;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                return;
            mouseDown_ = false;
            FingerUp(0, WindowToPixels(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const RenderSystem& render = engine_.render();
            // Finger coordinates are 0..1 across the window, y down.
            const Vector2 pixels{event.tfinger.x * static_cast<float>(render.screenWidth()),
                                 (1.0f - event.tfinger.y) * static_cast<float>(render.screenHeight())};
            // Only a finger going down may get a new id. After a cancel has emptied the table, the
            // moves and the lift of a finger still on the glass give -1 and are dropped.
            const int id = SdlFingerToId(static_cast<int64_t>(event.tfinger.fingerId), event.type == SDL_FINGERDOWN);
            if (id < 0) return;
            if (event.type == SDL_FINGERDOWN) {
                FingerDown(id, pixels);
            } else if (event.type == SDL_FINGERMOTION) {
                FingerMove(id, pixels);
            } else {
                FingerUp(id, pixels);
                // Frees the id for the next finger; SDL's own finger id may come back later with a
                // different one.
                sdlFingers_.erase(static_cast<int64_t>(event.tfinger.fingerId));
            }
            return;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            HandleKeyEvent(event);
            return;
        case SDL_WINDOWEVENT:
            // A hidden window (a page in a background tab, a locked phone) counts as left too.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_HIDDEN)
                LoseFocus();
            return;
        default:
            gamepads_.HandleEvent(event);
            return;
    }
}

namespace {

// Tries the place of the key first and its meaning second. On a French layout the key marked Z
// sits where W is on a US one, so it gives `Key::W`. `out` is set only when the result is true.
bool ToKey(const SDL_Keysym& keysym, Key& out) {
    // The letters go by their place on the keyboard, so they sit under the left hand on
    // every layout.
    switch (keysym.scancode) {
        case SDL_SCANCODE_W:
            out = Key::W;
            return true;
        case SDL_SCANCODE_A:
            out = Key::A;
            return true;
        case SDL_SCANCODE_S:
            out = Key::S;
            return true;
        case SDL_SCANCODE_D:
            out = Key::D;
            return true;
        default:
            break;
    }
    switch (keysym.sym) {
        case SDLK_ESCAPE:
            out = Key::Escape;
            return true;
        case SDLK_AC_BACK:
            out = Key::Back;
            return true;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            out = Key::Enter;
            return true;
        case SDLK_SPACE:
            out = Key::Space;
            return true;
        case SDLK_LEFT:
            out = Key::Left;
            return true;
        case SDLK_RIGHT:
            out = Key::Right;
            return true;
        case SDLK_UP:
            out = Key::Up;
            return true;
        case SDLK_DOWN:
            out = Key::Down;
            return true;
        case SDLK_TAB:
            // Shift-Tab goes the other way through the controls: a key of its own.
            out = (keysym.mod & KMOD_SHIFT) != 0 ? Key::BackTab : Key::Tab;
            return true;
        default:
            return false;
    }
}

}  // namespace

void Input::HandleKeyEvent(const SDL_Event& event) {
    // A held key repeats; only its first going down is a press.
    if (event.type == SDL_KEYDOWN && event.key.repeat) return;
    Key key;
    if (ToKey(event.key.keysym, key)) HoldKey(key, event.type == SDL_KEYDOWN);
}

void Input::HoldKey(Key key, bool down) {
    if (down) {
        PressKey(key);
        heldKeys_ |= Bit(key);
    } else {
        // Letting go clears only the held bit and does not take back the press noted on the way
        // down.
        heldKeys_ &= ~Bit(key);
    }
}

bool Input::FingerHeld(int fingerId) const {
    // Fingers of the recording count as held just like real ones, so callers need not know about
    // playback.
    if (PlayedFingerHeld(fingerId)) return true;
    auto it = fingers_.find(fingerId);
    // A lifted finger stops being held at once, even while its entry still waits to show Ended.
    return it != fingers_.end() && !it->second.up && !it->second.canceled;
}

bool Input::OtherFingerHeld(int fingerId) const {
    if (std::any_of(playedHeld_.begin(), playedHeld_.end(), [&](int id) { return id != fingerId; })) return true;
    return std::any_of(fingers_.begin(), fingers_.end(),
                       [&](const auto& f) { return f.first != fingerId && !f.second.up && !f.second.canceled; });
}

bool Input::PlayedFingerHeld(int fingerId) const {
    return std::find(playedHeld_.begin(), playedHeld_.end(), fingerId) != playedHeld_.end();
}

// Gives SDL's finger a small id that stays the same until it lifts. With the mouse down on 0, the
// first touch gets 1; if fingers 0 and 1 are down and 0 lifts, the next one down gets 0. Returns
// -1 for an unknown finger when `allocate` is false.
int Input::SdlFingerToId(int64_t sdlFinger, bool allocate) {
    if (auto it = sdlFingers_.find(sdlFinger); it != sdlFingers_.end()) return it->second;
    if (!allocate) return -1;
    // The lowest id free now, so the first finger on a touch screen is finger 0 like the mouse.
    int id = 0;
    auto taken = [&](int candidate) {
        if (candidate == 0 && mouseDown_) return true;
        for (const auto& [sdl, ours] : sdlFingers_)
            if (ours == candidate) return true;
        auto f = fingers_.find(candidate);
        // Scripted fingers are found here, as they have no entry in the SDL table. A finger
        // already up or cancelled leaves its id free.
        return f != fingers_.end() && !f->second.up && !f->second.canceled;
    };
    while (taken(id)) ++id;
    sdlFingers_[sdlFinger] = id;
    return id;
}

Vector2 Input::WindowToPixels(float x, float y) const {
    const RenderSystem& render = engine_.render();
    const float density = render.pixelDensity();
    // Window units become pixels and y turns upward: with density 2 and a screen 1600 pixels high,
    // y 100 becomes 1600 - 200 = 1400.
    return {x * density, static_cast<float>(render.screenHeight()) - y * density};
}

// ---- the frame ----

void Input::BeginFrame() {
    // Events come first, so that what arrived since the last frame shows in this one.
    if (!engine_.headless()) PollWindowEvents();
    // A recorded focus loss cancels the fingers game code holds, as the real one did.
    if (playingBack_ && playFrame_.focusLost) CancelAll();
    // Runs in playback too, although its touches are then replaced: it moves the live fingers
    // through their phases and drops those that ended.
    BuildTouches();
    if (playingBack_) {
        ApplyPlayFrame();
    } else {
        ReadFrame();
    }
    // Must come after the snapshot is complete, whichever branch filled it.
    if (recording_) RecordFrame();
}

void Input::StartPlayback() {
    playingBack_ = true;
    viewerInterrupted_ = false;
    viewerTap_.reset();
    playFrame_ = {};
    // Cleared so that the first played frame does not measure movement from an earlier playback.
    playedTouches_.clear();
    playedHeld_.clear();
}

void Input::ApplyPlayFrame() {
    // A touch moves by what lies between this frame's place and the last frame's, as it did
    // when it was recorded; one that begins has not moved.
    touches_.clear();
    for (const FrameTouch& recorded : playFrame_.touches) {
        Touch t;
        t.fingerId = recorded.fingerId;
        t.position = recorded.position;
        t.phase = recorded.phase;
        if (t.phase != TouchPhase::Began) {
            // Looks the finger up by id in the frame played before: at x 100 then and 130 now, it
            // has moved 30. A finger not found there keeps the delta it was created with.
            for (const Touch& before : playedTouches_)
                if (before.fingerId == t.fingerId) t.deltaPosition = t.position - before.position;
        }
        touches_.push_back(t);
    }
    // Replaced only after the loop, which still needs the previous frame's places.
    playedTouches_ = touches_;
    playedHeld_.clear();
    // Held is recorded apart from the phase, because a quick tap can show Began when its finger is
    // already up.
    for (const FrameTouch& recorded : playFrame_.touches)
        if (recorded.held) playedHeld_.push_back(recorded.fingerId);

    keysThisFrame_ = playFrame_.keysPressed;
    heldThisFrame_ = playFrame_.keysHeld;
    padPressesThisFrame_ = playFrame_.padPressed;
    padHeldThisFrame_ = playFrame_.padHeld;
    padAxesThisFrame_[0] = playFrame_.padAxes[0];
    padAxesThisFrame_[1] = playFrame_.padAxes[1];
    focusLostThisFrame_ = playFrame_.focusLost;
    // What the viewer's pads and keys did is dropped with the frame.
    pendingKeys_ = 0;
    pendingFocusLost_ = false;
    // Called only to empty the mask; otherwise these presses would all turn up in the first live
    // frame after playback.
    gamepads_.TakePresses();
}

void Input::RecordFrame() {
    // Holds a single frame, overwritten each time, so it has to be read before the next
    // `BeginFrame`.
    recorded_.touches.clear();
    for (const Touch& t : touches_)
        recorded_.touches.push_back({t.fingerId, t.position, t.phase, FingerHeld(t.fingerId)});
    recorded_.keysPressed = keysThisFrame_;
    recorded_.keysHeld = heldThisFrame_;
    recorded_.padPressed = padPressesThisFrame_;
    recorded_.padHeld = padHeldThisFrame_;
    recorded_.padAxes = {padAxesThisFrame_[0], padAxesThisFrame_[1]};
    recorded_.focusLost = focusLostThisFrame_;
}

void Input::ReadFrame() {
    keysThisFrame_ = pendingKeys_;
    // Presses are used up by the frame that shows them, while held keys are copied and carry on.
    pendingKeys_ = 0;
    heldThisFrame_ = heldKeys_;
    // A pad button pressed and let go between two frames appears here but not among the held ones.
    padPressesThisFrame_ = gamepads_.TakePresses();
    padHeldThisFrame_ = gamepads_.HeldButtons();
    padAxesThisFrame_[0] = gamepads_.Axis(PadAxis::LeftX);
    padAxesThisFrame_[1] = gamepads_.Axis(PadAxis::LeftY);
    focusLostThisFrame_ = pendingFocusLost_;
    pendingFocusLost_ = false;
}

void Input::PollWindowEvents() {
    // Pads present at start-up are reported as added by the first poll after this.
    gamepads_.StartSubsystem();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                HandleEvent(event);
                break;
            case SDL_WINDOWEVENT:
                // Only asks to quit, and does so here because `HandleEvent` ignores window events
                // during playback.
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) engine_.quitRequested = true;
                // The renderer hears of every window event polled, even those playback keeps from
                // the input.
                engine_.render().OnWindowEvent(event.window.event);
                HandleEvent(event);
                break;
            case SDL_KEYDOWN:
                // Without this, holding F11 would flip fullscreen over and over.
                if (event.key.repeat) break;
                if (event.key.keysym.sym == SDLK_F11) engine_.render().ToggleFullscreen();
                if (event.key.keysym.sym == SDLK_F12) engine_.render().SaveScreenshotToDataDir();
                // F11 and F12 go on as well: `ToKey` knows neither, but in playback they count as
                // an interruption like any other key.
                HandleEvent(event);
                break;
            default:
                HandleEvent(event);
                break;
        }
    }
}

void Input::BuildTouches() {
    touches_.clear();
    // A member, so its memory is reused from frame to frame.
    std::vector<std::pair<uint64_t, int>>& order = touchOrder_;
    order.clear();
    // Ids are copied out first, which lets the loop below erase from `fingers_` while it runs.
    for (const auto& [id, f] : fingers_) order.emplace_back(f.order, id);
    std::sort(order.begin(), order.end());

    for (const auto& [when, id] : order) {
        Finger& f = fingers_.at(id);
        Touch t;
        t.fingerId = id;
        t.position = f.position;
        // The order of these cases matters. Cancelling wins over everything, and a finger not yet
        // shown must begin before it can end.
        if (f.canceled) {
            t.phase = TouchPhase::Canceled;
            // A finger cancelled before it was ever shown reports no movement.
            t.deltaPosition = f.reported ? f.position - f.lastPosition : Vector2{};
            // `f` refers to the erased entry from here on and must not be used again.
            fingers_.erase(id);
        } else if (!f.reported) {
            t.phase = TouchPhase::Began;
            // A tap that goes down and up within one frame shows Began now and, as `up` stays set,
            // Ended in the next frame.
            f.reported = true;
            // Any movement before the first showing is folded into where the touch begins, so the
            // next delta starts from here.
            f.lastPosition = f.position;
        } else if (f.up) {
            t.phase = TouchPhase::Ended;
            t.deltaPosition = f.position - f.lastPosition;
            fingers_.erase(id);
        } else {
            t.deltaPosition = f.position - f.lastPosition;
            // An exact comparison: the smallest change of position counts as Moved.
            t.phase = (t.deltaPosition == Vector2{}) ? TouchPhase::Stationary : TouchPhase::Moved;
            f.lastPosition = f.position;
        }
        touches_.push_back(t);
    }
}

}  // namespace engine
