/*
 * Forwards a behaviour's named calls and routines to its scene's scheduler, and its clock, random
 * numbers, spawning and removal to the engine or scene. The scheduler is handed the behaviour with
 * each request, so calls and routines are tied to it. Nearly all of this goes through the scene
 * pointer, which is null until the component is attached, so a constructor can't use it.
 */
#include "platform/core/Behaviour.h"

#include "platform/Engine.h"
#include "platform/core/Scene.h"

namespace engine {

Behaviour::~Behaviour() {
    // Normally the scene has already cancelled these at removal; this covers a behaviour that
    // goes with its scene.
    if (!invokes_.empty()) scene().scheduler().CancelAllInvokes(*this);
    // Testing the list first keeps a behaviour that was never attached from reaching through a
    // null scene pointer.
    if (!routines_.empty()) scene().scheduler().StopAll(*this);
}

void Behaviour::Invoke(std::string name, std::function<void()> fn, float delay) {
    scene().scheduler().Invoke(*this, std::move(name), std::move(fn), delay, 0.0f, false);
}

void Behaviour::InvokeRepeating(std::string name, std::function<void()> fn, float delay, float interval) {
    scene().scheduler().Invoke(*this, std::move(name), std::move(fn), delay, interval, true);
}

void Behaviour::CancelInvoke(std::string_view name) { scene().scheduler().CancelInvoke(*this, name); }
void Behaviour::CancelInvoke() { scene().scheduler().CancelAllInvokes(*this); }
bool Behaviour::IsInvoking(std::string_view name) const { return scene().scheduler().IsInvoking(*this, name); }
// Answered from the behaviour's own slot list, without asking the scheduler.
bool Behaviour::IsInvoking() const { return !invokes_.empty(); }

RoutineId Behaviour::StartCoroutine(Routine routine) { return scene().scheduler().Start(*this, std::move(routine)); }
void Behaviour::StopCoroutine(RoutineId id) { scene().scheduler().Stop(*this, id); }
void Behaviour::StopAllCoroutines() { scene().scheduler().StopAll(*this); }

Time& Behaviour::time() const { return engine().time; }
Random& Behaviour::random() const { return engine().random; }

GameObject& Behaviour::Spawn(const Template& prefab, Vector3 position, Rotation rotation) {
    return scene().Spawn(prefab, position, rotation);
}

void Behaviour::Destroy(GameObject& object, float delay) { scene().Destroy(object, delay); }

}  // namespace engine
