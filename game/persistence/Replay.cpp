/*
 * Packs a recorded run into compact bytes and unpacks it again, with a base64 wrapping for stores
 * that hold text. AddFrame folds identical frames into runs, and WriteReplay and ReadReplay carry
 * the header and those runs through Writer and Reader. Nothing in the bytes names a field, so the
 * writing and reading sides must keep the same fields in the same order. A run is coded against
 * the one before it and can only be decoded front to back. Reader holds on to its first error,
 * which lets long stretches of reads go by before ok() is asked.
 */
#include "game/persistence/Replay.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace game {
namespace {

using engine::FrameTouch;
using engine::InputFrame;
using engine::TouchPhase;

constexpr std::string_view kMagic = "PUCKRPLY";
constexpr size_t kCrcBytes = 4;

// What one run sends after its repeat count.
constexpr uint8_t kHasSeconds = 1;  // else the previous run's length
constexpr uint8_t kHasKeys = 2;     // else no key pressed or held
constexpr uint8_t kHasPads = 4;     // else no button, stick centred
constexpr uint8_t kFocusLost = 8;
// The four flags together (1 + 2 + 4 + 8). ReadRun refuses a byte with other bits set, so a new
// flag must be added here too.
constexpr uint8_t kRunFlags = 15;
// What one touch sends in its first byte, beside its phase (the low three bits).
constexpr uint8_t kTouchHeld = 8;
constexpr uint8_t kTouchStill = 16;  // at the same place as its finger in the run before
// Three phase bits (7) plus held (8) and still (16).
constexpr uint8_t kTouchFlags = 31;

// Limits a real run stays far inside; anything past them is damage.
constexpr uint64_t kMostTouches = 64;
// The limits are inclusive: Reader::Varint refuses only what is greater.
constexpr uint64_t kMostFingerId = 1u << 20;
constexpr uint64_t kMostBits = 1u << 16;  // key and button masks
constexpr uint64_t kMostSaveText = 1u << 20;
constexpr uint64_t kMostScreenSide = 1u << 14;
// The largest 32-bit int, so the cast to int in ReadReplay keeps the value.
constexpr uint64_t kMostScore = 0x7fffffff;
constexpr uint64_t kMostLevel = 1u << 20;

// A float's bits and back, by copy (the page's C++ library has no std::bit_cast).
uint32_t FloatBits(float f) {
    // Reading the float through a uint32_t pointer would break the language's aliasing rules;
    // copying the four bytes does not.
    uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

float BitsFloat(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

uint32_t Crc32(std::string_view bytes) {
    uint32_t crc = 0xffffffffu;
    for (const char c : bytes) {
        // Where char is signed, a byte such as 0x80 would otherwise widen to 0xffffff80 and
        // disturb the upper bits of the sum.
        crc ^= static_cast<uint8_t>(c);
        // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is mixed in without a branch.
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Also differs from == in that a NaN matches itself when its bits are the same.
bool SameBits(float a, float b) { return FloatBits(a) == FloatBits(b); }
bool SameBits(engine::Vector2 a, engine::Vector2 b) { return SameBits(a.x, b.x) && SameBits(a.y, b.y); }

/// Frames join a run only when they are the same to the bit: -0 and 0 play back apart.
bool SameFrame(const InputFrame& a, const InputFrame& b) {
    // Touches are compared place by place, so the same fingers listed in another order start a new
    // run.
    if (a.touches.size() != b.touches.size()) return false;
    for (size_t i = 0; i < a.touches.size(); ++i) {
        const FrameTouch& s = a.touches[i];
        const FrameTouch& t = b.touches[i];
        if (s.fingerId != t.fingerId || s.phase != t.phase || s.held != t.held || !SameBits(s.position, t.position))
            return false;
    }
    return a.keysPressed == b.keysPressed && a.keysHeld == b.keysHeld && a.padPressed == b.padPressed &&
           a.padHeld == b.padHeld && SameBits(a.padAxes[0], b.padAxes[0]) && SameBits(a.padAxes[1], b.padAxes[1]) &&
           a.focusLost == b.focusLost;
}

// The pointer leads into the given vector and holds only until that vector changes. If an id
// occurs twice, the first one counts, for the writer and the reader alike.
const FrameTouch* FindFinger(const std::vector<FrameTouch>& touches, int fingerId) {
    for (const FrameTouch& t : touches)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

class Writer {
public:
    void Byte(uint8_t b) { out.push_back(static_cast<char>(b)); }
    // Seven bits a byte, lowest first, with the top bit saying that more follow. 300 becomes 0xAC
    // 0x02: its low seven bits are 44, plus 0x80, and 2 remains.
    void Varint(uint64_t v) {
        while (v >= 0x80) {
            Byte(static_cast<uint8_t>(v | 0x80));
            v >>= 7;
        }
        Byte(static_cast<uint8_t>(v));
    }
    // Lowest byte first, whatever the machine's own order: 0x1234 in four bytes is 34 12 00 00.
    void Fixed(uint64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) Byte(static_cast<uint8_t>(v >> (8 * i)));
    }
    void Float(float f) { Fixed(FloatBits(f), 4); }
    // The length goes ahead of the characters, so the text may hold any byte and needs no
    // terminator.
    void Text(std::string_view s) {
        Varint(s.size());
        out.append(s);
    }

    std::string out;
};

/// Reads from the front of its bytes; the first thing missing or out of its range stops it
/// and says why.
class Reader {
public:
    explicit Reader(std::string_view bytes) : in(bytes) {}

    bool ok() const { return error.empty(); }
    bool atEnd() const { return at == in.size(); }

    // After an error this returns 0 and moves no further, so callers may read on without testing
    // each byte.
    uint8_t Byte() {
        if (!ok()) return 0;
        if (at >= in.size()) {
            error = "it is truncated";
            return 0;
        }
        return static_cast<uint8_t>(in[at++]);
    }
    // Gives the value if it is at most `most`, else records the failure and gives 0. Ten bytes
    // cover 64 bits; a tenth byte that still asks for more ends the loop and counts as damage.
    uint64_t Varint(uint64_t most, const char* what) {
        uint64_t v = 0;
        for (int shift = 0; shift < 64 && ok(); shift += 7) {
            const uint8_t b = Byte();
            v |= static_cast<uint64_t>(b & 0x7f) << shift;
            if ((b & 0x80) == 0) return Check(v <= most, what) ? v : 0;
        }
        Fail(what);
        return 0;
    }
    uint64_t Fixed(int bytes) {
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(Byte()) << (8 * i);
        return v;
    }
    // Infinities and NaN are refused here, so they can't reach a frame of a replay that reads
    // successfully.
    float Float(const char* what) {
        const float f = BitsFloat(static_cast<uint32_t>(Fixed(4)));
        Check(std::isfinite(f), what);
        return ok() ? f : 0.0f;
    }
    std::string Text(uint64_t most, const char* what) {
        const uint64_t size = Varint(most, what);
        if (!ok()) return {};
        // Comparing with what is left, rather than adding size to `at`, can't overflow, and it
        // comes before the copy so that a false length allocates nothing.
        if (size > in.size() - at) {
            error = "it is truncated";
            return {};
        }
        std::string s(in.substr(at, size));
        at += size;
        return s;
    }
    // Returns the outcome of this one condition, not the state of the reader; an earlier error may
    // already be set when it gives true.
    bool Check(bool good, const char* what) {
        if (!good) Fail(what);
        return good;
    }
    // Keeps the first error. Later ones are often just its consequences, such as the zeros that
    // Byte hands out.
    void Fail(const char* what) {
        if (ok()) error = std::string("it is damaged (") + what + ")";
    }

    // A view, not a copy: the bytes must outlive the reader.
    std::string_view in;
    size_t at = 0;
    std::string error;
};

// `before` is the run written just ahead, or null for the first. Length and touch places that
// repeat from it are left out, and key and pad sections are left out when they are zero.
void WriteRun(Writer& w, const ReplayRun& run, const ReplayRun* before) {
    const InputFrame& in = run.input;
    w.Varint(run.repeat);
    uint8_t flags = 0;
    if (!before || !SameBits(before->seconds, run.seconds)) flags |= kHasSeconds;
    if (in.keysPressed || in.keysHeld) flags |= kHasKeys;
    // The axes are tested by their bits, so a stick at -0 is still written and comes back as -0.
    if (in.padPressed || in.padHeld || FloatBits(in.padAxes[0]) || FloatBits(in.padAxes[1])) flags |= kHasPads;
    if (in.focusLost) flags |= kFocusLost;
    w.Byte(flags);
    if (flags & kHasSeconds) w.Float(run.seconds);
    w.Varint(in.touches.size());
    for (const FrameTouch& t : in.touches) {
        const FrameTouch* last = before ? FindFinger(before->input.touches, t.fingerId) : nullptr;
        const bool still = last && SameBits(last->position, t.position);
        // A touch of phase 1 that is held and still sends 1 + 8 + 16 = 25, then its finger id and
        // no place.
        w.Byte(static_cast<uint8_t>(static_cast<uint8_t>(t.phase) | (t.held ? kTouchHeld : 0) |
                                    (still ? kTouchStill : 0)));
        w.Varint(static_cast<uint64_t>(t.fingerId));
        if (!still) {
            w.Float(t.position.x);
            w.Float(t.position.y);
        }
    }
    if (flags & kHasKeys) {
        w.Varint(in.keysPressed);
        w.Varint(in.keysHeld);
    }
    if (flags & kHasPads) {
        w.Varint(in.padPressed);
        w.Varint(in.padHeld);
        w.Float(in.padAxes[0]);
        w.Float(in.padAxes[1]);
    }
}

// Mirrors WriteRun and expects a freshly made run: sections the flags leave out keep the defaults
// it came with. Failures are left in the reader, for the caller to find.
void ReadRun(Reader& r, ReplayRun& run, const ReplayRun* before) {
    InputFrame& in = run.input;
    run.repeat = static_cast<uint32_t>(r.Varint(0xffffffffu, "a run of frames"));
    r.Check(run.repeat >= 1, "an empty run of frames");
    const uint8_t flags = r.Byte();
    r.Check((flags & ~kRunFlags) == 0, "a frame's flags");
    // With no earlier run there is no length to take over, so the first must bring its own.
    r.Check(before || (flags & kHasSeconds), "the first frame has no length");
    if (flags & kHasSeconds) {
        run.seconds = r.Float("a frame's length");
        r.Check(run.seconds >= 0.0f && run.seconds <= 1.0f, "a frame's length");
    } else if (before) {
        run.seconds = before->seconds;
    }
    in.focusLost = (flags & kFocusLost) != 0;
    const uint64_t touches = r.Varint(kMostTouches, "the number of touches");
    for (uint64_t i = 0; i < touches && r.ok(); ++i) {
        FrameTouch t;
        const uint8_t bits = r.Byte();
        const uint8_t phase = bits & 7;
        // The phase is checked against the last accepted value, Canceled, because the cast below
        // would take any number.
        r.Check((bits & ~kTouchFlags) == 0 && phase <= static_cast<uint8_t>(TouchPhase::Canceled), "a touch");
        t.phase = static_cast<TouchPhase>(phase);
        t.held = (bits & kTouchHeld) != 0;
        t.fingerId = static_cast<int>(r.Varint(kMostFingerId, "a finger"));
        if (bits & kTouchStill) {
            const FrameTouch* last = before ? FindFinger(before->input.touches, t.fingerId) : nullptr;
            // The finger must have been in the run before; leaving the loop here keeps the null
            // pointer from being followed.
            if (!r.Check(last != nullptr, "a still touch with no place before")) break;
            t.position = last->position;
        } else {
            t.position.x = r.Float("a touch's place");
            t.position.y = r.Float("a touch's place");
        }
        in.touches.push_back(t);
    }
    if (flags & kHasKeys) {
        in.keysPressed = static_cast<uint32_t>(r.Varint(kMostBits, "the keys"));
        in.keysHeld = static_cast<uint32_t>(r.Varint(kMostBits, "the keys"));
    }
    if (flags & kHasPads) {
        in.padPressed = static_cast<uint32_t>(r.Varint(kMostBits, "the pad buttons"));
        in.padHeld = static_cast<uint32_t>(r.Varint(kMostBits, "the pad buttons"));
        in.padAxes[0] = r.Float("a pad stick");
        in.padAxes[1] = r.Float("a pad stick");
    }
}

// Versions the text wrapping on its own, apart from Replay::kFormat inside the bytes.
constexpr std::string_view kStoreHeader = "puckbreak-replay 1\n";
constexpr std::string_view kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Three bytes become four characters. A last group of n bytes gives n + 1 characters and is filled
// up with '=': the single byte 0x41 becomes "QQ==".
std::string Base64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t v = 0;
        for (size_t k = 0; k < 3; ++k) v = (v << 8) | (k < n ? static_cast<uint8_t>(bytes[i + k]) : 0u);
        for (size_t k = 0; k < 4; ++k) out += k <= n ? kBase64[(v >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

// Strict decoding: a length that is no multiple of four, or a character outside the alphabet such
// as a line break, gives nothing. Empty text gives empty bytes.
std::optional<std::string> FromBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        uint32_t v = 0;
        int pad = 0;
        for (size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            const size_t at = kBase64.find(c);
            // Padding counts only in the last two places of the final group. Once it has begun, a
            // further letter is refused below, so "QQ=A" fails.
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                ++pad;
                v <<= 6;
                continue;
            }
            if (at == std::string_view::npos || pad > 0) return std::nullopt;
            v = (v << 6) | static_cast<uint32_t>(at);
        }
        // Each padding sign stands for one byte less: "QQ==" has two, so only 0x41 comes out.
        for (int k = 0; k < 3 - pad; ++k) out += static_cast<char>((v >> (16 - 8 * k)) & 0xff);
    }
    return out;
}

}  // namespace

std::string ReplayToStoreText(const Replay& replay) { return std::string(kStoreHeader) + Base64(WriteReplay(replay)); }

ReplayRead ReplayFromStoreText(std::string_view text) {
    ReplayRead result;
    if (!text.starts_with(kStoreHeader)) {
        result.error = "it is not a stored replay";
        return result;
    }
    const std::optional<std::string> bytes = FromBase64(text.substr(kStoreHeader.size()));
    if (!bytes) {
        result.error = "it is damaged (not base64)";
        return result;
    }
    return ReadReplay(*bytes);
}

uint64_t Replay::FrameCount() const {
    uint64_t frames = 0;
    // The sum is 64 bits wide because a single repeat can already fill 32.
    for (const ReplayRun& run : runs) frames += run.repeat;
    return frames;
}

void Replay::AddFrame(float seconds, const engine::InputFrame& input) {
    if (!runs.empty()) {
        ReplayRun& last = runs.back();
        // A run whose count is full is closed and an equal one started, as the count would
        // otherwise wrap to 0.
        if (last.repeat < 0xffffffffu && SameBits(last.seconds, seconds) && SameFrame(last.input, input)) {
            ++last.repeat;
            return;
        }
    }
    runs.push_back({1, seconds, input});
}

std::string WriteReplay(const Replay& replay) {
    Writer w;
    w.out.append(kMagic);
    w.Varint(Replay::kFormat);
    w.Fixed(replay.seed, 8);
    // Bits 1, 2 and 4, which ReadReplay takes apart in the same way; it refuses any higher bit.
    w.Byte(
        static_cast<uint8_t>((replay.menuClassicMode ? 1 : 0) | (replay.noAds ? 2 : 0) | (replay.classicMode ? 4 : 0)));
    w.Varint(static_cast<uint64_t>(replay.menuLevel));
    w.Varint(static_cast<uint64_t>(replay.screenWidth));
    w.Varint(static_cast<uint64_t>(replay.screenHeight));
    w.Text(replay.today);
    w.Text(replay.dailyDay);
    w.Text(replay.saveText);
    w.Varint(static_cast<uint64_t>(replay.startLevel));
    w.Varint(static_cast<uint64_t>(replay.score));
    w.Varint(static_cast<uint64_t>(replay.levelReached));
    w.Text(replay.gameDay);
    w.Varint(replay.gameStartFrame);
    w.Varint(replay.runs.size());
    const ReplayRun* before = nullptr;
    for (const ReplayRun& run : replay.runs) {
        WriteRun(w, run, before);
        before = &run;
    }
    // The sum is taken before its own bytes are added, so it covers everything from the magic word
    // to the last run.
    w.Fixed(Crc32(w.out), kCrcBytes);
    // A member is not moved out implicitly on return, so without std::move the whole buffer would
    // be copied.
    return std::move(w.out);
}

ReplayRead ReadReplay(std::string_view bytes) {
    ReplayRead result;
    if (bytes.size() < kMagic.size() || bytes.substr(0, kMagic.size()) != kMagic) {
        result.error = "it is not a replay file";
        return result;
    }
    // Room for the magic word, the checksum and at least one byte of format number. This also
    // keeps the subtraction for the reader's view from wrapping.
    if (bytes.size() < kMagic.size() + kCrcBytes + 1) {
        result.error = "it is truncated";
        return result;
    }
    // The body lies between the magic word and the checksum at the end.
    Reader r(bytes.substr(0, bytes.size() - kCrcBytes));
    r.at = kMagic.size();
    const uint64_t format = r.Varint(0xffffffffu, "its format number");
    // Looked at before the other fields, since their layout depends on it. If the number itself
    // could not be read, the reader's error is picked up further down.
    if (r.ok() && (format == 0 || format > Replay::kFormat)) {
        result.error = "it is a replay of a newer format (" + std::to_string(format) + "; this game reads " +
                       std::to_string(Replay::kFormat) + ")";
        return result;
    }

    Replay replay;
    replay.seed = r.Fixed(8);
    const uint8_t flags = r.Byte();
    r.Check((flags & ~7) == 0, "the header's flags");
    replay.menuClassicMode = (flags & 1) != 0;
    replay.noAds = (flags & 2) != 0;
    replay.classicMode = (flags & 4) != 0;
    replay.menuLevel = static_cast<int>(r.Varint(8, "the menu's level"));
    // Varint limits only the upper end, so the lower end needs its own check; a 0 returned after
    // an error changes nothing, as the first reason stands.
    r.Check(replay.menuLevel >= 1, "the menu's level");
    replay.screenWidth = static_cast<int>(r.Varint(kMostScreenSide, "the screen size"));
    replay.screenHeight = static_cast<int>(r.Varint(kMostScreenSide, "the screen size"));
    r.Check(replay.screenWidth > 0 && replay.screenHeight > 0, "the screen size");
    // Ten characters fit "YYYY-MM-DD". Only the length is limited here, not the form.
    replay.today = r.Text(10, "the day");
    replay.dailyDay = r.Text(10, "the day of the challenge");
    replay.saveText = r.Text(kMostSaveText, "the save record");
    replay.startLevel = static_cast<int>(r.Varint(kMostLevel, "the game's level"));
    replay.score = static_cast<int>(r.Varint(kMostScore, "the score"));
    replay.levelReached = static_cast<int>(r.Varint(kMostLevel, "the game's level"));
    replay.gameDay = r.Text(10, "the day of the challenge");
    replay.gameStartFrame = r.Varint(kMostReplayFrames, "the game's first frame");
    // Every run takes at least two bytes, so a count the bytes can't hold is refused unread.
    const uint64_t runs = r.Varint(kMostReplayFrames, "the number of runs");
    if (r.ok() && runs > (r.in.size() - r.at) / 2) r.error = "it is truncated";
    uint64_t frames = 0;
    for (uint64_t i = 0; i < runs && r.ok(); ++i) {
        ReplayRun run;
        // The pointer to the last run is valid only until the push_back below may move the vector,
        // which is why the new run is read into a local first.
        ReadRun(r, run, replay.runs.empty() ? nullptr : &replay.runs.back());
        frames += run.repeat;
        // Checked after each run, so the total passes the limit by less than one repeat count
        // before the loop stops, and the 64-bit sum can't wrap.
        r.Check(frames <= kMostReplayFrames, "too many frames");
        replay.runs.push_back(std::move(run));
    }
    // The game must start on a recorded frame: with 100 frames, 99 is the last allowed. A replay
    // without frames passes only with a start of 0.
    r.Check(replay.gameStartFrame < frames || (frames == 0 && replay.gameStartFrame == 0), "the game's first frame");
    if (r.ok() && !r.atEnd()) r.Fail("bytes after the last frame");
    if (!r.ok()) {
        result.error = r.error;
        return result;
    }
    const size_t body = bytes.size() - kCrcBytes;
    uint32_t stored = 0;
    for (size_t i = 0; i < kCrcBytes; ++i)
        stored |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[body + i])) << (8 * i);
    // Compared last, so damage that also breaks a range is reported by that more telling reason,
    // and this catches changes that still parse.
    if (stored != Crc32(bytes.substr(0, body))) {
        result.error = "it is damaged (its checksum does not match)";
        return result;
    }
    // The one place where a replay is handed over; the earlier returns leave it empty and set the
    // error.
    result.replay = std::move(replay);
    return result;
}

}  // namespace game
