#pragma once
/// Everything that outlives a run: high scores, cuboids, owned balls, the ball worn and the
/// two mute settings. Stored as the XML text of this record; the fields keep their order,
/// which is also the order of the stored elements.

#include <cstdint>
#include <string_view>
#include <tuple>

#include "platform/storage/XmlSerializer.h"

namespace game {

struct SaveState {
    int32_t classicHighScore = 0;
    int32_t endlessHighScore = 0;
    int32_t cuboids = 0;
    int32_t ballsOwnedOne = 0;  // bit i: ball i owned, balls 0..31 (bit 31 is the sign bit)
    int32_t ballsOwnedTwo = 0;  // bit i - 32: ball i owned, balls 32..63
    int32_t currentBallIndex = 0;
    bool sfxMuted = false;
    bool musicMuted = false;

    bool operator==(const SaveState&) const = default;

    // The stored form: the root element and the fields, in stored order.
    static constexpr std::string_view xmlName = "SaveState";
    static auto XmlFields() {
        return std::make_tuple(
            engine::Field("classicHighScore", &SaveState::classicHighScore),
            engine::Field("endlessHighScore", &SaveState::endlessHighScore),
            engine::Field("cuboids", &SaveState::cuboids), engine::Field("ballsOwnedOne", &SaveState::ballsOwnedOne),
            engine::Field("ballsOwnedTwo", &SaveState::ballsOwnedTwo),
            engine::Field("currentBallIndex", &SaveState::currentBallIndex),
            engine::Field("sfxMuted", &SaveState::sfxMuted), engine::Field("musicMuted", &SaveState::musicMuted));
    }
};

}  // namespace game
