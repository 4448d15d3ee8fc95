/*
 * Registers one template per block kind, all made by the same builder and differing only in the
 * recipe and shape it captures. BuildBlockTemplates first makes the two break effects and fetches
 * the three animation clips, which every kind shares, and then passes them to AddBlockTemplate for
 * each kind. The builder creates the colliders, sprites and animators with most parts switched
 * off, and finally hands them to a Block component together with the recipe's settings. Related
 * templates such as pickups are found by name in the content while a block is being built.
 */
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

// What a template takes from the kinds' shared numbers, worked out once per kind.
struct BlockShape {
    Vector2 size;        // of the solid collider
    Vector2 shieldSize;  // of the shield's collider
    std::string looks;   // sprite prefix
    // A copy of the kinds' list, so that a builder needs no access to the BlockKindsDef after
    // registration.
    std::vector<int> healthLevelRequirements;
};

// Blocks share these clips through the pointers; each block has animators of its own to play them.
struct BlockAnimations {
    std::shared_ptr<const AnimationClip> spawn;        // pops the graphic in
    std::shared_ptr<const AnimationClip> hit;          // a quick squash
    std::shared_ptr<const AnimationClip> shieldPulse;  // the shield glows as it goes up
};

// Makes the same burst with or without the break sound, so a block can choose a silent one. The
// burst starts by itself on creation and needs nobody to play it. The FX lifetime of 0.6 seconds
// must stay above the particle lifetime of 0.45, or the object would go while its particles are
// still visible.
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

// Gives each sprite a child object of its own, so that it can be switched on and off or animated
// without touching its siblings.
SpriteRenderer& AddSprite(GameObject& parent, std::string name, Sprite sprite, int order) {
    GameObject& holder = parent.scene().CreateObject(std::move(name), &parent.transform());
    auto& renderer = holder.AddComponent<SpriteRenderer>();
    renderer.sprite = std::move(sprite);
    renderer.sortingOrder = order;
    return renderer;
}

// Points at templates held by the content. Neither pointer is null, because AddBreakEffect returns
// a reference.
struct BlockEffects {
    const Template* breakEffect;
    const Template* breakEffectMute;
};

// The kinds' shared numbers are read only during this call and end up in shape; the builder keeps
// copies of recipe and shape. Changing a definition after registration therefore has no effect on
// the blocks built later.
const Template& AddBlockTemplate(SceneContent& content, const BlockKindsDef& kinds, const BlockDef& recipe,
                                 const BlockEffects& effects, const BlockAnimations& animations) {
    const Vector2 size = kinds.SizeOf(recipe);
    // The margin is added on both sides of each axis, hence the doubling: with a margin of 0.1, a
    // block of 1.0 by 0.5 gets a shield of 1.2 by 0.7.
    const BlockShape shape{
        size, size + Vector2(kinds.shieldMargin, kinds.shieldMargin) * 2.0f, recipe.looks,
        std::vector<int>(kinds.healthLevelRequirements.begin(), kinds.healthLevelRequirements.end())};
    return content.AddTemplate(recipe.name, [&content, recipe, shape, effects, animations](GameObject& root) {
        Scene& scene = root.scene();
        const Assets& assets = content.assets;
        root.SetTag(tags::kBlock);
        root.layer = block_layers::kBlock;

        // ---- the solid collider on the root, the shield's on a child ----
        auto& solid = root.AddComponent<BoxCollider2D>();
        solid.SetSize(shape.size);

        GameObject& shieldObject = scene.CreateObject("Shield", &root.transform());
        // The shield's own tag sets its collider apart from the block's, since both are on the
        // same layer.
        shieldObject.SetTag(tags::kShield);
        shieldObject.layer = block_layers::kBlock;
        auto& shieldCollider = shieldObject.AddComponent<BoxCollider2D>();
        shieldCollider.SetSize(shape.shieldSize);
        // A block starts without its shield: this collider is disabled and both shield sprites are
        // inactive, and the three have to be switched together to agree.
        shieldCollider.SetEnabled(false);

        // ---- looks: hidden until the block appears ----
        GameObject& graphic = scene.CreateObject("Graphic", &root.transform());
        // Sorting orders stack the parts from back to front: magnet 1, colour 2, look 3, inner
        // shield 4, outer shield 5. A new part needs a number that fits this stack.
        SpriteRenderer& colour = AddSprite(graphic, "Color", assets.sprite(shape.looks + "/base"), 2);
        SpriteRenderer& look = AddSprite(graphic, "Look", assets.sprite(shape.looks + "/1"), 3);
        // Switching off the parent hides the colour and the look together.
        graphic.SetActive(false);

        // The shield parts hang from the root and not from the graphic, so the graphic's pop and
        // squash do not scale them and hiding the graphic does not hide them.
        SpriteRenderer& inner = AddSprite(root, "Shield Inner", assets.sprite(shape.looks + "/shield_inner"), 4);
        inner.gameObject().SetActive(false);
        SpriteRenderer& outer = AddSprite(root, "Shield Outer", assets.sprite(shape.looks + "/shield_outer"), 5);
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
        // Stored as found, so this is null when no template of that name exists. The same goes for
        // the boulder, the health drop and the cuboid below.
        block.explosionTemplate = content.FindTemplate(prefabs::kExplosion);
        block.endStageMagnet = &magnet.gameObject();
        block.healthLevelRequirements = shape.healthLevelRequirements;
        block.percentChanceForShield = recipe.percentChanceForShield;
        block.levelRequiredForShield = recipe.levelRequiredForShield;
        block.canHaveShield = recipe.canHaveShield;
        // The shield parts and the magnet are passed as objects, not as renderers, because they
        // are shown and hidden by activating the whole object.
        block.shieldOuter = &outer.gameObject();
        block.shieldInner = &inner.gameObject();
        block.shieldCollider = &shieldCollider;
        block.blockCollider = &solid;
        block.breakEffect = effects.breakEffect;
        block.breakEffectMute = effects.breakEffectMute;
        block.canHavePowerups = recipe.canHavePowerups;
        block.percentChanceForPowerup = recipe.percentChanceForPowerup;
        // Pickups without a template are skipped, so the list holds no null but may be shorter
        // than five or even empty. The health pickup is not part of it and goes into healthDrop
        // instead.
        for (const char* pickup : {prefabs::kSplitPowerup, prefabs::kPuckPowerup, prefabs::kPhasePowerup,
                                   prefabs::kSlowMotionPowerup, prefabs::kGunPowerup})
            if (const Template* t = content.FindTemplate(pickup)) block.powerups.push_back(t);
        block.canDropBoulder = recipe.canDropBoulder;
        block.percentChanceForBoulder = recipe.percentChanceForBoulder;
        block.levelToBeginDroppingBoulders = recipe.levelToBeginDroppingBoulders;
        block.boulder = content.FindTemplate(prefabs::kBoulder);
        block.healthDrop = content.FindTemplate(prefabs::kHealthPowerup);
        // Index h - 1 holds the sprite named with h, so entry 0 is "/1", the same drawing the look
        // starts with. A missing drawing becomes a placeholder, which keeps the list at five
        // entries.
        for (int h = 1; h <= 5; ++h) block.lvSprites.push_back(assets.sprite(shape.looks + "/" + std::to_string(h)));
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

// The assets must be registered before this runs, because the clips are fetched once here and a
// name still unknown would leave every block with a placeholder animation. The returned struct
// only points at templates that the content keeps.
BlockTemplates BuildBlockTemplates(SceneContent& content, const BlockKindsDef& def) {
    const BlockEffects effects{&AddBreakEffect(content, "Block Break Effect", true),
                               &AddBreakEffect(content, "Block Break Effect Mute", false)};
    const BlockAnimations animations{content.assets.animation(states::kBlockSpawn),
                                     content.assets.animation(states::kBlockHit),
                                     content.assets.animation(states::kShieldPulse)};
    BlockTemplates templates;
    templates.basic = &AddBlockTemplate(content, def, def.basic, effects, animations);
    templates.bar = &AddBlockTemplate(content, def, def.bar, effects, animations);
    templates.armoured = &AddBlockTemplate(content, def, def.armoured, effects, animations);
    templates.explosive = &AddBlockTemplate(content, def, def.explosive, effects, animations);
    templates.treasure = &AddBlockTemplate(content, def, def.treasure, effects, animations);
    return templates;
}

}  // namespace game
