#include "game/scene/BlockContent.h"

#include <memory>
#include <string>
#include <vector>

#include "game/Names.h"
#include "game/audio_fx/FX.h"
#include "game/blocks/Block.h"
#include "game/scene/AssetNames.h"
#include "game/scene/EffectParts.h"
#include "game/scene/SceneContent.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"

namespace game {

using namespace engine;

namespace {

// Health tiers open up over the first levels: level 1 only ones, five-hit blocks from level 7.
const std::vector<int> kHealthLevelRequirements{2, 3, 5, 7};

constexpr float kShieldMargin = 0.08f;  // the shield stands a little proud of the block

// What sets one kind of block apart from another.
struct BlockRecipe {
    std::string name;
    std::string looks;  // sprite prefix: "block" (square) or "bar"
    Vector2 size;
    bool randomlyRotate = false;
    bool explosive = false;
    bool canHaveShield = true;
    float percentChanceForShield = 15.0f;
    int levelRequiredForShield = 4;
    bool canHavePowerups = true;
    float percentChanceForPowerup = 10.0f;
    bool canDropBoulder = true;
    float percentChanceForBoulder = 10.0f;
    bool dropCuboids = true;
    float percentChanceForCuboids = 8.0f;
    int maxCuboids = 2;
};

struct BlockAnimations {
    std::shared_ptr<const AnimationClip> spawn;        // pops the graphic in
    std::shared_ptr<const AnimationClip> hit;          // a quick squash
    std::shared_ptr<const AnimationClip> shieldPulse;  // the shield glows as it goes up
};

const Template& AddBreakEffect(SceneContent& content, std::string name, bool withSound) {
    return content.AddTemplate(std::move(name), [&content, withSound](GameObject& root) {
        auto& particles = root.AddComponent<ParticleSystem>();
        particles.sprite = content.assets.sprite(sprites::kFxBreak);
        particles.burstCount = 18;
        particles.startSpeedMin = 1.5f;
        particles.startSpeedMax = 4.0f;
        particles.startSize = 0.12f;
        particles.endSize = 0.0f;
        particles.startLifetime = 0.45f;
        particles.gravity = -4.0f;
        particles.playOnAwake = true;
        if (withSound) AddSound(root, content, sounds::kBlockBreak, true);
        // Effects tidy themselves away.
        root.AddComponent<FX>().lifetime = 0.6f;
    });
}

SpriteRenderer& AddSprite(GameObject& parent, std::string name, Sprite sprite, int order) {
    GameObject& holder = parent.scene().CreateObject(std::move(name), &parent.transform());
    auto& renderer = holder.AddComponent<SpriteRenderer>();
    renderer.sprite = std::move(sprite);
    renderer.sortingOrder = order;
    return renderer;
}

struct BlockEffects {
    const Template* breakEffect;
    const Template* breakEffectMute;
};

const Template& AddBlockTemplate(SceneContent& content, const BlockRecipe& recipe, const BlockEffects& effects,
                                 const BlockAnimations& animations) {
    return content.AddTemplate(recipe.name, [&content, recipe, effects, animations](GameObject& root) {
        Scene& scene = root.scene();
        const Assets& assets = content.assets;
        root.SetTag(tags::kBlock);
        root.layer = block_layers::kBlock;

        // ---- the solid collider on the root, the shield's on a child ----
        auto& solid = root.AddComponent<BoxCollider2D>();
        solid.SetSize(recipe.size);

        GameObject& shieldObject = scene.CreateObject("Shield", &root.transform());
        shieldObject.SetTag(tags::kShield);
        shieldObject.layer = block_layers::kBlock;
        auto& shieldCollider = shieldObject.AddComponent<BoxCollider2D>();
        shieldCollider.SetSize(recipe.size + Vector2(kShieldMargin, kShieldMargin) * 2.0f);
        shieldCollider.SetEnabled(false);

        // ---- looks: hidden until the block appears ----
        GameObject& graphic = scene.CreateObject("Graphic", &root.transform());
        SpriteRenderer& colour = AddSprite(graphic, "Color", assets.sprite(recipe.looks + "/base"), 2);
        SpriteRenderer& look = AddSprite(graphic, "Look", assets.sprite(recipe.looks + "/1"), 3);
        graphic.SetActive(false);

        SpriteRenderer& inner = AddSprite(root, "Shield Inner", assets.sprite(recipe.looks + "/shield_inner"), 4);
        inner.gameObject().SetActive(false);
        SpriteRenderer& outer = AddSprite(root, "Shield Outer", assets.sprite(recipe.looks + "/shield_outer"), 5);
        auto& shieldAnimator = outer.gameObject().AddComponent<Animator>();
        shieldAnimator.AddState(animations.shieldPulse);
        outer.gameObject().SetActive(false);

        SpriteRenderer& magnet = AddSprite(root, "End Stage Magnet", assets.sprite(sprites::kBlockMagnet), 1);
        magnet.gameObject().SetActive(false);

        // On the graphic, so the pop and the squash never scale the colliders.
        auto& animator = graphic.AddComponent<Animator>();
        animator.AddState(animations.spawn);
        animator.AddState(animations.hit);

        AudioSource& hitSound = AddSound(root, content, sounds::kBlockHit);

        // ---- the behaviour ----
        auto& block = root.AddComponent<Block>();
        block.randomlyRotate = recipe.randomlyRotate;
        block.explosive = recipe.explosive;
        block.explosionTemplate = content.FindTemplate(prefabs::kExplosion);
        block.endStageMagnet = &magnet.gameObject();
        block.healthLevelRequirements = kHealthLevelRequirements;
        block.percentChanceForShield = recipe.percentChanceForShield;
        block.levelRequiredForShield = recipe.levelRequiredForShield;
        block.canHaveShield = recipe.canHaveShield;
        block.shieldOuter = &outer.gameObject();
        block.shieldInner = &inner.gameObject();
        block.shieldCollider = &shieldCollider;
        block.blockCollider = &solid;
        block.breakEffect = effects.breakEffect;
        block.breakEffectMute = effects.breakEffectMute;
        block.canHavePowerups = recipe.canHavePowerups;
        block.percentChanceForPowerup = recipe.percentChanceForPowerup;
        for (const char* pickup :
             {"Split Powerup", "Puck Powerup", "Phase Powerup", "Slow Motion Powerup", "Gun Powerup"})
            if (const Template* t = content.FindTemplate(pickup)) block.powerups.push_back(t);
        block.canDropBoulder = recipe.canDropBoulder;
        block.percentChanceForBoulder = recipe.percentChanceForBoulder;
        block.levelToBeginDroppingBoulders = 3;
        block.boulder = content.FindTemplate(prefabs::kBoulder);
        block.healthDrop = content.FindTemplate(prefabs::kHealthPowerup);
        for (int h = 1; h <= 5; ++h) block.lvSprites.push_back(assets.sprite(recipe.looks + "/" + std::to_string(h)));
        block.mainSprites = {&look};
        block.colorSprites = {&colour};
        block.animator = &animator;
        block.graphic = &graphic;
        block.shieldAnimator = &shieldAnimator;
        block.hitSound = &hitSound;
        block.cuboid = content.FindTemplate(prefabs::kCuboid);
        block.dropCuboids = recipe.dropCuboids;
        block.percentChanceForCuboids = recipe.percentChanceForCuboids;
        block.maxCuboids = recipe.maxCuboids;
    });
}

}  // namespace

BlockTemplates BuildBlockTemplates(SceneContent& content) {
    const BlockEffects effects{&AddBreakEffect(content, "Block Break Effect", true),
                               &AddBreakEffect(content, "Block Break Effect Mute", false)};
    const BlockAnimations animations{content.assets.animation(states::kBlockSpawn),
                                     content.assets.animation(states::kBlockHit),
                                     content.assets.animation(states::kShieldPulse)};
    const Vector2 square(kBlockSize, kBlockSize);
    const Vector2 bar(kBlockSize * 1.1f, kBlockSize * 0.5f);

    BlockRecipe basic{.name = "Block", .looks = "block", .size = square};

    BlockRecipe longBar = basic;
    longBar.name = "Bar Block";
    longBar.looks = "bar";
    longBar.size = bar;
    longBar.randomlyRotate = true;

    BlockRecipe armoured = basic;
    armoured.name = "Armoured Block";
    armoured.percentChanceForShield = 60.0f;
    armoured.levelRequiredForShield = 2;

    BlockRecipe explosive = basic;
    explosive.name = "Explosive Block";
    explosive.explosive = true;
    explosive.canHaveShield = false;

    BlockRecipe treasure = basic;
    treasure.name = "Treasure Block";
    treasure.percentChanceForPowerup = 45.0f;
    treasure.canDropBoulder = false;
    treasure.percentChanceForCuboids = 60.0f;
    treasure.maxCuboids = 4;

    BlockTemplates templates;
    templates.basic = &AddBlockTemplate(content, basic, effects, animations);
    templates.bar = &AddBlockTemplate(content, longBar, effects, animations);
    templates.armoured = &AddBlockTemplate(content, armoured, effects, animations);
    templates.explosive = &AddBlockTemplate(content, explosive, effects, animations);
    templates.treasure = &AddBlockTemplate(content, treasure, effects, animations);
    return templates;
}

}  // namespace game
