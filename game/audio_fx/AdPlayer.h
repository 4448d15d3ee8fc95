#pragma once
/// Asks for the game's two adverts and handles how they closed: a regular advert after every
/// game, which grants nothing, and a rewarded one on the player's request, which grants
/// cuboids when watched to the end.

#include "platform/ads/AdService.h"
#include "platform/core/Behaviour.h"

namespace game {

using namespace engine;

class AdPlayer : public Behaviour {
public:
    int cuboidsRewarded = 20;  // granted for a rewarded advert watched to the end

    void PlayAd();
    /// Bound to the "watch an advert" button.
    void PlayRewardedAd();
    void OnAdClosed(ShowResult result);
    void OnRewardedAdClosed(ShowResult result);
};

}  // namespace game
