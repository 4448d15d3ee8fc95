#pragma once
// The controller's tiny scene plus a camera that shows the field as the game does, and small
// helpers for the playfield's pieces: effect templates that count where they were spawned,
// tagged collider objects, and frame stepping by seconds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "tests/game/flow/FlowFixture.h"

namespace game::testing {

using namespace engine;

/// Every spawn of one effect template, by position.
struct SpawnLog {
    std::vector<Vector3> at;
    int count() const { return static_cast<int>(at.size()); }
};

class PlayfieldTest : public FlowTest {
protected:
    /// A template that writes down where each copy appeared.
    const Template& CountingEffect(const std::string& name, SpawnLog& log) {
        return content.AddTemplate(name, [&log](GameObject& root) { log.at.push_back(root.transform().position()); });
    }

    /// The camera the game uses: width 7 fits the portrait screen, centred on the field.
    Camera& MakeCamera() {
        GameObject& object = engine.scene().CreateObject("Main Camera");
        object.transform().SetPosition(Vector3(0.0f, 0.0f, -10.0f));
        Camera& camera = object.AddComponent<Camera>();
        const float aspect = static_cast<float>(engine.render().screenWidth()) / engine.render().screenHeight();
        camera.orthographicSize = 7.0f / aspect * 0.5f;
        return camera;
    }

    /// A screen point (pixels) over a world point.
    Vector2 Screen(Vector2 world) {
        const Vector3 s = engine.render().mainCamera()->WorldToScreenPoint(Vector3(world.x, world.y, 0.0f));
        return {s.x, s.y};
    }

    /// An object with a tag and a box collider (a trigger when asked), optionally on a body.
    GameObject& Tagged(const std::string& tag, Vector2 at, bool body = false, Transform* parent = nullptr) {
        GameObject& object = engine.scene().CreateObject(tag + " Object", parent);
        object.SetTag(tag);
        object.transform().SetPosition(at);
        if (body) object.AddComponent<Rigidbody2D>().SetGravityScale(0.0f);
        object.AddComponent<BoxCollider2D>().SetSize(Vector2(0.2f, 0.2f));
        return object;
    }

    /// Frames of the headless frame time until `seconds` of game time have passed.
    void Run(float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) engine.Step();
    }
};

}  // namespace game::testing
