#pragma once
/// The advertising service: shows a regular or a rewarded advert for a placement and reports,
/// once, how it closed. Game code reaches it through the scene's `AdsManager`, which holds
/// the game identifier, the test-mode flag and the two placement identifiers.

#include <functional>
#include <string>

namespace engine {

/// How a shown advert closed. The numbers are the ones the service reports.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };
using ShowCallback = std::function<void(ShowResult)>;

/// What the service is told when it is initialised.
struct AdsConfig {
    std::string gameId = "puckbreak";
    bool testMode = false;
    std::string regularPlacementId = "video";
    std::string rewardedPlacementId = "rewardedVideo";
};

class AdService {
public:
    virtual ~AdService() = default;

    /// Called once by the ads manager when it is created; no advert is ready before.
    virtual void Initialize(const AdsConfig& config) = 0;
    virtual bool isInitialized() const = 0;
    /// True when an advert for `placementId` can be shown now.
    virtual bool IsReady(const std::string& placementId) const = 0;
    /// Shows an advert for `placementId` and calls `onClosed` exactly once when it closes, from
    /// a later frame step (never inside this call). Only asked when `IsReady`; a service asked
    /// anyway drops the request.
    virtual void Show(const std::string& placementId, ShowCallback onClosed) = 0;
    /// Frame step of the service, driven by the ads manager: real seconds of this frame.
    virtual void Advance(float realSeconds) = 0;
    virtual bool isShowing() const = 0;
    /// Whether the advert on screen may be skipped now, and skipping it: it closes as skipped.
    /// A service whose adverts can't be skipped keeps these.
    virtual bool canSkip() const { return false; }
    virtual void Skip() {}
};

/// A service with never an advert ready: every request ends in the manager's log notice.
class NoAdService final : public AdService {
public:
    void Initialize(const AdsConfig&) override { initialized_ = true; }
    bool isInitialized() const override { return initialized_; }
    bool IsReady(const std::string&) const override { return false; }
    void Show(const std::string&, ShowCallback) override {}
    void Advance(float) override {}
    bool isShowing() const override { return false; }

private:
    bool initialized_ = false;
};

}  // namespace engine
