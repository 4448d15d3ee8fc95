#pragma once
// A tiny scene around the game controller: a save owner, the controller with a few layouts,
// tiers and schemes, and plain block templates. Stepped with the headless frame time and seed.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/blocks/Block.h"
#include "game/flow/GameManager.h"
#include "game/persistence/SaveManager.h"
#include "game/scene/SceneContent.h"
#include "platform/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/storage/PreferenceStore.h"

namespace game::testing {

using namespace engine;

class FlowTest : public ::testing::Test {
protected:
    /// Creates the save owner and the controller (in that order, as the main scene does),
    /// lets `configure` set the controller's tunables, and runs the first frame.
    void Build(const std::function<void(GameManager&)>& configure = {}) {
        Scene& scene = engine.scene();
        scene.BeginBuild();
        save = &scene.CreateObject("Save").AddComponent<SaveManager>();
        controller = &scene.CreateObject("Game").AddComponent<GameManager>();
        GameManager& gm = *controller;
        gm.spawnTiers = {SpawnTier{1, {&BlockTemplate("Plain")}}};
        gm.endlessSpawnTiers = {SpawnTier{1, {&BlockTemplate("Plain")}}};
        gm.nodeGroups = {Group(Grid(4, 3))};
        gm.colorSchemes = {ColorScheme{{Color(1, 0, 0), Color(0, 1, 0)}},
                           ColorScheme{{Color(0, 0, 1), Color(1, 1, 0)}}};
        for (int i = 0; i < 6; ++i) gm.endlessSpawnpoints.emplace_back(&Node(Vector2{-2.5f + i, 5.6f}));
        if (configure) configure(gm);
        scene.EndBuild();
        engine.Step();
    }

    /// A block template: `pieces` blocks, on the root when there is one piece, else on
    /// children of a plain group root. Each piece has a tagged collider object, a colour
    /// renderer and an inactive end-stage magnet.
    const Template& BlockTemplate(const std::string& name, int pieces = 1) {
        if (const Template* known = content.FindTemplate(name)) return *known;
        return content.AddTemplate(name, [pieces](GameObject& root) {
            Scene& scene = root.scene();
            for (int i = 0; i < pieces; ++i) {
                GameObject& holder =
                    pieces == 1 ? root : scene.CreateObject("Piece " + std::to_string(i), &root.transform());
                if (pieces > 1) holder.transform().SetLocalPosition(Vector3(0.7f * static_cast<float>(i), 0.0f));
                Block& block = holder.AddComponent<Block>();
                block.healthLevelRequirements = {2, 3, 5, 7};
                block.lvSprites.assign(5, nullptr);
                GameObject& collider = scene.CreateObject("Collider", &holder.transform());
                collider.SetTag("Block");
                GameObject& graphic = scene.CreateObject("Graphic", &holder.transform());
                graphic.SetActive(false);
                block.graphic = &graphic;
                block.colorSprites.emplace_back(&graphic.AddComponent<SpriteRenderer>());
                GameObject& magnet = scene.CreateObject("Magnet", &holder.transform());
                magnet.SetActive(false);
                block.endStageMagnet = &magnet;
            }
        });
    }
    /// A template that holds no block at all.
    const Template& EmptyTemplate() {
        if (const Template* known = content.FindTemplate("Empty")) return *known;
        return content.AddTemplate("Empty", [](GameObject&) {});
    }

    GameObject& Node(Vector2 at) {
        GameObject& node = engine.scene().CreateObject("Node");
        node.transform().SetPosition(at);
        return node;
    }
    static std::vector<Vector2> Grid(int columns, int rows, Vector2 origin = {-1.5f, 2.0f}) {
        std::vector<Vector2> points;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                points.push_back({origin.x + static_cast<float>(c), origin.y + static_cast<float>(r)});
        return points;
    }
    NodeGroup Group(const std::vector<Vector2>& points) {
        NodeGroup group;
        for (Vector2 p : points) group.nodes.emplace_back(&Node(p));
        return group;
    }

    /// One ball as the lost-ball count sees it: two objects tagged "Ball".
    GameObject& FakeBall() {
        GameObject& ball = engine.scene().CreateObject("Ball");
        ball.SetTag("Ball");
        engine.scene().CreateObject("Ball Collider", &ball.transform()).SetTag("Ball");
        return ball;
    }
    /// What a launcher does after each shot.
    void StartBallWatch() {
        GameManager* gm = controller;
        gm->InvokeRepeating(
            "CheckForBalls", [gm] { gm->CheckForBalls(); }, 0.0f, 0.2f);
    }

    std::vector<Block*> Blocks() { return engine.scene().FindObjectsOfType<Block>(); }
    std::string Stored() { return engine.prefs().GetString("save").value_or("<none>"); }

    engine::Engine engine;
    SceneContent content{engine};
    SaveManager* save = nullptr;
    GameManager* controller = nullptr;
};

}  // namespace game::testing
