#include "game/flow/HealthDisplay.h"

#include "platform/core/GameObject.h"

namespace game {

namespace {
// The three starting nodes fill in one after another rather than all at once.
constexpr float kNewGameNodeInterval = 0.1f;
}  // namespace

void HealthDisplay::StartGame() {
    currentHealth = 0;
    StartCoroutine(NewGameHealth());
}

void HealthDisplay::GainHealth() {
    const int k = currentHealth;
    currentHealth += 1;
    // Past the end of the row the count still rises, but there is no node to show.
    GameObject* node = NodeAt(k);
    if (!node) return;
    node->SetActive(true);
    SpawnOn(newHealthNodeEffect, *node);
}

void HealthDisplay::LoseHealth() {
    if (currentHealth == 0) return;
    const int k = currentHealth - 1;
    if (GameObject* node = NodeAt(k)) {
        node->SetActive(false);
        SpawnOn(breakHealthNodeEffect, *node);
    }
    currentHealth = k;
}

void HealthDisplay::InstantKill() {
    for (const Ref<GameObject>& ref : healthNodes) {
        GameObject* node = ref.get();
        if (!node) continue;
        SpawnOn(breakHealthNodeEffect, *node);
        node->SetActive(false);
    }
}

Routine HealthDisplay::NewGameHealth() {
    GainHealth();
    co_await Wait(kNewGameNodeInterval);
    GainHealth();
    co_await Wait(kNewGameNodeInterval);
    GainHealth();
}

GameObject* HealthDisplay::NodeAt(int index) const {
    if (index < 0 || index >= static_cast<int>(healthNodes.size())) return nullptr;
    return healthNodes[static_cast<size_t>(index)].get();
}

void HealthDisplay::SpawnOn(const Template* effect, const GameObject& node) {
    if (effect) Spawn(*effect, node.transform().position());
}

}  // namespace game
