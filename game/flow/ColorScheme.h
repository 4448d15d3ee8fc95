#pragma once
/// The colours the blocks of one stage or one Survival row may take.

#include <vector>

#include "platform/core/Math.h"

namespace game {

struct ColorScheme {
    std::vector<engine::Color> colors;
};

}  // namespace game
