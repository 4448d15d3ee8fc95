#pragma once
/// The player's puck: which shape it has (its mode), the after-images it leaves when moving
/// fast, the pickups it collects, and its destruction, which ends the game a second later.
/// Movement belongs to `PuckDragInput`.

#include <vector>

#include "game/puck/PuckMode.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace engine {
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

using namespace engine;

class Puck : public Behaviour {
public:
    using PuckMode = game::PuckMode;

    // ---- set on the puck's scene object ----
    Ref<Rigidbody2D> rb;                       // its speed decides whether clones are left
    std::vector<PuckMode> puckModes;           // at least two; entry 0 is the respawn shape
    Ref<SpriteRenderer> puckModeSprite;        // shows the mode in force
    const Template* cloneEffect = nullptr;     // the mode in force's after-image
    Ref<GameObject> cloneSpawnpointTransform;  // where after-images appear
    const Template* puckDestroyEffect = nullptr;
    const Template* puckRespawnEffect = nullptr;
    std::vector<Ref<GameObject>> puckGraphics;  // everything visible; hidden while destroyed

private:
    int currentPuckIndex = 0;       // the mode in force
    bool alreadySpawned = true;     // in play
    float timeToSpawnClone = 0.0f;  // unscaled seconds to the next clone check

public:
    // ---- hooks ----
    void OnCollisionEnter2D(const Collision2D& collision) override;
    void Update() override;

    // ---- operations ----
    /// Another mode, drawn at random; never the one in force.
    void PuckShift();
    /// Back in play in mode 0, if destroyed.
    void ResetPuck();
    /// Out of play, if in play: health to 0, every node broken, the game ended a second later.
    void DestroyPuck();

    // ---- read access for tests and the bot ----
    int currentMode() const { return currentPuckIndex; }
    bool inPlay() const { return alreadySpawned; }

private:
    void LeaveClone();
    void ApplyMode(int index);
    Routine WaitToEndGame();
};

}  // namespace game
