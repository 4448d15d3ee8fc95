#pragma once
/// Keeps the player's totals per mode across runs: counts each game from the controller's
/// events (start, end, blocks, lost balls, powerups and cuboids caught), the time played and
/// the highest level, and stores them under their own key at every game's end and when the
/// run ends. A game the run cuts off keeps what it counted so far.

#include "game/flow/GameEvents.h"
#include "game/persistence/PlayerStats.h"
#include "platform/core/Behaviour.h"

namespace game {

using namespace engine;

class StatsKeeper : public Behaviour {
public:
    PlayerStats stats;     // the totals, the running game's counts included
    bool counting = true;  // off while a game is only watched: watching counts nothing

    void Awake() override;
    void Update() override;

    /// Stores the totals, unless their key could not be read this run (it is left as it is).
    void Store();
    void OnGameEvent(GameEvent event);

    bool gameCounted() const { return inGame_; }

private:
    void NoteLevel();

    PlayerStats stored_;       // what the key holds, as far as this run knows
    bool storable_ = true;     // the key read fine, or held nothing, or its damage is kept aside
    bool inGame_ = false;      // a game is running and being counted
    bool classicGame_ = true;  // the mode of the game counted
    bool wasPaused_ = false;   // the counted game stood paused last frame
};

}  // namespace game
