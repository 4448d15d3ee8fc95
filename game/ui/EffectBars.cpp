#include "game/ui/EffectBars.h"

#include <algorithm>
#include <typeinfo>

#include "game/balls/Ball.h"
#include "game/flow/GameManager.h"
#include "game/puck/Puck.h"
#include "game/puck/PuckDragInput.h"
#include "game/ui/GameplayHud.h"
#include "platform/core/CreationList.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace game {

void EffectBars::Update() {
    const GameManager* controller = GameManager::Instance;
    const bool running = controller && !controller->gameEnded;
    Vector2 at = firstPlace;
    for (const Bar& bar : bars) {
        const size_t k = Index(bar.effect);
        const float left = running ? Left(bar.effect) : 0.0f;
        // A rise is a new pickup (or one stacked on the last): the bar is full from there.
        if (left > last_[k]) full_[k] = left;
        last_[k] = left;
        share_[k] = left > 0.0f && full_[k] > 0.0f ? std::min(1.0f, left / full_[k]) : 0.0f;

        const bool shown = share_[k] > 0.0f;
        if (bar.group && (bar.group->alpha > 0.0f) != shown) bar.group->SetShown(shown);
        if (!shown) continue;
        if (bar.fill) bar.fill->size.x = bar.fullWidth * share_[k];
        if (bar.place) bar.place->position = at;
        at.x += step;
    }
}

float EffectBars::Left(Effect effect) const {
    switch (effect) {
        case Effect::Gun:
            return gun ? std::max(0.0f, gun->gunTimeLeft()) : 0.0f;
        case Effect::Phase: {
            // A phase pickup phases every ball at once, so the first phasing ball tells how
            // long is left; the walk keeps no list of its own, as split storms hold thousands.
            const CreationList<Component>& balls = scene().ComponentsOfType(typeid(Ball));
            for (size_t i = 0, n = balls.slots(); i < n; ++i) {
                const Component* c = balls[i];
                if (!c || !c->gameObject().activeInHierarchy()) continue;
                if (const float left = static_cast<const Ball*>(c)->phaseTimeLeft(); left > 0.0f) return left;
            }
            return 0.0f;
        }
        case Effect::Slowmotion:
            // The pause holds the time scale at 0: slow motion stands as it was.
            if (gameplayHud && gameplayHud->paused) return last_[Index(effect)];
            return std::max(0.0f, 1.0f - time().timeScale);
        case Effect::PuckMode:
            return puck && puck->inPlay() && puck->currentMode() != 0 ? 1.0f : 0.0f;
    }
    return 0.0f;
}

}  // namespace game
