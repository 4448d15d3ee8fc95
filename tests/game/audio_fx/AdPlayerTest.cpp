/*
 * Runs the advert component against a local advert service in a full game scene and checks what
 * each outcome does to the cuboid balance, the showing state and the log. BuildAds has to come
 * before anything else in a test, as it gives the engine its service, puts the player into the
 * scene and begins to collect log lines. From there a test asks for an advert or plays a game to
 * its end and lets time run, or hands a result straight to the closing callback.
 */
#include "game/audio_fx/AdPlayer.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/AdsManager.h"
#include "platform/ads/LocalAdService.h"
#include "platform/core/Log.h"
#include "tests/game/flow/FlowFixture.h"

namespace game::testing {
namespace {

class AdPlayerTest : public FlowTest {
protected:
    void BuildAds(LocalAdSettings settings = {}) {
        auto service = std::make_unique<LocalAdService>(engine, settings);
        // Taken before the move: afterwards the engine owns the service and the local pointer is
        // empty.
        ads = service.get();
        engine.SetAds(std::move(service));
        Build([&](GameManager& gm) {
            player = &engine.scene().CreateObject("Ad Player").AddComponent<AdPlayer>();
            gm.adPlayer = player;
        });
        // Set after the build, so that lines logged while the scene is made don't upset the exact
        // log comparisons.
        Log::SetSink([this](std::string_view line) { log.emplace_back(line); });
    }
    // The sink captures this fixture, so it has to go before the log vector does.
    ~AdPlayerTest() override { Log::SetSink({}); }

    LocalAdService* ads = nullptr;
    AdPlayer* player = nullptr;
    std::vector<std::string> log;
};

TEST_F(AdPlayerTest, ARewardedAdvertWatchedToTheEndGrantsTwentyEvenAboveTheCap) {
    BuildAds();
    // 99990 + 20 = 100010, an exact sum that a clamp at any lower balance would fail.
    save->state.cuboids = 99990;
    player->PlayRewardedAd();
    ASSERT_TRUE(ads->isShowing());
    EXPECT_EQ(ads->showingPlacement(), ads->config().rewardedPlacementId);
    engine.RunFor(ads->settings().rewardedLength + 0.1f);
    EXPECT_FALSE(ads->isShowing());
    EXPECT_EQ(save->state.cuboids, 100010);
    EXPECT_EQ(log, std::vector<std::string>{"Rewarded ad closed"});
}

TEST_F(AdPlayerTest, ASkippedRewardedAdvertGrantsNothing) {
    BuildAds();
    save->state.cuboids = 40;
    player->PlayRewardedAd();
    engine.RunFor(ads->settings().skipAfter + 0.1f);
    ads->Skip();
    EXPECT_EQ(save->state.cuboids, 40);
    // No step follows Skip, so the closing callback must run inside that call. The first line is
    // logged for each result; the second tells a skip from a failure.
    EXPECT_EQ(log, (std::vector<std::string>{"Rewarded ad closed", "Ad skipped, no cuboids"}));
}

TEST_F(AdPlayerTest, AFailedRewardedAdvertGrantsNothing) {
    LocalAdSettings failing;
    failing.failShows = true;
    BuildAds(failing);
    save->state.cuboids = 40;
    player->PlayRewardedAd();
    engine.RunFor(0.1f);
    EXPECT_EQ(save->state.cuboids, 40);
    EXPECT_EQ(log, (std::vector<std::string>{"Rewarded ad closed", "Works on my machine"}));
}

TEST_F(AdPlayerTest, WithNoAdvertReadyNeitherCallbackRunsAndNothingChanges) {
    LocalAdSettings none;
    none.noAds = true;
    BuildAds(none);
    save->state.cuboids = 40;
    player->PlayRewardedAd();
    player->PlayAd();
    engine.RunFor(10.0f);
    EXPECT_EQ(save->state.cuboids, 40);
    // One notice for each of the two requests. A callback that ran would have added its own
    // "closed" line.
    ASSERT_EQ(log.size(), 2u) << "only the service's notices";
    for (const std::string& line : log) EXPECT_NE(line.find("No advert ready"), std::string::npos) << line;
}

TEST_F(AdPlayerTest, ResultsOutsideTheThreeKnownOnesGrantNothing) {
    BuildAds();
    save->state.cuboids = 7;
    player->OnRewardedAdClosed(static_cast<ShowResult>(5));
    EXPECT_EQ(save->state.cuboids, 7);
    EXPECT_EQ(log, std::vector<std::string>{"Rewarded ad closed"});
}

TEST_F(AdPlayerTest, TheGrantStopsAtTheLargestBalanceInsteadOfWrapping) {
    BuildAds();
    // Only 5 below the maximum, so adding 20 unchecked would overflow a signed integer by 15.
    save->state.cuboids = std::numeric_limits<int32_t>::max() - 5;
    player->OnRewardedAdClosed(ShowResult::Finished);
    EXPECT_EQ(save->state.cuboids, std::numeric_limits<int32_t>::max());
}

TEST_F(AdPlayerTest, ARegularAdvertFollowsEveryGameEndAndChangesNothing) {
    BuildAds();
    for (bool classic : {true, false}) {
        // Toggles only when the mode differs, so both modes are played whichever one the
        // controller starts in.
        if (controller->classicMode != classic) controller->ToggleGamemode();
        save->state.cuboids = 3;
        controller->StartGame();
        controller->EndGame();
        // Checks at 0.9 s and 1.1 s bracket the one-second delay between the end and the advert.
        engine.RunFor(0.9f);
        EXPECT_FALSE(ads->isShowing()) << "asked a second after the end";
        engine.RunFor(0.2f);
        ASSERT_TRUE(ads->isShowing());
        EXPECT_EQ(ads->showingPlacement(), ads->config().regularPlacementId);
        log.clear();
        // The advert has already been up for part of the last 0.2 s, so its full length from here
        // carries it past its end.
        engine.RunFor(ads->settings().regularLength);
        EXPECT_FALSE(ads->isShowing());
        EXPECT_EQ(log, std::vector<std::string>{"Regular ad closed"});
        EXPECT_EQ(save->state.cuboids, 3);
    }
}

TEST_F(AdPlayerTest, NoAdvertCoversAGameStartedWithinTheSecondAfterAnEnd) {
    BuildAds();
    controller->StartGame();
    controller->EndGame();
    engine.RunFor(0.5f);
    controller->StartGame();  // "Play again" before the advert was asked for
    // Looks after every frame, since an advert that opened and closed again would escape a single
    // check at the end.
    for (int frame = 0; frame < 180; ++frame) {
        engine.Step();
        ASSERT_FALSE(ads->isShowing()) << "frame " << frame << " of the new game";
    }

    // That game's own end still brings its advert a second later.
    controller->EndGame();
    engine.RunFor(1.1f);
    EXPECT_TRUE(ads->isShowing());
}

}  // namespace
}  // namespace game::testing
