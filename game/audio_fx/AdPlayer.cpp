#include "game/audio_fx/AdPlayer.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/persistence/SaveManager.h"
#include "platform/ads/AdsManager.h"
#include "platform/core/Log.h"
#include "platform/core/Ref.h"

namespace game {

void AdPlayer::PlayAd() {
    // The advert may close after this player is gone; the result then goes nowhere.
    Ref<AdPlayer> self(this);
    AdsManager::Shared(scene()).ShowRegular([self](ShowResult result) {
        if (AdPlayer* player = self.get()) player->OnAdClosed(result);
    });
}

void AdPlayer::PlayRewardedAd() {
    Ref<AdPlayer> self(this);
    AdsManager::Shared(scene()).ShowRewarded([self](ShowResult result) {
        if (AdPlayer* player = self.get()) player->OnRewardedAdClosed(result);
    });
}

void AdPlayer::OnAdClosed(ShowResult result) {
    (void)result;  // a regular advert grants nothing, however it closed
    Log::Info("Regular ad closed");
}

void AdPlayer::OnRewardedAdClosed(ShowResult result) {
    Log::Info("Rewarded ad closed");
    switch (result) {
        case ShowResult::Failed:
            Log::Info("Works on my machine");
            break;
        case ShowResult::Skipped:
            Log::Info("Ad skipped, no cuboids");
            break;
        case ShowResult::Finished: {
            if (!SaveManager::Instance) break;
            // No cap on the balance, but it stops at the largest count it can hold rather
            // than wrapping round to a debt.
            int32_t& cuboids = SaveManager::Instance->state.cuboids;
            const int64_t sum = static_cast<int64_t>(cuboids) + cuboidsRewarded;
            cuboids = static_cast<int32_t>(
                std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
            break;
        }
        default:
            break;
    }
}

}  // namespace game
