#pragma once
/// One ball of the shop: shown once owned, equips its ball when pressed, and is coloured to
/// say whether its ball is the one equipped.

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiElements.h"

namespace game {

using namespace engine;

class BallSelectPanel;

class BallButton : public Behaviour {
public:
    Ref<Image> buttonSprite;  // coloured by whether this ball is equipped
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color equipedColor{1.0f, 0.8f, 0.2f, 1.0f};
    int ballIndex = 0;  // 0..63

private:
    Ref<BallSelectPanel> ballSelectPanel;  // found when the button starts

public:
    void Start() override;

    /// From the button: equips this ball. The controller's autosave stores the choice.
    void SetBall();
    void UpdateButtonImage();
};

}  // namespace game
