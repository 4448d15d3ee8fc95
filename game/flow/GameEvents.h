#pragma once
/// What happens in a game, told to whoever keeps track of it (the statistics, the vibration):
/// the controller holds the listeners, and the behaviour that sees an event raises it there.
/// Listeners only take note: nothing they do may change the game.

#include <functional>
#include <utility>
#include <vector>

#include "platform/core/Ref.h"

namespace game {

enum class GameEvent {
    GameStarted,    // the controller has started a game in its selected mode
    GameEnded,      // the controller has ended it, however it ended
    BlockBroken,    // a block broke (not one cleared silently at a game's end)
    BallLost,       // the last ball in play was lost
    PowerupCaught,  // the puck caught a powerup
    CuboidCaught,   // the puck caught a cuboid
    PuckHit,        // a ball came off the puck
};

class GameEvents {
public:
    using Listener = std::function<void(GameEvent)>;

    /// A listener should hold its behaviour by a weak reference: it outlives nothing.
    void Listen(Listener listener) { listeners_.push_back(std::move(listener)); }
    /// `behaviour` hears every event through its `OnGameEvent`, for as long as it lives.
    template <class T>
    void Listen(T& behaviour) {
        Listen([self = engine::Ref<T>(&behaviour)](GameEvent event) {
            if (self) self->OnGameEvent(event);
        });
    }
    void Raise(GameEvent event) const {
        for (const Listener& listener : listeners_) listener(event);
    }

private:
    std::vector<Listener> listeners_;
};

}  // namespace game
