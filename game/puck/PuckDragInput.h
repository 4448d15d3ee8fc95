#pragma once
/// Turns the player's finger into puck motion and runs the gun powerup. Each frame the first
/// touch, if it lies below world y 0, pulls the puck toward it with a velocity proportional to
/// the remaining distance; without one the puck stops and turns immovable.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Template.h"

namespace engine {
class AudioSource;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

using namespace engine;

class PuckDragInput : public Behaviour {
public:
    // ---- state the controller switches, and tunables set on the puck's object ----
    bool gaming = false;                 // true while a game runs
    Ref<Rigidbody2D> rb;                 // the body this moves
    float moveSpeed = 20.0f;             // pursuit gain: velocity = distance × this, per second
    float maxYHeight = 0.0f;             // highest y of the drag target
    float minYHeight = 0.0f;             // lowest y of the drag target
    Ref<SpriteRenderer> gunPointSprite;  // the gun's sight; enabled exactly while armed
    Ref<GameObject> gunFirePoint;        // where bullets and the muzzle flash appear
    float gunPowerupTime = 0.0f;         // seconds one gun pickup lasts
    const Template* bullet = nullptr;
    const Template* bulletFireEffect = nullptr;
    Ref<AudioSource> fireSound;

private:
    Vector3 touchPosition;  // the last drag target, world units, z 0
    Vector3 direction;      // the last target minus the puck's position
    float gunTime = 0.0f;   // gun seconds left, scaled time

public:
    /// Where the puck rests between games and at the start of one.
    static constexpr Vector3 kHome{0.0f, -3.5f, 0.0f};

    // ---- hooks ----
    void Update() override;

    // ---- operations ----
    /// Arms the gun for `gunPowerupTime`; a second pickup adds a second firing call.
    void PuckGunPowerup();
    /// One shot; run as the repeating call "FireGun".
    void FireGun();
    /// Puck home, its look restored, the gun disarmed. Leaves `gaming` as it is.
    void PuckReset();
    /// Input off, puck parked at home, the gun disarmed.
    void PuckGameEnd();

    // ---- read access for tests ----
    float gunTimeLeft() const { return gunTime; }
    Vector3 dragTarget() const { return touchPosition; }

private:
    void DragStep();
    void GunTimer();
    void Stop();
    void DisarmGun();
};

}  // namespace game
