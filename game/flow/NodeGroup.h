#pragma once
/// One designed Classic layout: the nodes a stage may put a block on.

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

namespace game {

struct NodeGroup {
    std::vector<engine::Ref<engine::GameObject>> nodes;  // their world positions are used
};

}  // namespace game
