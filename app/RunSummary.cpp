/*
 * Turns a run's figures and its game records into one JSON object; ordered_json keeps the keys in
 * the order they are written here.
 */
#include "app/RunSummary.h"

namespace app {

nlohmann::ordered_json RunSummary::ToJson() const {
    // Made an array explicitly, so a run without games gives [] where a default-constructed value
    // would give null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const GameRecord& game : games) {
        list.push_back(nlohmann::ordered_json{
            {"mode", game.mode},
            {"startLevel", game.startLevel},
            {"levelReached", game.levelReached},
            {"score", game.score},
            {"gameSeconds", game.gameSeconds},
            {"endedBy", game.endedBy},
            {"ballsLost", game.ballsLost},
            {"blocksBroken", game.blocksBroken},
            {"puckHitsByMode", game.puckHitsByMode},
        });
    }
    return nlohmann::ordered_json{
        {"seed", seed},
        {"frames", frames},
        {"gameSeconds", gameSeconds},
        {"wallSeconds", wallSeconds},
        {"games", std::move(list)},
    };
}

}  // namespace app
