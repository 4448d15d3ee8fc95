/*
 * Exercises the local advert service, mostly through AdsManager: readiness, lengths, skipping,
 * overlapping and chained requests, and the setting without adverts. Use gives the engine a
 * service and keeps a plain pointer to it; making the manager then initialises the service the
 * engine holds, so Use has to come first. Outcomes come back through callbacks, which Record
 * collects in results, and adverts advance as the engine is stepped or run.
 */
#include "platform/ads/LocalAdService.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/ads/AdsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/UiElements.h"

namespace engine {
namespace {

// A test starts with the engine's default service, and Use replaces it where adverts are wanted.
class LocalAdServiceTest : public ::testing::Test {
protected:
    void Use(LocalAdSettings settings = {}) {
        auto made = std::make_unique<LocalAdService>(engine, settings);
        // The pointer is taken before the move, which leaves made empty; from then on the engine
        // owns the service.
        service = made.get();
        engine.SetAds(std::move(made));
    }
    // The callback appends to the fixture's own vector, so several requests that use it are
    // counted together.
    ShowCallback Record() {
        return [this](ShowResult result) { results.push_back(result); };
    }
    // The sink is shared by the whole process, and one test sets a lambda that refers to its local
    // vector, so it is reset here before later tests log anything.
    ~LocalAdServiceTest() override { Log::SetSink({}); }

    Engine engine;
    LocalAdService* service = nullptr;
    std::vector<ShowResult> results;
};

TEST_F(LocalAdServiceTest, TheSharedManagerIsMadeOnFirstUseAndInitialisesTheService) {
    Use();
    EXPECT_FALSE(service->IsReady("video")) << "nothing is ready before initialisation";
    AdsManager& manager = AdsManager::Shared(engine.scene());
    EXPECT_EQ(&AdsManager::Shared(engine.scene()), &manager);
    EXPECT_TRUE(service->isInitialized());
    EXPECT_TRUE(service->IsReady(manager.config.regularPlacementId));
    EXPECT_TRUE(service->IsReady(manager.config.rewardedPlacementId));
    EXPECT_FALSE(service->IsReady("banner"));
}

TEST_F(LocalAdServiceTest, ASecondManagerGivesWayToTheFirst) {
    Use();
    AdsManager& first = AdsManager::Shared(engine.scene());
    AdsManager& second = engine.scene().CreateObject("Other Ads").AddComponent<AdsManager>();
    // The second manager is marked for destruction while it is being added, before any frame has
    // run.
    EXPECT_TRUE(second.gameObject().isBeingDestroyed());
    EXPECT_EQ(&AdsManager::Shared(engine.scene()), &first);
}

TEST_F(LocalAdServiceTest, HeadlessAnAdvertFinishesAfterItsLengthAndCallsBackOnce) {
    Use();
    AdsManager& manager = AdsManager::Shared(engine.scene());
    manager.ShowRegular(Record());
    ASSERT_TRUE(service->isShowing());
    ASSERT_NE(service->view(), nullptr);
    // The end is caught from both sides: no result a tenth of a second before the length, one
    // result a tenth after it.
    engine.RunFor(service->settings().regularLength - 0.1f);
    EXPECT_TRUE(results.empty());
    engine.RunFor(0.2f);
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Finished});
    EXPECT_FALSE(service->isShowing());
    engine.Step();
    EXPECT_EQ(engine.scene().Find("Advert"), nullptr) << "the panel goes with the advert";
    // Five idle seconds more would bring out a callback that fired twice.
    engine.RunFor(5.0f);
    EXPECT_EQ(results.size(), 1u);
}

TEST_F(LocalAdServiceTest, RewardedAdvertsRunTheirOwnLength) {
    Use();
    AdsManager::Shared(engine.scene()).ShowRewarded(Record());
    engine.RunFor(service->settings().regularLength + 0.5f);
    EXPECT_TRUE(results.empty());
    // Together the two runs last rewardedLength plus 0.5 s. The first passes the regular length by
    // half a second without a result, so the rewarded advert isn't using that one.
    engine.RunFor(service->settings().rewardedLength - service->settings().regularLength);
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Finished});
}

TEST_F(LocalAdServiceTest, TheSkipControlAppearsAfterAFewSecondsAndSkips) {
    Use();
    AdsManager::Shared(engine.scene()).ShowRegular(Record());
    GameObject* skip = service->skipControl();
    ASSERT_NE(skip, nullptr);
    EXPECT_FALSE(skip->activeSelf());
    // Skip itself refuses an early call; hiding the control is not what enforces the wait.
    service->Skip();
    EXPECT_TRUE(results.empty()) << "too early to skip";

    engine.RunFor(service->settings().skipAfter + 0.05f);
    EXPECT_TRUE(skip->activeSelf());
    Button* button = skip->GetComponent<Button>();
    ASSERT_NE(button, nullptr);
    // The result arrives inside the click, so it is checked without another frame.
    button->onClick();
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Skipped});
    EXPECT_FALSE(service->isShowing());
}

TEST_F(LocalAdServiceTest, ARequestWhileAnAdvertIsUpFailsOnTheNextFrame) {
    Use();
    AdsManager& manager = AdsManager::Shared(engine.scene());
    manager.ShowRegular(Record());
    std::vector<ShowResult> second;
    // Kept apart from results so that the refusal can't be mistaken for the outcome of the first
    // advert. It arrives a frame later, so a caller isn't called back in the middle of its own
    // request.
    manager.ShowRewarded([&](ShowResult r) { second.push_back(r); });
    EXPECT_TRUE(second.empty()) << "never inside the request";
    engine.Step();
    EXPECT_EQ(second, std::vector<ShowResult>{ShowResult::Failed});
    EXPECT_TRUE(service->isShowing()) << "the first advert goes on";
}

TEST_F(LocalAdServiceTest, NoAdsMeansNothingIsReadyAndOnlyANoticeIsWritten) {
    LocalAdSettings none;
    none.noAds = true;
    Use(none);
    std::vector<std::string> log;
    // In place before the manager is made, so a count of 2 means one line for each request and
    // none for making the manager.
    Log::SetSink([&](std::string_view line) { log.emplace_back(line); });
    AdsManager& manager = AdsManager::Shared(engine.scene());
    manager.ShowRegular(Record());
    manager.ShowRewarded(Record());
    engine.RunFor(10.0f);
    // Neither callback runs, not even with Failed, so a caller can't count on an answer under this
    // setting.
    EXPECT_TRUE(results.empty());
    EXPECT_FALSE(service->isShowing());
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(LocalAdServiceTest, TheDefaultServiceHasNoAdvertReady) {
    AdsManager& manager = AdsManager::Shared(engine.scene());
    EXPECT_TRUE(engine.ads().isInitialized());
    EXPECT_FALSE(engine.ads().IsReady(manager.config.regularPlacementId));
}

TEST_F(LocalAdServiceTest, TestModeLabelsTheAdvert) {
    Use();
    // Holds back the manager's start until EndBuild, so the config filled in between is the one
    // the service receives. A manager from Shared would have initialised the service before the
    // test could change it.
    engine.scene().BeginBuild();
    AdsManager& manager = engine.scene().CreateObject("Ads").AddComponent<AdsManager>();
    manager.config.testMode = true;
    manager.config.gameId = "1234";
    engine.scene().EndBuild();
    EXPECT_EQ(service->config().gameId, "1234");
    EXPECT_TRUE(service->config().testMode);
    manager.ShowRegular(Record());
    GameObject* label = engine.scene().Find("Advert Label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<Text>()->text, "Test advert");
}

TEST_F(LocalAdServiceTest, TheCallbackMayAskForTheNextAdvertAtOnce) {
    Use();
    AdsManager& manager = AdsManager::Shared(engine.scene());
    // The service must have closed the first advert before it calls back; otherwise this request
    // would meet one still showing and fail.
    manager.ShowRegular([&](ShowResult r) {
        results.push_back(r);
        manager.ShowRewarded(Record());
    });
    engine.RunFor(service->settings().regularLength + 0.1f);
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Finished});
    // Only about a tenth of a second of the rewarded advert has run, so it is still up and results
    // holds the first outcome alone.
    EXPECT_TRUE(service->isShowing());
    EXPECT_EQ(service->showingPlacement(), manager.config.rewardedPlacementId);
}

}  // namespace
}  // namespace engine
