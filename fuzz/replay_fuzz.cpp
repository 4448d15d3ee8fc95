// Feeds any bytes to the replay reading, as a damaged, cut or foreign replay file would hold
// them, and checks what the game makes of them:
// - reading never crashes and never takes memory the bytes don't account for;
// - what it refuses comes with a reason of one line;
// - the same goes for the bytes taken as the store's text of a replay;
// - a replay that reads back is written as bytes that read back to the same frames, and
//   those bytes are written again unchanged.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/persistence/Replay.h"

namespace {

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "replay fuzz: %s\n", what);
    std::abort();
}

bool SameRuns(const game::Replay& a, const game::Replay& b) {
    if (a.runs.size() != b.runs.size()) return false;
    for (size_t i = 0; i < a.runs.size(); ++i) {
        if (a.runs[i].repeat != b.runs[i].repeat) return false;
        if (std::bit_cast<uint32_t>(a.runs[i].seconds) != std::bit_cast<uint32_t>(b.runs[i].seconds)) return false;
        if (!(a.runs[i].input == b.runs[i].input)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The same bytes as a store's text (a damaged replay-classic.pref): refused or read, never a crash.
    const game::ReplayRead stored = game::ReplayFromStoreText(bytes);
    Check(stored.replay || (!stored.error.empty() && stored.error.find('\n') == std::string::npos),
          "a refused stored replay gives no reason of one line");
    const game::ReplayRead read = game::ReadReplay(bytes);
    if (!read.replay) {
        Check(!read.error.empty(), "a refused replay gives no reason");
        Check(read.error.find('\n') == std::string::npos, "the reason takes more than one line");
        return 0;
    }
    const game::Replay& replay = *read.replay;
    Check(replay.FrameCount() <= game::kMostReplayFrames, "more frames than a replay may hold");

    const std::string written = game::WriteReplay(replay);
    const game::ReplayRead again = game::ReadReplay(written);
    Check(again.replay.has_value(), "a replay read back is written as bytes that can't be read");
    Check(again.replay->seed == replay.seed && again.replay->saveText == replay.saveText &&
              again.replay->score == replay.score && again.replay->gameStartFrame == replay.gameStartFrame,
          "a replay written again reads back with another header");
    Check(SameRuns(*again.replay, replay), "a replay written again reads back with other frames");
    Check(game::WriteReplay(*again.replay) == written, "writing a replay read back changes its bytes");
    return 0;
}
