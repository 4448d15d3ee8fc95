#pragma once
/// Block templates that join the spawn list once the level reaches `levelToAdd`.

#include <vector>

#include "platform/core/Template.h"

namespace game {

struct SpawnTier {
    int levelToAdd = 1;
    std::vector<const engine::Template*> blocks;  // each holds a Block on its root or children
};

}  // namespace game
