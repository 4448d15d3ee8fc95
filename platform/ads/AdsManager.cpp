/*
 * Passes advert requests and real frame time on to the engine's advertising service. More than one
 * manager can exist for a moment, so the shared one is found by a rule on each call: the first in
 * the scene's search whose object isn't being destroyed.
 */
#include "platform/ads/AdsManager.h"

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace engine {

AdsManager& AdsManager::Shared(Scene& scene) {
    for (AdsManager* manager : scene.FindObjectsOfType<AdsManager>())
        if (manager->IsTheShared()) return *manager;
    GameObject& object = scene.CreateObject("Ads Manager");
    return object.AddComponent<AdsManager>();
}

void AdsManager::Awake() {
    // A second manager gives way to the first, whose configuration stays in force.
    if (!IsTheShared()) {
        Destroy(gameObject());
        return;
    }
    scene().DontDestroyOnLoad(gameObject());
    service().Initialize(config);
}

void AdsManager::Update() {
    if (gameObject().isBeingDestroyed()) return;
    // Unscaled, so an advert keeps its real length whatever the game's time scale is.
    service().Advance(time().unscaledDeltaTime());
}

void AdsManager::Show(const std::string& placementId, ShowCallback onClosed) {
    AdService& ads = service();
    if (!ads.IsReady(placementId)) {
        Log::Info("No advert ready for placement \"" + placementId + "\"");
        return;
    }
    ads.Show(placementId, std::move(onClosed));
}

AdService& AdsManager::service() const { return engine().ads(); }

// Worked out anew each time, so when the first manager is being destroyed the next one takes over.
bool AdsManager::IsTheShared() const {
    for (AdsManager* manager : scene().FindObjectsOfType<AdsManager>())
        if (!manager->gameObject().isBeingDestroyed()) return manager == this;
    return false;
}

}  // namespace engine
