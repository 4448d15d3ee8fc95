#pragma once
/// The stand-in advertising service: the adverts are drawn by the engine itself as a
/// full-screen panel over everything for a few seconds, with a skip control that appears
/// after a few seconds. Every placement has an advert ready once the service is initialised,
/// unless it was made with `noAds`. It runs the same headless: nobody skips there, so every
/// advert reports finished after its length.

#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdService.h"
#include "platform/core/Ref.h"

namespace engine {

class Engine;
class GameObject;
class Text;
class UiRect;

struct LocalAdSettings {
    bool noAds = false;           // no advert is ever ready (`--no-ads`)
    bool failShows = false;       // every shown advert fails to play, as on a dead network
    float regularLength = 5.0f;   // seconds a regular advert runs
    float rewardedLength = 8.0f;  // seconds a rewarded advert runs
    float skipAfter = 3.0f;       // seconds before the skip control appears
};

class LocalAdService final : public AdService {
public:
    explicit LocalAdService(Engine& engine, LocalAdSettings settings = {});
    ~LocalAdService() override;

    void Initialize(const AdsConfig& config) override;
    bool isInitialized() const override { return initialized_; }
    bool IsReady(const std::string& placementId) const override;
    void Show(const std::string& placementId, ShowCallback onClosed) override;
    void Advance(float realSeconds) override;
    bool isShowing() const override { return showing_.has_value(); }

    /// What the skip control does: closes the advert as skipped, once skipping is allowed.
    void Skip() override;
    bool canSkip() const override;

    const AdsConfig& config() const { return config_; }
    const LocalAdSettings& settings() const { return settings_; }
    /// The advert on screen: its placement, seconds shown and length; for tests and the view.
    const std::string& showingPlacement() const;
    float showingElapsed() const { return showing_ ? showing_->elapsed : 0.0f; }
    float showingLength() const { return showing_ ? showing_->length : 0.0f; }
    GameObject* view() const { return showing_ ? showing_->root.get() : nullptr; }
    GameObject* skipControl() const { return showing_ ? showing_->skipControl.get() : nullptr; }

private:
    struct Showing {
        std::string placementId;
        bool rewarded = false;
        float elapsed = 0.0f;
        float length = 0.0f;
        ShowCallback onClosed;
        Ref<GameObject> root;
        Ref<UiRect> progressFill;
        Ref<Text> countdown;
        Ref<GameObject> skipControl;
    };
    struct Delivery {
        ShowCallback onClosed;
        ShowResult result;
    };

    void BuildView(Showing& advert);
    void RefreshView(Showing& advert) const;
    void Close(ShowResult result);

    Engine& engine_;
    LocalAdSettings settings_;
    AdsConfig config_;
    bool initialized_ = false;
    std::optional<Showing> showing_;
    std::vector<Delivery> pending_;  // results of requests that never showed, due next frame
    int nextAdvert_ = 0;             // the adverts take turns
};

}  // namespace engine
