/*
 * Turns the run's figures and its games into ordered JSON, adding some keys only for games they
 * apply to.
 */
#include "app/RunSummary.h"

#include "game/flow/DailyChallenge.h"

namespace app {

nlohmann::ordered_json RunSummary::ToJson() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const GameRecord& game : games) {
        // The reference holds for this pass, as nothing more joins the list until the next game.
        nlohmann::ordered_json& entry = list.emplace_back(nlohmann::ordered_json{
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
        // ordered_json keeps insertion order, so this lands after the fixed keys; a Classic game
        // with no level completed gets an empty array.
        if (game.mode == "classic") entry["levelSeconds"] = game.levelSeconds;
        entry["longestVerticalSeconds"] = game.longestVerticalSeconds;
        // Only a daily game says so, with the line its player shares.
        if (!game.daily.empty()) {
            entry["daily"] = game.daily;
            entry["share"] = game::DailyShareLine(game.daily, game.score, game.levelReached);
        }
    }
    // Built last, since the finished list is moved into it.
    return nlohmann::ordered_json{
        {"seed", seed},
        {"frames", frames},
        {"gameSeconds", gameSeconds},
        {"wallSeconds", wallSeconds},
        {"games", std::move(list)},
    };
}

}  // namespace app
