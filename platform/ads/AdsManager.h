#pragma once
/// The scene's one way to the advertising service. It holds the service's configuration,
/// initialises the service when it is created, drives it every frame and places requests.
/// Reached through `Shared`, which makes one if the scene has none.

#include <string>

#include "platform/ads/AdService.h"
#include "platform/core/Behaviour.h"

namespace engine {

class Scene;

class AdsManager : public Behaviour {
public:
    AdsConfig config;  // game identifier, test mode, the two placements

    /// The scene's manager; a new object with the default configuration when it has none.
    static AdsManager& Shared(Scene& scene);

    void Awake() override;
    void Update() override;

    /// Shows an advert for the placement when one is ready and calls `onClosed` once with
    /// the result when it closes. With none ready it only writes a notice to the log, and
    /// `onClosed` is never called.
    void Show(const std::string& placementId, ShowCallback onClosed);
    void ShowRegular(ShowCallback onClosed) { Show(config.regularPlacementId, std::move(onClosed)); }
    void ShowRewarded(ShowCallback onClosed) { Show(config.rewardedPlacementId, std::move(onClosed)); }

private:
    AdService& service() const;
    bool IsTheShared() const;
};

}  // namespace engine
