#pragma once
// A tiny field for the things that fall out of blocks: a save owner and a controller, static
// boxes standing in for walls, blocks and shields, a puck, and effect templates that count how
// often they were spawned and what the scene looked like at that moment.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/blocks/Block.h"
#include "game/flow/GameManager.h"
#include "game/persistence/SaveManager.h"
#include "game/puck/Puck.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace game::testing {

using namespace engine;

class HazardTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene& scene = engine.scene();
        scene.BeginBuild();
        save = &scene.CreateObject("Save").AddComponent<SaveManager>();
        controller = &scene.CreateObject("Game").AddComponent<GameManager>();
        scene.EndBuild();
        engine.Step();
    }

    /// A template that counts its copies and runs `onSpawn` (if any) as it is built.
    struct Counted {
        int count = 0;
        std::vector<Vector2> at;
        std::function<void()> onSpawn;
        Template prefab;
        explicit Counted(std::string name) {
            prefab = Template{std::move(name), [this](GameObject& root) {
                                  ++count;
                                  at.push_back(root.transform().position().xy());
                                  if (onSpawn) onSpawn();
                              }};
        }
        Counted(const Counted&) = delete;
        Counted& operator=(const Counted&) = delete;
    };

    /// A static box with a tag, standing in for a wall, a shield or a block's collider.
    GameObject& StaticBox(const std::string& tag, Vector2 at, Vector2 size, int layer = 0) {
        GameObject& box = engine.scene().CreateObject(tag + " Box");
        box.SetTag(tag);
        box.layer = layer;
        box.transform().SetPosition(at);
        box.AddComponent<BoxCollider2D>().SetSize(size);
        return box;
    }

    /// A block whose collider sits on its root, tagged "Block"; it starts with 1 health (its
    /// level tiers are out of reach) unless `health` says otherwise after its set-up.
    Block& BlockAt(Vector2 at, Vector2 size = {0.6f, 0.6f}, float health = 1.0f) {
        GameObject& root = StaticBox("Block", at, size);
        auto& block = root.AddComponent<Block>();
        block.healthLevelRequirements = {100, 100, 100, 100};
        block.blockCollider = root.GetComponent<Collider2D>();
        blocksToHeal.push_back({&block, health});
        return block;
    }
    /// Gives blocks made with `BlockAt` their health once their set-up has run.
    void SetUpBlocks() {
        engine.Step();
        for (auto& [block, health] : blocksToHeal)
            if (block) block->health = health;
        blocksToHeal.clear();
    }

    /// A puck in play with one mode: a box collider object tagged "Puck" under it.
    Puck& PuckAt(Vector2 at, Vector2 size = {1.3f, 0.3f}) {
        Scene& scene = engine.scene();
        GameObject& root = scene.CreateObject("Puck");
        root.transform().SetPosition(at);
        auto& body = root.AddComponent<Rigidbody2D>();
        body.SetKinematic(true);
        body.SetGravityScale(0.0f);
        GameObject& shape = scene.CreateObject("Paddle Collider", &root.transform());
        shape.SetTag("Puck");
        shape.AddComponent<BoxCollider2D>().SetSize(size);
        auto& puck = root.AddComponent<Puck>();
        puck.rb = &body;
        puck.puckModes = {PuckMode{&shape, nullptr, nullptr}};
        return puck;
    }

    /// A plain falling body with a circle, for what only needs to be touched.
    Rigidbody2D& Body(GameObject& object, float radius, float gravity = 1.0f) {
        auto& body = object.AddComponent<Rigidbody2D>();
        body.SetGravityScale(gravity);
        object.AddComponent<CircleCollider2D>().SetRadius(radius);
        return body;
    }

    void Steps(int frames) {
        for (int i = 0; i < frames; ++i) engine.Step();
    }
    /// Steps until `done` holds or `frames` have passed; true if it held.
    bool StepUntil(const std::function<bool()>& done, int frames = 600) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            engine.Step();
        }
        return done();
    }

    engine::Engine engine;
    SaveManager* save = nullptr;
    GameManager* controller = nullptr;
    std::vector<std::pair<Ref<Block>, float>> blocksToHeal;
};

}  // namespace game::testing
