#include "game/puck/Puck.h"

#include "game/Names.h"
#include "game/blocks/Powerup.h"
#include "game/flow/GameManager.h"
#include "game/flow/HealthDisplay.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

namespace {
// Unscaled seconds between clone checks; with frames longer than this the re-arming frame is
// always followed by one that only counts down.
constexpr float kCloneInterval = 0.005f;
// Slower than this (units/s) the puck leaves no after-image.
constexpr float kCloneSpeed = 10.0f;
constexpr float kEndGameDelay = 1.0f;
}  // namespace

void Puck::OnCollisionEnter2D(const Collision2D& collision) {
    // Pickups are taken by touch; every other contact is the ball's or the boulder's business.
    if (!collision.collider) return;
    GameObject& other = collision.collider->gameObject();
    if (!other.CompareTag(tags::kPowerup)) return;
    if (Powerup* pickup = other.GetComponent<Powerup>()) pickup->Activate();
}

void Puck::Update() { LeaveClone(); }

void Puck::PuckShift() {
    // A shift must change the mode, so a table of one could only draw for ever.
    const int count = static_cast<int>(puckModes.size());
    if (count < 2) return;
    int index = random().Range(0, count);
    while (index == currentPuckIndex) index = random().Range(0, count);
    ApplyMode(index);
}

void Puck::ResetPuck() {
    if (alreadySpawned) return;

    // 1. In play again.
    alreadySpawned = true;

    // 2. The respawn flash.
    if (puckRespawnEffect) Spawn(*puckRespawnEffect, transform().position());

    // 3. The first shape.
    if (!puckModes.empty()) ApplyMode(0);

    // 4. Visible again.
    for (const Ref<GameObject>& part : puckGraphics)
        if (part) part->SetActive(true);
}

void Puck::DestroyPuck() {
    if (!alreadySpawned) return;

    // 1. Out of play.
    alreadySpawned = false;

    // 2. Neither shown nor touching anything.
    for (const Ref<GameObject>& part : puckGraphics)
        if (part) part->SetActive(false);
    for (const PuckMode& mode : puckModes)
        if (mode.collider) mode.collider->SetActive(false);

    // 3. No health left, every node broken.
    if (GameManager* controller = GameManager::Instance) {
        controller->health = 0;
        if (controller->endCause.empty()) controller->endCause = end_causes::kPuck;
    }
    if (HealthDisplay* display = scene().FindObjectOfType<HealthDisplay>()) display->InstantKill();

    // 4. The wreck.
    if (puckDestroyEffect) Spawn(*puckDestroyEffect, transform().position());

    // 5. The game ends a second later.
    StartCoroutine(WaitToEndGame());
}

void Puck::LeaveClone() {
    // Counted in real time: after-images don't thin out in slow motion.
    if (timeToSpawnClone > 0.0f) {
        timeToSpawnClone -= time().unscaledDeltaTime();
        return;
    }
    timeToSpawnClone = kCloneInterval;
    const Rigidbody2D* body = rb.get();
    if (!body || body->velocity().magnitude() <= kCloneSpeed) return;
    if (cloneEffect && cloneSpawnpointTransform) Spawn(*cloneEffect, cloneSpawnpointTransform->transform().position());
}

void Puck::ApplyMode(int index) {
    currentPuckIndex = index;
    const PuckMode& mode = puckModes[static_cast<size_t>(index)];
    cloneEffect = mode.cloneEffect;
    if (puckModeSprite) puckModeSprite->sprite = mode.sprite;
    for (size_t i = 0; i < puckModes.size(); ++i)
        if (puckModes[i].collider) puckModes[i].collider->SetActive(static_cast<int>(i) == index);
}

Routine Puck::WaitToEndGame() {
    const GameManager* atLoss = scene().FindObjectOfType<GameManager>();
    const int lostIn = atLoss ? atLoss->gameNumber() : 0;
    co_await Wait(kEndGameDelay);
    // After a game that already ended this does nothing; a game started since (a quick
    // "Play again") is not this puck's to end.
    GameManager* controller = scene().FindObjectOfType<GameManager>();
    if (controller && controller->gameNumber() == lostIn) controller->EndGame();
}

}  // namespace game
