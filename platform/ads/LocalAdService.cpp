/*
 * Plays adverts inside the engine's own scene, one at a time, on a timer. A request that can be
 * shown builds a panel and becomes the current advert; each frame step then adds real seconds to
 * it, redraws its countdown and closes it when its length is reached. Skipping ends in the same
 * closing step with another result. Requests that fail are queued instead and answered on the next
 * frame step, so no callback runs inside the request itself. The service must be initialised
 * first, or requests are dropped.
 */
#include "platform/ads/LocalAdService.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/UiElements.h"

namespace engine {

namespace {

/// Over every other element of the canvas.
constexpr int kViewSortingOrder = 30000;

/// The stand-in adverts, shown in turn.
struct AdvertLook {
    const char* headline;
    const char* tagline;
    Color card;
    Color badge;
};
constexpr AdvertLook kAdverts[] = {
    {"COMET COLA", "Tastes like a shooting star.", {0.96f, 0.42f, 0.26f, 1.0f}, {1.0f, 0.86f, 0.3f, 1.0f}},
    {"SNUG SOCKS", "Warm toes, happy days.", {0.32f, 0.56f, 0.95f, 1.0f}, {0.9f, 0.95f, 1.0f, 1.0f}},
    {"TURBO TOAST", "Breakfast in two seconds flat.", {0.36f, 0.78f, 0.44f, 1.0f}, {1.0f, 0.95f, 0.7f, 1.0f}},
};
// Taken from the table, so an added entry joins the rotation by itself.
constexpr int kAdvertCount = static_cast<int>(sizeof(kAdverts) / sizeof(kAdverts[0]));

// The pivot equals the anchor, so the position is an inset from that corner or edge: the skip
// control at anchor (1, 1) and position (-48, -40) has its own top right corner 48 in from the
// right and 40 down.
GameObject& Element(Scene& scene, const char* name, GameObject& parent, Vector2 anchor, Vector2 position,
                    Vector2 size) {
    GameObject& object = scene.CreateObject(name, &parent.transform());
    UiRect& rect = object.AddComponent<UiRect>();
    rect.anchor = anchor;
    rect.pivot = anchor;
    rect.position = position;
    rect.size = size;
    return object;
}

Text& Label(GameObject& object, std::string text, float fontSize, Color color, bool bold = false) {
    Text& label = object.AddComponent<Text>();
    label.text = std::move(text);
    label.fontSize = fontSize;
    label.color = color;
    label.bold = bold;
    return label;
}

Image& Fill(GameObject& object, Color color, float cornerRadius = 0.0f) {
    Image& image = object.AddComponent<Image>();
    image.color = color;
    image.cornerRadius = cornerRadius;
    return image;
}

}  // namespace

LocalAdService::LocalAdService(Engine& engine, LocalAdSettings settings) : engine_(engine), settings_(settings) {}

LocalAdService::~LocalAdService() {
    // Replaced while an advert is up: take its panel away (it is already gone with the scene).
    if (showing_) {
        if (GameObject* root = showing_->root.get()) root->scene().Destroy(*root);
    }
}

void LocalAdService::Initialize(const AdsConfig& config) {
    config_ = config;
    initialized_ = true;
}

// Stays true while an advert is up, so a second request gets past this check and is answered as
// failed rather than dropped.
bool LocalAdService::IsReady(const std::string& placementId) const {
    if (!initialized_ || settings_.noAds) return false;
    return placementId == config_.regularPlacementId || placementId == config_.rewardedPlacementId;
}

void LocalAdService::Show(const std::string& placementId, ShowCallback onClosed) {
    // Dropped here, the callback is never called.
    if (!IsReady(placementId)) return;
    // One advert at a time: a request made while one is up fails, as would a broken player.
    if (showing_ || settings_.failShows) {
        pending_.push_back({std::move(onClosed), ShowResult::Failed});
        return;
    }
    Showing advert;
    advert.placementId = placementId;
    advert.rewarded = placementId == config_.rewardedPlacementId;
    advert.length = advert.rewarded ? settings_.rewardedLength : settings_.regularLength;
    advert.onClosed = std::move(onClosed);
    BuildView(advert);
    showing_ = std::move(advert);
    // Fills in the countdown at once, so the panel does not start with an empty line.
    RefreshView(*showing_);
}

void LocalAdService::Advance(float realSeconds) {
    // Results of requests that never showed, one frame after they were made.
    if (!pending_.empty()) {
        std::vector<Delivery> due;
        // The callbacks may request another advert and so add to the queue. Swapping it out first
        // keeps this loop's vector unchanged and leaves new failures for the next step.
        due.swap(pending_);
        for (Delivery& delivery : due)
            if (delivery.onClosed) delivery.onClosed(delivery.result);
    }

    if (!showing_) return;
    showing_->elapsed += realSeconds;
    if (showing_->elapsed >= showing_->length) {
        Close(ShowResult::Finished);
        return;
    }
    RefreshView(*showing_);
}

void LocalAdService::Skip() {
    if (canSkip()) Close(ShowResult::Skipped);
}

// With the default 3 s, an advert at 2.9 s can't be skipped yet. One shorter than that finishes
// before skipping is ever allowed.
bool LocalAdService::canSkip() const { return showing_ && showing_->elapsed >= settings_.skipAfter; }

const std::string& LocalAdService::showingPlacement() const {
    // Lives for the whole program, so the returned reference stays valid when no advert is up.
    static const std::string kNone;
    return showing_ ? showing_->placementId : kNone;
}

// ---- the panel ----

void LocalAdService::BuildView(Showing& advert) {
    Scene& scene = engine_.scene();
    const AdvertLook& look = kAdverts[nextAdvert_];
    nextAdvert_ = (nextAdvert_ + 1) % kAdvertCount;

    GameObject& root = scene.CreateObject("Advert");
    UiRect& rootRect = root.AddComponent<UiRect>();
    rootRect.stretch = true;
    rootRect.sortingOrder = kViewSortingOrder;
    root.AddComponent<PanelGroup>();
    Fill(root, {0.05f, 0.06f, 0.1f, 1.0f});  // catches every touch under the advert
    advert.root = &root;

    const Color white = Color::White();
    const Color dim{0.75f, 0.78f, 0.85f, 1.0f};
    const Color ink{0.08f, 0.08f, 0.12f, 1.0f};

    Label(Element(scene, "Advert Label", root, {0.0f, 1.0f}, {48.0f, -56.0f}, {560.0f, 80.0f}),
          config_.testMode ? "Test advert" : "Advert", 46.0f, dim)
        .alignment = Text::Align::Left;

    GameObject& card = Element(scene, "Card", root, {0.5f, 0.5f}, {0.0f, 80.0f}, {900.0f, 1000.0f});
    card.GetComponent<UiRect>()->pivot = {0.5f, 0.5f};
    Fill(card, look.card, 64.0f);
    GameObject& badge = Element(scene, "Badge", card, {0.5f, 1.0f}, {0.0f, -90.0f}, {360.0f, 360.0f});
    badge.GetComponent<UiRect>()->pivot = {0.5f, 1.0f};
    Fill(badge, look.badge, 180.0f);
    Label(Element(scene, "Headline", card, {0.5f, 0.0f}, {0.0f, 330.0f}, {860.0f, 150.0f}), look.headline, 92.0f, ink,
          true);
    Label(Element(scene, "Tagline", card, {0.5f, 0.0f}, {0.0f, 200.0f}, {860.0f, 100.0f}), look.tagline, 52.0f, ink);
    if (advert.rewarded)
        Label(Element(scene, "Reward Note", card, {0.5f, 0.0f}, {0.0f, 70.0f}, {860.0f, 90.0f}),
              "Watch to the end for your reward", 44.0f, ink);

    advert.countdown =
        &Label(Element(scene, "Countdown", root, {0.5f, 0.0f}, {0.0f, 250.0f}, {900.0f, 90.0f}), "", 50.0f, white);
    GameObject& bar = Element(scene, "Progress", root, {0.5f, 0.0f}, {0.0f, 190.0f}, {900.0f, 28.0f});
    Fill(bar, {1.0f, 1.0f, 1.0f, 0.18f}, 14.0f);
    // Anchored and pivoted at the bar's left end with no width, so it grows to the right as the
    // refresh widens it.
    GameObject& fill = Element(scene, "Progress Fill", bar, {0.0f, 0.5f}, {0.0f, 0.0f}, {0.0f, 28.0f});
    Fill(fill, white, 14.0f);
    advert.progressFill = fill.GetComponent<UiRect>();

    // As big as a fingertip needs on the narrowest phone: 44 px where the canvas is a third.
    GameObject& skip = Element(scene, "Skip", root, {1.0f, 1.0f}, {-48.0f, -40.0f}, {300.0f, 140.0f});
    Fill(skip, {1.0f, 1.0f, 1.0f, 0.92f}, 70.0f);
    Button& skipButton = skip.AddComponent<Button>();
    // Holds a bare pointer to this service, so the panel must not outlive it; the destructor
    // destroys a panel still up.
    skipButton.onClick = [this] { Skip(); };
    GameObject& skipText = Element(scene, "Skip Label", skip, {0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 140.0f});
    Label(skipText, "Skip", 56.0f, ink, true);
    skip.SetActive(false);
    advert.skipControl = &skip;
}

void LocalAdService::RefreshView(Showing& advert) const {
    // Keeps the division below defined for a length of zero.
    const float length = std::max(advert.length, 1e-3f);
    const float progress = std::clamp(advert.elapsed / length, 0.0f, 1.0f);
    // 900 is the width of the progress bar, so 2 s into a 5 s advert gives 360.
    if (UiRect* fill = advert.progressFill.get()) fill->size.x = 900.0f * progress;
    if (Text* countdown = advert.countdown.get()) {
        // Rounded up, so the last second still reads 1: at 4.2 s of 5 s, 0.8 s is left and shows
        // as 1.
        const int left = static_cast<int>(std::ceil(std::max(0.0f, advert.length - advert.elapsed)));
        countdown->text = "Advert ends in " + std::to_string(left);
    }
    if (GameObject* skip = advert.skipControl.get()) {
        const bool allowed = advert.elapsed >= settings_.skipAfter;
        if (skip->activeSelf() != allowed) skip->SetActive(allowed);
    }
}

void LocalAdService::Close(ShowResult result) {
    if (!showing_) return;
    // Moved to a local and cleared before the callback runs. A request made from the callback then
    // finds no advert up, and the new advert can take the slot without overwriting the callback
    // being run.
    Showing closed = std::move(*showing_);
    showing_.reset();
    if (GameObject* root = closed.root.get()) root->scene().Destroy(*root);
    // Last, so that the callback may ask for the next advert at once.
    if (closed.onClosed) closed.onClosed(result);
}

}  // namespace engine
