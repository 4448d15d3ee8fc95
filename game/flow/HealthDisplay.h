#pragma once
/// The row of health nodes, kept in step with the controller's health: the controller calls
/// it at every change, and it keeps its own count of the nodes it shows.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace game {

using namespace engine;

class HealthDisplay : public Behaviour {
public:
    // ---- set on the display's scene object ----
    std::vector<Ref<GameObject>> healthNodes;         // in filling order; node k shows point k + 1
    const Template* newHealthNodeEffect = nullptr;    // on a node as it shows up
    const Template* breakHealthNodeEffect = nullptr;  // on a node as it breaks

private:
    int currentHealth = 0;  // nodes counted as shown; the next one's index

public:
    // ---- operations ----
    /// A new Classic game: the count starts over and three nodes fill in, 0.1 s apart.
    void StartGame();
    /// One more node.
    void GainHealth();
    /// One node fewer; nothing when none is counted.
    void LoseHealth();
    /// Breaks every node at once, shown or not; the count is left as it was.
    void InstantKill();

    // ---- read access for tests ----
    int shownCount() const { return currentHealth; }

private:
    Routine NewGameHealth();
    /// The node at `index`, or null when the row is shorter or the node is gone.
    GameObject* NodeAt(int index) const;
    void SpawnOn(const Template* effect, const GameObject& node);
};

}  // namespace game
