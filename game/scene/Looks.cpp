/// Every look of the game, drawn with Cairo in one style: a dark field and bright neon shapes
/// with soft glows. Sizes are in world units (the field is 6.6 wide); a sprite's box is the
/// shape itself, its glow spills round it. Registered into `Assets` by name:
///
/// Balls and trails
///   "ball/0".."ball/63"      0.3 × 0.3 round balls: palette = i % 8, pattern = i / 8
///                            (orb, ring, bullseye, stripes, halves, star, dots, cross);
///                            "ball/0" is the plain cyan starter.
///   "trail/0".."trail/63"    trail materials matching each ball (tint = the ball's colour,
///                            style plain / glow / dashed / sparkle by pattern).
///   "ball/magnet"            0.7 × 0.7 ring of arcs shown under a ball pulled by the magnet.
/// Blocks and the field
///   "block/body" (also "block/base")   0.6 × 0.6 white rounded block with glow: tint it with
///                            the stage colour (a block's colour sprite).
///   "block/1".."block/5"     0.6 × 0.6 looks per starting health (dice pips on a frame, drawn
///                            to lie over the body; also whole looks on their own).
///   "bar/base", "bar/1".."bar/5"   0.66 × 0.3 the same for long bars.
///   "shield/outer" (also "block/shield_outer") 0.76 × 0.76 neon frame round a block,
///   "shield/inner" (also "block/shield_inner") 0.7 × 0.7 its translucent hex fill;
///   "bar/shield_outer" 0.82 × 0.46, "bar/shield_inner" 0.76 × 0.4 for bars.
///   "block/magnet"           0.9 × 0.9 ring of arcs round a block that pulls balls.
///   "barrier/whole", "barrier/weak", "barrier/breaking"   6.6 × 0.3 bars across the top;
///   "barrier/glow" 6.6 × 1 light fading down from the weak barrier.
///   "wall"                   0.1 × 14 thin neon upright for the field's sides.
/// Puck (the shapes of its mode colliders)
///   "puck/0" 1.3 × 0.3 cyan domed paddle, "puck/1" 2.0 × 0.22 magenta long bar, "puck/2"
///   0.84 × 0.84 lime disc; "puck/clone/0".."puck/clone/2" their after-images (same sizes).
///   "gun/sight" (also "puck/gun") 0.3 × 0.3 crosshair; "bullet" 0.08 × 0.26.
/// Pickups and drops (0.5 × 0.5 badges unless said)
///   "pickup/split", "pickup/phase", "pickup/slowmo", "pickup/gun", "pickup/shift",
///   "pickup/health"; "boulder" 0.55 × 0.55 rock; "cuboid" 0.3 × 0.3 gold cube.
/// Effects (white unless said, tint them through the particle colours)
///   "fx/hit" 0.12 spark, "fx/break" 0.12 shard, "fx/shield" 0.14 hexagon, "fx/explosion"
///   0.4 soft orange blob; "health/node" 0.32 × 0.32 red gem.
/// UI (sizes give the aspect; they stretch to their rectangles)
///   "ui/panel" 6 × 8 dark panel with a neon rim, "ui/button" 4 × 1.2 white pill (tint it),
///   "ui/sfx_on", "ui/sfx_off", "ui/music_on", "ui/music_off" 1 × 1 white icons;
///   "ui/spotlight" 9 × 16 ground, opaque but for a soft round window where the shop's reveal
///   and its orbiting trails sit.
///
/// Animation clips, by state name (each animates the animator's own object):
///   "Block Spawn" grow in, "Block Hit" squash, "Shield Pulse" alpha pulse (loops),
///   "Shake1", "Shake2", "BigShake" camera shakes (offsets and, for the big one, a turn),
///   "Game Over Load" panel drops in, "Ball Purchased" pop and spin. The barrier's own clips
///   are built with it, on its animators (PlayfieldContent.cpp).

#include <cairo.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/Names.h"
#include "game/scene/AssetNames.h"
#include "game/scene/Assets.h"
#include "game/scene/BallContent.h"
#include "game/scene/BlockContent.h"
#include "game/scene/PlayfieldContent.h"

namespace game {

using namespace engine;

namespace {

// Colour channels from 0 to 1 in double, as Cairo takes them. Alpha is passed separately, so one
// colour serves for core, glow and fill.
struct Rgb {
    double r, g, b;
};

// Blends from `a` at t = 0 to `b` at t = 1, without clamping. Mixing the cyan {0.2, 0.9, 1.0} with
// black at 0.7 gives {0.06, 0.27, 0.3}.
Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
constexpr Rgb kWhite{1.0, 1.0, 1.0};
constexpr Rgb kBlack{0.0, 0.0, 0.0};

// The colour stays set on the context until the next source replaces it, so several shapes can be
// filled after one call.
void Source(cairo_t* cr, Rgb c, double alpha = 1.0) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

/// A line width no thinner than one pixel of the surface being drawn.
double Line(cairo_t* cr, double width) {
    // One device pixel is turned back into drawing units through the current matrix. At 100 pixels
    // per unit that is 0.01, so a 0.005 line is widened to 0.01 and doesn't fade out. The result
    // holds only for the scale in force at the call.
    double px = 1.0, py = 1.0;
    cairo_device_to_user_distance(cr, &px, &py);
    // The absolute value is needed because a mirrored x axis would give a negative distance.
    return std::max(width, std::fabs(px));
}

void RoundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side, beyond which the corner arcs would overlap. At
    // exactly half, the shape becomes a pill.
    r = std::min({r, w / 2, h / 2});
    // Starts a separate sub-path, otherwise Cairo would draw a line from the last point to the
    // first corner. The straight sides need no calls: cairo_arc joins each arc to the one before.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -Mathf::PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, Mathf::PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, Mathf::PI / 2, Mathf::PI);
    cairo_arc(cr, x + r, y + r, r, Mathf::PI, 3 * Mathf::PI / 2);
    cairo_close_path(cr);
}

/// A soft halo round a circle: full at `r`, gone at `r + glow`.
void Halo(cairo_t* cr, double cx, double cy, double r, double glow, Rgb c, double alpha) {
    // The fade begins at 0.8 r, a little under the shape's edge, so no hard ring shows there. With
    // r 0.15 and glow 0.1 it runs from 0.12 to 0.25 and about 77 % of `alpha` is left at the edge.
    // Inside 0.8 r the first colour simply continues.
    cairo_pattern_t* g = cairo_pattern_create_radial(cx, cy, r * 0.8, cx, cy, r + glow);
    cairo_pattern_add_color_stop_rgba(g, 0.0, c.r, c.g, c.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1.0, c.r, c.g, c.b, 0.0);
    cairo_set_source(cr, g);
    cairo_arc(cr, cx, cy, r + glow, 0, 2 * Mathf::PI);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this one must be released here. The
    // other gradients below follow the same rule.
    cairo_pattern_destroy(g);
}

/// Strokes the current path as a neon tube: wide faint passes for the glow, then a bright core.
void Neon(cairo_t* cr, Rgb c, double width, double glow, double alpha = 1.0) {
    // Stroking consumes the path, and it is needed eight times: six glow passes, the core and the
    // bright centre. The caller's path is used up on return, and the round caps and joins stay
    // set.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Stacked faint passes fade the glow out; the widest stays inside a sprite's glow margin
    // of `glow`, so nothing is cut off at the image's edge.
    constexpr int kPasses = 6;
    // The widths run from width + 1.7 × glow down to slightly more than the core. With width 0.03
    // and glow 0.09 the widest is 0.183, reaching 0.0915 to each side of the line. Where all six
    // passes overlap, their 0.075 each adds up to about 0.37.
    for (int k = kPasses; k >= 1; --k) {
        cairo_new_path(cr);
        cairo_append_path(cr, path);
        Source(cr, c, 0.075 * alpha);
        cairo_set_line_width(cr, Line(cr, width + glow * 1.7 * k / kPasses));
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    Source(cr, c, alpha);
    cairo_set_line_width(cr, Line(cr, width));
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    // A centre line of 40 % of the width, mixed towards white, makes the tube look lit from
    // inside.
    Source(cr, Mix(c, kWhite, 0.6), alpha);
    cairo_set_line_width(cr, Line(cr, width * 0.4));
    cairo_stroke(cr);
    cairo_path_destroy(path);
    cairo_new_path(cr);
}

// Fills the current path and uses it up, so a caller that also wants the outline must copy the
// path first. The inner colour sits 0.35 r up and to the left of the centre, which makes a flat
// shape look round; beyond `r` the outer colour continues.
void FillRadial(cairo_t* cr, double cx, double cy, double r, Rgb inner, Rgb outer, double alpha = 1.0) {
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.35, cy - r * 0.35, r * 0.05, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(g, 0.0, inner.r, inner.g, inner.b, alpha);
    cairo_pattern_add_color_stop_rgba(g, 1.0, outer.r, outer.g, outer.b, alpha);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
}

// Only adds the path; the caller fills or strokes it. Corners alternate between the two radii, so
// 5 points make 10 corners 36° apart. The default turn puts the first tip at the top, since y runs
// down.
void Star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = -Mathf::PI / 2) {
    for (int i = 0; i < 2 * points; ++i) {
        const double a = turn + i * Mathf::PI / points;
        const double r = (i % 2 == 0) ? outer : inner;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// A path of corners at equal angles, the first at `turn`. Six sides turned by π/6 give a hexagon
// with a corner at the top and the bottom.
void Polygon(cairo_t* cr, double cx, double cy, double r, int sides, double turn) {
    for (int i = 0; i < sides; ++i) {
        const double a = turn + 2 * Mathf::PI * i / sides;
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// Registers a drawing without running it. `draw` is kept and called later, so it must own what it
// uses: capture by value, never a reference to a local. It draws in world units from the top left
// of a w × h box, and `glow` is the extra margin round that box.
Sprite Make(Assets& assets, std::string name, float w, float h, float glow, std::function<void(cairo_t*)> draw) {
    auto s = std::make_shared<SpriteAsset>();
    s->name = std::move(name);
    s->width = w;
    s->height = h;
    s->glow = glow;
    s->draw = std::move(draw);
    assets.Add(Sprite(s));
    return s;
}

/// The same drawing under a second name.
void Alias(Assets& assets, std::string name, const Sprite& of) {
    // Copies the whole asset, size, glow and drawing, and changes only the name, so both names
    // draw alike.
    auto s = std::make_shared<SpriteAsset>(*of);
    s->name = std::move(name);
    assets.Add(Sprite(s));
}

// ---- balls ----

struct Palette {
    // `primary` gives the halo, the rim and the trail's tint as well as the main fill; `secondary`
    // draws the pattern on top and isn't used by the orb.
    Rgb primary, secondary;
};
// The position in this table is the ball's number modulo 8, so reordering the rows changes what
// existing ball numbers look like.
const std::array<Palette, 8> kPalettes{{
    {{0.20, 0.90, 1.00}, {1.00, 1.00, 1.00}},  // cyan
    {{1.00, 0.30, 0.80}, {1.00, 0.82, 0.95}},  // magenta
    {{0.60, 1.00, 0.20}, {1.00, 1.00, 0.45}},  // lime
    {{1.00, 0.55, 0.10}, {1.00, 0.20, 0.20}},  // ember
    {{0.62, 0.42, 1.00}, {0.30, 0.62, 1.00}},  // violet
    {{1.00, 0.85, 0.20}, {1.00, 1.00, 0.90}},  // gold
    {{0.10, 0.92, 0.70}, {0.20, 0.50, 1.00}},  // teal
    {{1.00, 0.25, 0.30}, {1.00, 0.95, 0.95}},  // crimson
}};
// The ball's sprite sits on its body unscaled, so it is drawn to the collider's size.
constexpr float kBallSize = BallDef{}.radius * 2.0f;
// Serves both as the halo's width and as the sprite's margin, so the halo reaches zero just where
// the image ends.
constexpr float kBallGlow = 0.1f;

void DrawBall(cairo_t* cr, int pattern, const Palette& p) {
    const double r = kBallSize / 2, c = kBallSize / 2;
    const Rgb dark = Mix(p.primary, kBlack, 0.7);
    // The halo comes before the clip below, which would cut away everything outside the ball.
    Halo(cr, c, c, r, kBallGlow, p.primary, 0.55);
    // Saved so that the clip can be dropped again before the rim is stroked. Inside it, patterns
    // may paint the full square and still come out round.
    cairo_save(cr);
    cairo_arc(cr, c, c, r, 0, 2 * Mathf::PI);
    cairo_clip(cr);
    // The last case is the default, so pattern 7 and anything above it is drawn as a cross.
    switch (pattern) {
        case 0:  // orb
            cairo_arc(cr, c, c, r, 0, 2 * Mathf::PI);
            FillRadial(cr, c, c, r, kWhite, p.primary);
            break;
        case 1:  // ring round a core
            Source(cr, dark);
            cairo_paint(cr);
            // A stroke 0.3 r wide centred at 0.72 r covers 0.57 r to 0.87 r, leaving a dark band
            // between it and the core, which ends at 0.28 r.
            cairo_arc(cr, c, c, r * 0.72, 0, 2 * Mathf::PI);
            Source(cr, p.primary);
            cairo_set_line_width(cr, r * 0.3);
            cairo_stroke(cr);
            cairo_arc(cr, c, c, r * 0.28, 0, 2 * Mathf::PI);
            Source(cr, p.secondary);
            cairo_fill(cr);
            break;
        case 2:  // bullseye
            // Drawn from the largest disc to the smallest, each covering the middle of the last.
            // The even steps, r and 0.5 r, are primary; 0.75 r and 0.25 r are secondary.
            for (int k = 4; k >= 1; --k) {
                cairo_arc(cr, c, c, r * k / 4.0, 0, 2 * Mathf::PI);
                Source(cr, k % 2 == 0 ? p.primary : p.secondary);
                cairo_fill(cr);
            }
            break;
        case 3:  // stripes
            Source(cr, p.primary);
            cairo_paint(cr);
            Source(cr, p.secondary);
            for (int k = 0; k < 3; ++k) {
                // The bands start at 0.35 r, 0.95 r and 1.55 r and are 0.28 r high, so the last
                // ends at 1.83 r, inside the ball's height of 2 r.
                cairo_rectangle(cr, 0, r * (0.35 + 0.6 * k), kBallSize, r * 0.28);
                cairo_fill(cr);
            }
            break;
        case 4:  // halves, split on the diagonal
            Source(cr, p.primary);
            cairo_paint(cr);
            // A triangle over the top left half of the square; the clip turns it into half a disc,
            // and the white line then covers the seam.
            cairo_move_to(cr, 0, 0);
            cairo_line_to(cr, kBallSize, 0);
            cairo_line_to(cr, 0, kBallSize);
            cairo_close_path(cr);
            Source(cr, p.secondary);
            cairo_fill(cr);
            cairo_move_to(cr, kBallSize, 0);
            cairo_line_to(cr, 0, kBallSize);
            Source(cr, kWhite, 0.9);
            cairo_set_line_width(cr, Line(cr, r * 0.12));
            cairo_stroke(cr);
            break;
        case 5:  // star
            Source(cr, dark);
            cairo_paint(cr);
            Star(cr, c, c, r * 0.95, r * 0.42, 5);
            Source(cr, p.secondary);
            // Keeps the path so that the same star can be outlined next.
            cairo_fill_preserve(cr);
            Source(cr, p.primary);
            cairo_set_line_width(cr, Line(cr, r * 0.1));
            cairo_stroke(cr);
            break;
        case 6:  // dots
            Source(cr, p.primary);
            cairo_paint(cr);
            Source(cr, p.secondary);
            for (int k = 0; k < 6; ++k) {
                const double a = k * Mathf::PI / 3;
                // Dot centres lie 0.6 r out and 60° apart, so neighbours are also 0.6 r from each
                // other, and dots of radius 0.17 r leave clear gaps.
                cairo_arc(cr, c + 0.6 * r * std::cos(a), c + 0.6 * r * std::sin(a), r * 0.17, 0, 2 * Mathf::PI);
                cairo_fill(cr);
            }
            cairo_arc(cr, c, c, r * 0.2, 0, 2 * Mathf::PI);
            cairo_fill(cr);
            break;
        default:  // cross
            Source(cr, p.primary);
            cairo_paint(cr);
            Source(cr, p.secondary);
            // Both bars go into one path and are filled once; the fill rule counts their overlap
            // as inside, so the centre isn't left open.
            cairo_rectangle(cr, c - r * 0.18, 0, r * 0.36, kBallSize);
            cairo_rectangle(cr, 0, c - r * 0.18, kBallSize, r * 0.36);
            cairo_fill(cr);
            break;
    }
    // A shine at the top left and a bright rim tie every pattern into one family.
    cairo_pattern_t* shine =
        cairo_pattern_create_radial(c - r * 0.4, c - r * 0.4, 0, c - r * 0.4, c - r * 0.4, r * 0.7);
    cairo_pattern_add_color_stop_rgba(shine, 0, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(shine, 1, 1, 1, 1, 0);
    cairo_set_source(cr, shine);
    cairo_paint(cr);
    cairo_pattern_destroy(shine);
    // Ends the clip, so the rim below isn't trimmed by it.
    cairo_restore(cr);
    // At 0.94 r with a width of 0.12 r, the rim runs from 0.88 r to exactly r and doesn't make the
    // ball look larger than its collider.
    cairo_arc(cr, c, c, r - r * 0.06, 0, 2 * Mathf::PI);
    Source(cr, Mix(p.primary, kWhite, 0.5), 0.9);
    cairo_set_line_width(cr, Line(cr, r * 0.12));
    cairo_stroke(cr);
}

void RegisterBalls(Assets& assets) {
    // Ball 10 is an example: 10 / 8 gives pattern 1, the ring, and 10 % 8 gives palette 2, lime.
    for (int i = 0; i < kBallLookCount; ++i) {
        const int pattern = i / 8;
        const Palette palette = kPalettes[static_cast<size_t>(i % 8)];
        Make(assets, sprites::Ball(i), kBallSize, kBallSize, kBallGlow,
             [pattern, palette](cairo_t* cr) { DrawBall(cr, pattern, palette); });
        auto m = std::make_shared<TrailMaterial>();
        m->name = sprites::Trail(i);
        // The trail is slightly paler than the ball: 15 % towards white lifts cyan's red from 0.20
        // to 0.32.
        const Rgb tint = Mix(palette.primary, kWhite, 0.15);
        m->tint = Color(static_cast<float>(tint.r), static_cast<float>(tint.g), static_cast<float>(tint.b), 1.0f);
        // Four styles serve eight patterns, so patterns 4 to 7 repeat the styles of 0 to 3. A star
        // ball, pattern 5, gets style 1.
        m->style = pattern % 4;
        assets.Add(Material(m));
    }
    Make(assets, sprites::kBallMagnet, 0.7f, 0.7f, 0.08f, [](cairo_t* cr) {
        const Rgb blue{0.45, 0.75, 1.0};
        for (int k = 0; k < 3; ++k) {
            const double a = k * 2 * Mathf::PI / 3;
            // Each third of the circle loses 0.25 rad at both ends, which leaves arcs of about 91°
            // with gaps of about 29°.
            cairo_arc(cr, 0.35, 0.35, 0.3, a + 0.25, a + 2 * Mathf::PI / 3 - 0.25);
            // Stroked inside the loop, so each arc is a path of its own; arcs added to one path
            // would be joined by straight lines.
            Neon(cr, blue, 0.035, 0.05);
        }
    });
}

// ---- blocks and the field ----

void Pips(cairo_t* cr, const std::vector<std::pair<double, double>>& at, double radius) {
    // A darker disc 1.35 times as wide lies under each pip, so the white stays readable on a light
    // block.
    for (const auto& [x, y] : at) {
        cairo_arc(cr, x, y, radius * 1.35, 0, 2 * Mathf::PI);
        Source(cr, kBlack, 0.45);
        cairo_fill(cr);
        cairo_arc(cr, x, y, radius, 0, 2 * Mathf::PI);
        Source(cr, kWhite, 0.95);
        cairo_fill(cr);
    }
}

std::vector<std::pair<double, double>> DicePips(int health, double size) {
    const double a = size * 0.3, m = size * 0.5, b = size * 0.7;
    switch (health) {
        case 1:
            return {{m, m}};
        case 2:
            return {{a, a}, {b, b}};
        case 3:
            return {{a, a}, {m, m}, {b, b}};
        case 4:
            return {{a, a}, {b, a}, {a, b}, {b, b}};
        default:
            return {{a, a}, {b, a}, {m, m}, {a, b}, {b, b}};
    }
}

void RegisterBlocks(Assets& assets) {
    // Block sprites sit on the blocks unscaled, so they are drawn to the colliders' sizes.
    const BlockKindsDef kinds;
    // Being constexpr, it can be read inside the drawing lambdas below without a capture.
    constexpr float kBlock = BlockKindsDef{}.side;
    const Vector2 bar = kinds.SizeOf(kinds.bar);
    // Returns a drawing for a given size, so the square block and the long bar share one recipe.
    // The size is copied in because the drawing runs after this function has returned.
    auto body = [](float w, float h) {
        return [w, h](cairo_t* cr) {
            // A sixth of the shorter side: 0.1 for a 0.6 block and 0.05 for a bar 0.3 high.
            const double r = std::min(w, h) / 6.0;
            RoundedRect(cr, 0, 0, w, h, r);
            Neon(cr, kWhite, 0.03, 0.09, 0.9);
            // The fill stays 0.02 inside the glowing edge, so it doesn't hide the inner half of
            // the tube.
            RoundedRect(cr, 0.02, 0.02, w - 0.04, h - 0.04, r * 0.85);
            cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
            cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.95);
            // White at the top to light grey at the bottom. Keeping it free of hue lets the stage
            // colour tint it while the shading remains.
            cairo_pattern_add_color_stop_rgba(g, 1, 0.78, 0.78, 0.78, 0.9);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
        };
    };
    const Sprite blockBody = Make(assets, sprites::kBlockBody, kBlock, kBlock, 0.1f, body(kBlock, kBlock));
    Alias(assets, sprites::kBlockBase, blockBody);
    Make(assets, sprites::kBarBase, bar.x, bar.y, 0.1f, body(bar.x, bar.y));
    // The glow margin is zero because these looks lie over the body, which already brings its own
    // glow.
    for (int h = 1; h <= 5; ++h) {
        Make(assets, "block/" + std::to_string(h), kBlock, kBlock, 0.0f, [h](cairo_t* cr) {
            // A frame that grows heavier with health, and the health as dice pips.
            RoundedRect(cr, 0.06, 0.06, kBlock - 0.12, kBlock - 0.12, 0.06);
            // Opacity goes from 0.45 at health 1 to 0.85 at health 5, and the line width below
            // from 0.018 to 0.042.
            Source(cr, kWhite, 0.35 + 0.1 * h);
            cairo_set_line_width(cr, Line(cr, 0.012 + 0.006 * h));
            cairo_stroke(cr);
            Pips(cr, DicePips(h, kBlock), 0.042);
        });
        Make(assets, "bar/" + std::to_string(h), bar.x, bar.y, 0.0f,
             [h, w = double{bar.x}, bh = double{bar.y}](cairo_t* cr) {
                 RoundedRect(cr, 0.04, 0.04, w - 0.08, bh - 0.08, 0.05);
                 Source(cr, kWhite, 0.35 + 0.1 * h);
                 cairo_set_line_width(cr, Line(cr, 0.012 + 0.005 * h));
                 cairo_stroke(cr);
                 std::vector<std::pair<double, double>> at;
                 // Centres a row of `h` pips with 0.1 between them. On a bar 0.66 wide, health 4
                 // gives x = 0.18, 0.28, 0.38 and 0.48.
                 for (int k = 0; k < h; ++k) at.emplace_back(w / 2 + (k - (h - 1) / 2.0) * 0.1, bh / 2);
                 Pips(cr, at, 0.032);
             });
    }

    // Shields stand as proud of their block as their colliders; the inner fill sits just inside.
    const Rgb shield{0.5, 0.9, 1.0};
    // Another recipe by size, used for the block's frame and the bar's.
    auto outer = [shield](float w, float h) {
        return [shield, w, h](cairo_t* cr) {
            const double r = std::min(w, h) / 4.0, bracket = std::min(w, h) / 4.0;
            RoundedRect(cr, 0.02, 0.02, w - 0.04, h - 0.04, r);
            Neon(cr, shield, 0.03, 0.06);
            // Corner brackets, brighter, so the frame reads even at low alpha.
            for (int k = 0; k < 4; ++k) {
                // The low bit of k picks left or right and the high bit top or bottom; `sx` and
                // `sy` point from that corner inwards. k = 3 is the bottom right corner, with both
                // signs negative.
                const double x = (k % 2) ? w - 0.02 : 0.02, y = (k / 2) ? h - 0.02 : 0.02;
                const double sx = (k % 2) ? -1 : 1, sy = (k / 2) ? -1 : 1;
                cairo_move_to(cr, x, y + sy * bracket);
                cairo_line_to(cr, x, y);
                cairo_line_to(cr, x + sx * bracket, y);
            }
            // Each bracket begins with a move, so all four fit in one path and are lit by a single
            // call.
            Neon(cr, Mix(shield, kWhite, 0.5), 0.045, 0.04);
        };
    };
    auto inner = [shield](float w, float h) {
        return [shield, w, h](cairo_t* cr) {
            RoundedRect(cr, 0, 0, w, h, std::min(w, h) / 5.0);
            Source(cr, shield, 0.16);
            cairo_fill_preserve(cr);
            // The hexagons below run over the edges on purpose; the clip trims them to the rounded
            // shape.
            cairo_clip(cr);
            Source(cr, shield, 0.32);
            cairo_set_line_width(cr, Line(cr, 0.01));
            // The extra 0.1 on both loops adds hexagons beyond the far sides, so no empty strip is
            // left there.
            for (int row = 0; row * 0.113 < h + 0.1; ++row)
                for (int col = 0; col * 0.13 < w + 0.1; ++col) {
                    // Odd rows shift by half a column. With 0.13 across and 0.113 down, 0.13 × √3
                    // / 2, each centre is about 0.13 from all six neighbours.
                    Polygon(cr, col * 0.13 + (row % 2) * 0.065, row * 0.113, 0.065, 6, Mathf::PI / 6);
                    cairo_stroke(cr);
                }
        };
    };
    constexpr float kInnerInset = 0.03f;
    const auto shieldSize = [&kinds](Vector2 block, float inset) {
        // The margin applies to both sides, hence the factor 2. A margin of 0.08 turns a 0.6 block
        // into a 0.76 frame, and with the 0.03 inset into a 0.70 fill.
        const float grow = 2.0f * (kinds.shieldMargin - inset);
        return block + Vector2(grow, grow);
    };
    const Vector2 blockOut = shieldSize(Vector2(kBlock, kBlock), 0.0f);
    const Vector2 blockIn = shieldSize(Vector2(kBlock, kBlock), kInnerInset);
    const Vector2 barOut = shieldSize(bar, 0.0f);
    const Vector2 barIn = shieldSize(bar, kInnerInset);
    const Sprite blockOuter =
        Make(assets, sprites::kShieldOuter, blockOut.x, blockOut.y, 0.08f, outer(blockOut.x, blockOut.y));
    const Sprite blockInner =
        Make(assets, sprites::kShieldInner, blockIn.x, blockIn.y, 0.0f, inner(blockIn.x, blockIn.y));
    Alias(assets, sprites::kBlockShieldOuter, blockOuter);
    Alias(assets, sprites::kBlockShieldInner, blockInner);
    Make(assets, sprites::kBarShieldOuter, barOut.x, barOut.y, 0.08f, outer(barOut.x, barOut.y));
    Make(assets, sprites::kBarShieldInner, barIn.x, barIn.y, 0.0f, inner(barIn.x, barIn.y));
    Make(assets, sprites::kBlockMagnet, 0.9f, 0.9f, 0.08f, [](cairo_t* cr) {
        const Rgb blue{0.45, 0.75, 1.0};
        for (int k = 0; k < 4; ++k) {
            // Arcs centred on the diagonals and reaching 0.45 rad, about 26°, to each side, so the
            // openings face up, down, left and right.
            const double a = k * Mathf::PI / 2 + Mathf::PI / 4;
            cairo_arc(cr, 0.45, 0.45, 0.4, a - 0.45, a + 0.45);
            Neon(cr, blue, 0.03, 0.06, 0.8);
        }
    });

    // Draws either state of the bar; the caller picks colour, fill strength and whether cracks are
    // added. It captures nothing, so the sprite drawings can hold a copy.
    auto barrier = [](cairo_t* cr, Rgb c, double fillAlpha, bool cracked) {
        RoundedRect(cr, 0, 0, 6.6, 0.3, 0.15);
        Neon(cr, c, 0.04, 0.14);
        RoundedRect(cr, 0.03, 0.03, 6.54, 0.24, 0.12);
        Source(cr, c, fillAlpha);
        cairo_fill(cr);
        // The 22 arrowheads start at x = 0.2 and step by 0.3, so the last begins at 6.5 and its
        // tip touches the right edge at 6.6.
        for (int k = 0; k < 22; ++k) {
            const double x = 0.2 + k * 0.3;
            cairo_move_to(cr, x, 0.08);
            cairo_line_to(cr, x + 0.1, 0.15);
            cairo_line_to(cr, x, 0.22);
        }
        Source(cr, Mix(c, kWhite, 0.6), 0.8);
        cairo_set_line_width(cr, Line(cr, 0.03));
        cairo_stroke(cr);
        if (!cracked) return;
        Source(cr, kBlack, 0.7);
        cairo_set_line_width(cr, Line(cr, 0.025));
        // Uneven positions make the cracks look accidental. Each zigzag runs the full height, from
        // 0 to 0.3.
        const double cracks[] = {0.7, 1.9, 3.1, 4.4, 5.6};
        for (double x : cracks) {
            cairo_move_to(cr, x, 0.0);
            cairo_line_to(cr, x + 0.08, 0.1);
            cairo_line_to(cr, x - 0.05, 0.18);
            cairo_line_to(cr, x + 0.06, 0.3);
            cairo_stroke(cr);
        }
    };
    Make(assets, sprites::kBarrierWhole, 6.6f, 0.3f, 0.15f, [barrier](cairo_t* cr) {
        barrier(cr, {0.7, 0.5, 1.0}, 0.45, false);
    });
    Make(assets, sprites::kBarrierWeak, 6.6f, 0.3f, 0.15f, [barrier](cairo_t* cr) {
        // Less fill than the whole barrier, 0.3 against 0.45, so the weak one looks thinner even
        // without its cracks.
        barrier(cr, {1.0, 0.45, 0.2}, 0.3, true);
    });
    Make(assets, sprites::kBarrierGlow, 6.6f, 1.0f, 0.0f, [](cairo_t* cr) {
        // Warm light falling from a weak barrier into the field, fading as it goes.
        cairo_pattern_t* fade = cairo_pattern_create_linear(0.0, 0.0, 0.0, 1.0);
        cairo_pattern_add_color_stop_rgba(fade, 0.0, 1.0, 0.6, 0.25, 0.9);
        // This middle stop bends the fade: 0.9 drops to 0.35 in the first third, then thins out
        // slowly to nothing at the bottom.
        cairo_pattern_add_color_stop_rgba(fade, 0.35, 1.0, 0.45, 0.2, 0.35);
        cairo_pattern_add_color_stop_rgba(fade, 1.0, 1.0, 0.4, 0.2, 0.0);
        cairo_rectangle(cr, 0.0, 0.0, 6.6, 1.0);
        cairo_set_source(cr, fade);
        cairo_fill(cr);
        cairo_pattern_destroy(fade);
    });
    Make(assets, sprites::kBarrierBreaking, 6.6f, 0.3f, 0.2f, [](cairo_t* cr) {
        // Fragments flying apart, each a little off the line and turned.
        for (int k = 0; k < 12; ++k) {
            const double x = 0.05 + k * 0.55;
            // The remainders stand in for random numbers but come out the same at every drawing.
            // The offset lies between -0.04 and 0.04 and the turn below between -0.18 and 0.18
            // rad; fragment 2 gets 0.04 and no turn.
            const double dy = ((k * 7) % 5 - 2) * 0.02;
            // Saved and restored per fragment, otherwise each shift and turn would add to those
            // before it.
            cairo_save(cr);
            cairo_translate(cr, x + 0.22, 0.15 + dy);
            cairo_rotate(cr, ((k * 5) % 7 - 3) * 0.06);
            // Drawn round the origin, so the rotation turns the piece about its own middle.
            RoundedRect(cr, -0.2, -0.1, 0.4, 0.2, 0.05);
            Neon(cr, {1.0, 0.7, 0.4}, 0.03, 0.1);
            RoundedRect(cr, -0.18, -0.08, 0.36, 0.16, 0.04);
            Source(cr, {1.0, 0.9, 0.7}, 0.6);
            cairo_fill(cr);
            cairo_restore(cr);
        }
    });
    Make(assets, sprites::kWall, 0.1f, 14.0f, 0.1f, [](cairo_t* cr) {
        cairo_move_to(cr, 0.05, 0.0);
        cairo_line_to(cr, 0.05, 14.0);
        Neon(cr, {0.35, 0.4, 1.0}, 0.03, 0.1, 0.8);
    });
}

// ---- puck ----

void RegisterPuck(Assets& assets) {
    // The shapes of the puck's colliders, in their boxes: a paddle with a domed top, a long
    // flat bar, a disc. The mode sprites sit on the puck unscaled.
    struct Mode {
        // Plain values copied from the puck's definition, which is a local here and gone when the
        // drawings run.
        float w, h;
        Rgb color;
        PuckShape shape;
    };
    const Rgb colors[] = {{0.2, 0.9, 1.0}, {1.0, 0.3, 0.85}, {0.6, 1.0, 0.25}};
    const PuckDef puck;
    for (int i = 0; i < static_cast<int>(puck.modes.size()); ++i) {
        const PuckModeDef& def = puck.modes[static_cast<size_t>(i)];
        // The modulo lets a mode beyond the third reuse a colour instead of reading past the
        // table.
        const Mode m{def.size.x, def.size.y, colors[static_cast<size_t>(i) % std::size(colors)], def.shape};
        // Adds the outline moved inwards by `inset`. The callers below draw the glowing edge and
        // the fill from the same shape with different insets.
        auto shape = [m](cairo_t* cr, double inset) {
            const double w = m.w, h = m.h, d = inset;
            switch (m.shape) {
                case PuckShape::Circle:
                    // Only the width sets the radius, so a circle mode is expected to have a
                    // square box.
                    cairo_arc(cr, w / 2, h / 2, w / 2 - d, 0, 2 * Mathf::PI);
                    break;
                case PuckShape::Bar:
                    RoundedRect(cr, d, d, w - 2 * d, h - 2 * d, 0.05);
                    break;
                case PuckShape::Arc:
                    // The collider's facets, y down: flat underneath, highest in the middle.
                    cairo_move_to(cr, d, h - d);
                    cairo_line_to(cr, w - d, h - d);
                    // The sides stop at 0.425 h and two curves rise to the top edge in the middle.
                    // At 1.3 × 0.3 with no inset the side ends at y = 0.1275 and the crest is at y
                    // = 0. The curves mirror each other, 0.82 with 0.18 and 0.62 with 0.38, so
                    // change them together.
                    cairo_line_to(cr, w - d, h * 0.425 + d);
                    cairo_curve_to(cr, w * 0.82, h * 0.1 + d, w * 0.62, d, w * 0.5, d);
                    cairo_curve_to(cr, w * 0.38, d, w * 0.18, h * 0.1 + d, d, h * 0.425 + d);
                    cairo_close_path(cr);
                    break;
            }
        };
        Make(assets, sprites::Puck(i), m.w, m.h, 0.12f, [m, shape](cairo_t* cr) {
            shape(cr, 0.0);
            Neon(cr, m.color, 0.045, 0.12);
            // The outline is built again, 0.03 further in, because Neon has used up the first one.
            shape(cr, 0.03);
            cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, m.h);
            cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0.9);
            // White at the top, the mode's own colour halfway, half its brightness at the bottom,
            // which gives the flat shape some depth.
            cairo_pattern_add_color_stop_rgba(g, 0.5, m.color.r, m.color.g, m.color.b, 0.85);
            cairo_pattern_add_color_stop_rgba(g, 1, m.color.r * 0.5, m.color.g * 0.5, m.color.b * 0.5, 0.85);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
            if (m.shape == PuckShape::Circle) {
                // The disc also gets a white hub with a radius of 18 % of its width.
                cairo_arc(cr, m.w / 2, m.h / 2, m.w * 0.18, 0, 2 * Mathf::PI);
                Source(cr, kWhite, 0.9);
                cairo_fill(cr);
            }
        });
        // The after-image keeps the size and outline of its mode but is mostly transparent, with a
        // thinner edge, so it reads as a trace of the puck.
        Make(assets, sprites::PuckClone(i), m.w, m.h, 0.06f, [m, shape](cairo_t* cr) {
            shape(cr, 0.01);
            Source(cr, m.color, 0.18);
            cairo_fill_preserve(cr);
            Neon(cr, m.color, 0.02, 0.05, 0.6);
        });
    }
    const Sprite sight = Make(assets, sprites::kGunSight, 0.3f, 0.3f, 0.05f, [](cairo_t* cr) {
        const Rgb red{1.0, 0.3, 0.3};
        cairo_arc(cr, 0.15, 0.15, 0.1, 0, 2 * Mathf::PI);
        Neon(cr, red, 0.02, 0.04);
        for (int k = 0; k < 4; ++k) {
            const double a = k * Mathf::PI / 2;
            // The ticks run from 0.05 to 0.15 from the centre, crossing the ring at 0.1 and ending
            // at the edge of the box.
            cairo_move_to(cr, 0.15 + 0.05 * std::cos(a), 0.15 + 0.05 * std::sin(a));
            cairo_line_to(cr, 0.15 + 0.15 * std::cos(a), 0.15 + 0.15 * std::sin(a));
        }
        Neon(cr, red, 0.018, 0.03);
    });
    Alias(assets, sprites::kPuckGun, sight);
    Make(assets, sprites::kBullet, 0.08f, 0.26f, 0.06f, [](cairo_t* cr) {
        // A radius of half the width rounds both ends completely.
        RoundedRect(cr, 0, 0, 0.08, 0.26, 0.04);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 0.26);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.9, 1);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.75, 0.1, 0.9);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        Neon(cr, {1.0, 0.85, 0.3}, 0.015, 0.05);
    });
}

// ---- pickups and drops ----

void Badge(cairo_t* cr, Rgb c) {
    // The halo reaches 0.32 from the centre of a box only 0.25 deep, so it needs the glow margin
    // of 0.1 that the badges are registered with.
    Halo(cr, 0.25, 0.25, 0.22, 0.1, c, 0.45);
    cairo_arc(cr, 0.25, 0.25, 0.22, 0, 2 * Mathf::PI);
    Source(cr, Mix(c, kBlack, 0.75), 0.9);
    cairo_fill_preserve(cr);
    Neon(cr, c, 0.03, 0.05);
    // From here on the context is left ready for the icon: white, a 0.03 line, round caps and
    // joins. The pickup drawings rely on this, so Badge must come first in each of them.
    Source(cr, kWhite);
    cairo_set_line_width(cr, Line(cr, 0.03));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

void Heart(cairo_t* cr, double cx, double cy, double s) {
    // Starts at the lower tip, climbs the left half to the notch and returns down the mirrored
    // right half. With cy 0.26 and s 0.11 the tip is at y ≈ 0.36 and the notch at y ≈ 0.22.
    cairo_move_to(cr, cx, cy + 0.9 * s);
    cairo_curve_to(cr, cx - 1.4 * s, cy - 0.1 * s, cx - 0.7 * s, cy - 1.1 * s, cx, cy - 0.4 * s);
    cairo_curve_to(cr, cx + 0.7 * s, cy - 1.1 * s, cx + 1.4 * s, cy - 0.1 * s, cx, cy + 0.9 * s);
    cairo_close_path(cr);
}

void RegisterPickups(Assets& assets) {
    Make(assets, "pickup/split", 0.5f, 0.5f, 0.1f, [](cairo_t* cr) {
        Badge(cr, {1.0, 0.85, 0.2});
        // A stem and two branches that fork at (0.25, 0.3), stroked together; the dots below mark
        // the foot and the three upper ends.
        cairo_move_to(cr, 0.25, 0.34);
        cairo_line_to(cr, 0.25, 0.2);
        cairo_move_to(cr, 0.25, 0.3);
        cairo_line_to(cr, 0.15, 0.17);
        cairo_move_to(cr, 0.25, 0.3);
        cairo_line_to(cr, 0.35, 0.17);
        cairo_stroke(cr);
        for (auto [x, y] :
             {std::pair{0.25, 0.35}, std::pair{0.14, 0.15}, std::pair{0.25, 0.17}, std::pair{0.36, 0.15}}) {
            cairo_arc(cr, x, y, 0.035, 0, 2 * Mathf::PI);
            cairo_fill(cr);
        }
    });
    Make(assets, "pickup/phase", 0.5f, 0.5f, 0.1f, [](cairo_t* cr) {
        Badge(cr, {0.7, 0.45, 1.0});
        const double dashes[] = {0.03, 0.025};
        cairo_set_dash(cr, dashes, 2, 0);
        cairo_arc(cr, 0.25, 0.25, 0.11, 0, 2 * Mathf::PI);
        cairo_stroke(cr);
        // A dash pattern stays on the context until it is cleared, so it is switched off once the
        // dashed ring is done.
        cairo_set_dash(cr, nullptr, 0, 0);
        cairo_arc(cr, 0.25, 0.25, 0.06, 0, 2 * Mathf::PI);
        Source(cr, kWhite, 0.5);
        cairo_fill(cr);
    });
    Make(assets, "pickup/slowmo", 0.5f, 0.5f, 0.1f, [](cairo_t* cr) {
        Badge(cr, {0.2, 0.95, 0.85});
        // The corner order crosses over, top right to bottom left, so the closed path forms two
        // triangles that meet in the middle: an hourglass.
        cairo_move_to(cr, 0.17, 0.13);
        cairo_line_to(cr, 0.33, 0.13);
        cairo_line_to(cr, 0.17, 0.37);
        cairo_line_to(cr, 0.33, 0.37);
        cairo_close_path(cr);
        cairo_stroke(cr);
        // The sand, a small filled heap in the lower half.
        cairo_move_to(cr, 0.21, 0.33);
        cairo_line_to(cr, 0.29, 0.33);
        cairo_line_to(cr, 0.25, 0.27);
        cairo_close_path(cr);
        cairo_fill(cr);
    });
    Make(assets, "pickup/gun", 0.5f, 0.5f, 0.1f, [](cairo_t* cr) {
        Badge(cr, {1.0, 0.3, 0.3});
        cairo_arc(cr, 0.25, 0.25, 0.09, 0, 2 * Mathf::PI);
        cairo_stroke(cr);
        for (int k = 0; k < 4; ++k) {
            const double a = k * Mathf::PI / 2;
            cairo_move_to(cr, 0.25 + 0.05 * std::cos(a), 0.25 + 0.05 * std::sin(a));
            cairo_line_to(cr, 0.25 + 0.14 * std::cos(a), 0.25 + 0.14 * std::sin(a));
        }
        cairo_stroke(cr);
    });
    Make(assets, "pickup/shift", 0.5f, 0.5f, 0.1f, [](cairo_t* cr) {
        Badge(cr, {1.0, 0.6, 0.15});
        for (int k = 0; k < 2; ++k) {
            // Each arc covers half a turn less 0.3 rad at both ends, about 146°, which leaves room
            // for the arrowheads.
            const double a0 = k * Mathf::PI + 0.3, a1 = a0 + Mathf::PI - 0.6;
            cairo_arc(cr, 0.25, 0.25, 0.11, a0, a1);
            cairo_stroke(cr);
            const double hx = 0.25 + 0.11 * std::cos(a1), hy = 0.25 + 0.11 * std::sin(a1);
            // The unit direction in which the arc is moving at its end. The arrow's tip lies 0.05
            // ahead along it, and its base corners 0.045 to each side, along the vector at right
            // angles.
            const double tx = -std::sin(a1), ty = std::cos(a1);  // along the arc
            cairo_move_to(cr, hx + tx * 0.05, hy + ty * 0.05);
            cairo_line_to(cr, hx - ty * 0.045, hy + tx * 0.045);
            cairo_line_to(cr, hx + ty * 0.045, hy - tx * 0.045);
            cairo_close_path(cr);
            cairo_fill(cr);
        }
    });
    Make(assets, "pickup/health", 0.5f, 0.5f, 0.1f, [](cairo_t* cr) {
        Badge(cr, {1.0, 0.35, 0.55});
        Heart(cr, 0.25, 0.26, 0.11);
        cairo_fill(cr);
    });
    Make(assets, sprites::kBoulder, 0.55f, 0.55f, 0.06f, [](cairo_t* cr) {
        // Nine uneven radii, 40° apart, give the rock its rough outline. The largest, 0.27, stays
        // within the half box of 0.275.
        const double radii[] = {0.26, 0.23, 0.27, 0.22, 0.25, 0.27, 0.21, 0.26, 0.24};
        for (int k = 0; k < 9; ++k) {
            const double a = k * 2 * Mathf::PI / 9;
            const double x = 0.275 + radii[k] * std::cos(a), y = 0.275 + radii[k] * std::sin(a);
            if (k == 0)
                cairo_move_to(cr, x, y);
            else
                cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
        // FillRadial uses the path up, so a copy is kept for the glowing edge and released
        // afterwards.
        cairo_path_t* outline = cairo_copy_path(cr);
        FillRadial(cr, 0.275, 0.275, 0.28, {0.55, 0.5, 0.48}, {0.18, 0.15, 0.15});
        cairo_append_path(cr, outline);
        Neon(cr, {1.0, 0.35, 0.15}, 0.02, 0.06);
        cairo_path_destroy(outline);
        Source(cr, kBlack, 0.5);
        cairo_set_line_width(cr, Line(cr, 0.015));
        // One crack from the upper left with a branch to the right; both pass through (0.26, 0.3),
        // so the lines join.
        cairo_move_to(cr, 0.15, 0.2);
        cairo_line_to(cr, 0.26, 0.3);
        cairo_line_to(cr, 0.24, 0.42);
        cairo_move_to(cr, 0.26, 0.3);
        cairo_line_to(cr, 0.4, 0.27);
        cairo_stroke(cr);
    });
    Make(assets, sprites::kCuboid, 0.3f, 0.3f, 0.08f, [](cairo_t* cr) {
        Halo(cr, 0.15, 0.15, 0.12, 0.08, {1.0, 0.8, 0.2}, 0.5);
        // Measures shared by the three faces of the cube. All of them meet at the front corner,
        // (cx, mid + 0.06), so a change here keeps the faces closed.
        const double cx = 0.15, top = 0.02, mid = 0.1, bottom = 0.28, s = 0.125;
        // Captures by reference, which works because it is only called within this one drawing.
        auto face = [&](std::initializer_list<std::pair<double, double>> pts, Rgb c) {
            bool first = true;
            for (auto [x, y] : pts) {
                if (first)
                    cairo_move_to(cr, x, y);
                else
                    cairo_line_to(cr, x, y);
                first = false;
            }
            cairo_close_path(cr);
            Source(cr, c);
            cairo_fill(cr);
        };
        // The top is brightest, the left side medium and the right side darkest, as if lit from
        // the upper left.
        face({{cx, top}, {cx + s, mid - 0.02}, {cx, mid + 0.06}, {cx - s, mid - 0.02}}, {1.0, 0.95, 0.6});
        face({{cx - s, mid - 0.02}, {cx, mid + 0.06}, {cx, bottom}, {cx - s, bottom - 0.08}}, {1.0, 0.75, 0.15});
        face({{cx + s, mid - 0.02}, {cx, mid + 0.06}, {cx, bottom}, {cx + s, bottom - 0.08}}, {0.8, 0.5, 0.05});
    });
}

// ---- effects, health, UI ----

void RegisterEffects(Assets& assets) {
    Make(assets, sprites::kFxHit, 0.12f, 0.12f, 0.02f, [](cairo_t* cr) {
        Halo(cr, 0.06, 0.06, 0.02, 0.05, kWhite, 0.7);
        // An inner radius of only 0.012 against 0.06 makes the four points thin, like a glint.
        Star(cr, 0.06, 0.06, 0.06, 0.012, 4);
        Source(cr, kWhite);
        cairo_fill(cr);
    });
    Make(assets, sprites::kFxBreak, 0.12f, 0.12f, 0.0f, [](cairo_t* cr) {
        // An irregular four-sided splinter; its uneven corners keep a burst of copies from looking
        // like neat squares.
        cairo_move_to(cr, 0.02, 0.03);
        cairo_line_to(cr, 0.1, 0.0);
        cairo_line_to(cr, 0.12, 0.09);
        cairo_line_to(cr, 0.04, 0.12);
        cairo_close_path(cr);
        Source(cr, kWhite, 0.95);
        cairo_fill(cr);
    });
    Make(assets, sprites::kFxShield, 0.14f, 0.14f, 0.03f, [](cairo_t* cr) {
        // The hexagon's corners lie 0.06 from the centre of a box 0.07 deep; the rest of the glow
        // falls into the sprite's margin.
        Polygon(cr, 0.07, 0.07, 0.06, 6, Mathf::PI / 6);
        Neon(cr, {0.6, 0.95, 1.0}, 0.014, 0.03);
    });
    Make(assets, sprites::kFxExplosion, 0.4f, 0.4f, 0.0f, [](cairo_t* cr) {
        cairo_pattern_t* g = cairo_pattern_create_radial(0.2, 0.2, 0, 0.2, 0.2, 0.2);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 0.85, 1);
        cairo_pattern_add_color_stop_rgba(g, 0.35, 1, 0.7, 0.2, 0.85);
        // Alpha reaches zero at 0.2, where the circle touches the sides of the box, so the square
        // never shows and no glow margin is needed.
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.25, 0.05, 0);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
    });
    Make(assets, sprites::kHealthNode, 0.32f, 0.32f, 0.08f, [](cairo_t* cr) {
        const Rgb red{1.0, 0.3, 0.45};
        Halo(cr, 0.16, 0.16, 0.12, 0.08, red, 0.45);
        Heart(cr, 0.16, 0.17, 0.13);
        // Kept for the edge, as with the boulder, since the fill uses the path up.
        cairo_path_t* shape = cairo_copy_path(cr);
        FillRadial(cr, 0.16, 0.16, 0.16, {1.0, 0.85, 0.9}, red);
        cairo_append_path(cr, shape);
        Neon(cr, Mix(red, kWhite, 0.3), 0.015, 0.03);
        cairo_path_destroy(shape);
    });
}

void RegisterUi(Assets& assets) {
    Make(assets, sprites::kUiSpotlight, 9.0f, 16.0f, 0.0f, [](cairo_t* cr) {
        // Clear round the reveal's ball and its trails (1.85 world units out, 2.4 here), dark
        // beyond, so the rest of the field doesn't show through.
        cairo_pattern_t* g = cairo_pattern_create_radial(4.5, 6.8, 2.75, 4.5, 6.8, 4.2);
        // Fully clear up to 2.75 from (4.5, 6.8) and opaque from 4.2 outwards, with an even fade
        // between. Halfway, at about 3.48, the ground is half opaque.
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 1);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
    });
    Make(assets, sprites::kUiPanel, 6.0f, 8.0f, 0.0f, [](cairo_t* cr) {
        // The panel has no glow margin, so it is drawn 0.06 inside its box to leave room for the
        // rim, whose glow reaches about that far from the line.
        RoundedRect(cr, 0.06, 0.06, 5.88, 7.88, 0.35);
        Source(cr, {0.06, 0.07, 0.13}, 0.92);
        cairo_fill_preserve(cr);
        Neon(cr, {0.45, 0.55, 1.0}, 0.04, 0.05);
    });
    Make(assets, sprites::kUiButton, 4.0f, 1.2f, 0.0f, [](cairo_t* cr) {
        // The radius is half of the height 1.12, which makes a pill. The inset of 0.04 holds the
        // outer 0.03 of the border stroked below.
        RoundedRect(cr, 0.04, 0.04, 3.92, 1.12, 0.56);
        cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, 1.2);
        cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.75, 0.78, 0.85, 1);
        cairo_set_source(cr, g);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(g);
        Source(cr, kWhite);
        cairo_set_line_width(cr, 0.06);
        cairo_stroke(cr);
    });
    // The body shared by both sound icons. It leaves white, a 0.06 line and round caps set, and
    // the callers add their waves or cross with those settings.
    auto speaker = [](cairo_t* cr) {
        cairo_move_to(cr, 0.15, 0.38);
        cairo_line_to(cr, 0.3, 0.38);
        cairo_line_to(cr, 0.5, 0.2);
        cairo_line_to(cr, 0.5, 0.8);
        cairo_line_to(cr, 0.3, 0.62);
        cairo_line_to(cr, 0.15, 0.62);
        cairo_close_path(cr);
        Source(cr, kWhite);
        cairo_fill(cr);
        cairo_set_line_width(cr, 0.06);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    };
    auto note = [](cairo_t* cr) {
        Source(cr, kWhite);
        cairo_arc(cr, 0.32, 0.72, 0.11, 0, 2 * Mathf::PI);
        cairo_fill(cr);
        cairo_arc(cr, 0.7, 0.64, 0.11, 0, 2 * Mathf::PI);
        cairo_fill(cr);
        cairo_set_line_width(cr, 0.06);
        // One stroke draws the left stem, the slanting beam and the right stem; the stems end
        // beside the two heads filled above.
        cairo_move_to(cr, 0.42, 0.72);
        cairo_line_to(cr, 0.42, 0.2);
        cairo_line_to(cr, 0.8, 0.12);
        cairo_line_to(cr, 0.8, 0.64);
        cairo_stroke(cr);
    };
    // Sets its own colour, width and caps, so it doesn't depend on what was drawn before it.
    auto slash = [](cairo_t* cr) {
        cairo_set_line_width(cr, 0.08);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        Source(cr, {1.0, 0.35, 0.35});
        cairo_move_to(cr, 0.15, 0.15);
        cairo_line_to(cr, 0.85, 0.85);
        cairo_stroke(cr);
    };
    Make(assets, sprites::kUiSfxOn, 1.0f, 1.0f, 0.0f, [speaker](cairo_t* cr) {
        speaker(cr);
        // Two arcs about 46° above and below the horizontal, centred at the speaker's mouth, so
        // they open to the right. Each is stroked alone, or a line would join them.
        cairo_arc(cr, 0.5, 0.5, 0.18, -0.8, 0.8);
        cairo_stroke(cr);
        cairo_arc(cr, 0.5, 0.5, 0.32, -0.8, 0.8);
        cairo_stroke(cr);
    });
    Make(assets, sprites::kUiSfxOff, 1.0f, 1.0f, 0.0f, [speaker](cairo_t* cr) {
        speaker(cr);
        cairo_move_to(cr, 0.62, 0.38);
        cairo_line_to(cr, 0.86, 0.62);
        cairo_move_to(cr, 0.86, 0.38);
        cairo_line_to(cr, 0.62, 0.62);
        cairo_stroke(cr);
    });
    Make(assets, sprites::kUiMusicOn, 1.0f, 1.0f, 0.0f, [note](cairo_t* cr) { note(cr); });
    // The slash is drawn last so that it lies over the note.
    Make(assets, sprites::kUiMusicOff, 1.0f, 1.0f, 0.0f, [note, slash](cairo_t* cr) {
        note(cr);
        slash(cr);
    });
}

// ---- animation clips ----

using P = AnimationTrack::Property;

// The clips here all leave `childPath` at its default, so their tracks act on the animator's own
// object. Keys are listed in order of time.
AnimationTrack Track(P property, std::vector<Keyframe> keys, std::string childPath = {}) {
    AnimationTrack t;
    t.property = property;
    t.keys = std::move(keys);
    t.childPath = std::move(childPath);
    return t;
}

// The length is given separately from the keys. In each clip here it equals the time of the last
// key, so changing one means changing the other.
void AddClip(Assets& assets, std::string name, float length, bool loop, std::vector<AnimationTrack> tracks) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->length = length;
    clip->loop = loop;
    clip->tracks = std::move(tracks);
    assets.Add(std::shared_ptr<const AnimationClip>(clip));
}

/// A camera shake: offsets that die away over `length`, the same every time.
std::vector<AnimationTrack> Shake(float amplitude, float length, int swings, float turn) {
    std::vector<Keyframe> x, y, r;
    // Makes swings + 1 keys at equal intervals. `swings` must be at least 1, since the time and
    // the fade are divided by it.
    for (int k = 0; k <= swings; ++k) {
        const float t = length * static_cast<float>(k) / static_cast<float>(swings);
        const float fade = 1.0f - static_cast<float>(k) / static_cast<float>(swings);
        // The sign flips at every key and the remainder varies the size between 0.5 and 0.95. With
        // amplitude 0.06, 0.25 s and 6 swings, key 1 has fade 0.833 and sx -0.85, so x is about
        // -0.043 at 0.042 s.
        const float sx = (k % 2 == 0 ? 1.0f : -1.0f) * ((k * 37) % 10 / 10.0f * 0.5f + 0.5f);
        // Other multipliers give y its own sizes. Its sign matches x's for keys 1 to 5 and is
        // opposite from key 6 on, so a longer shake changes direction.
        const float sy = ((k * 53) % 7 < 3 ? 1.0f : -1.0f) * ((k * 29) % 10 / 10.0f * 0.5f + 0.5f);
        // The first and last keys are exactly zero, so the camera starts from its place and ends
        // there with no jump.
        const bool ends = k == 0 || k == swings;
        x.push_back({t, ends ? 0.0f : amplitude * fade * sx});
        y.push_back({t, ends ? 0.0f : amplitude * fade * sy});
        r.push_back({t, ends ? 0.0f : turn * fade * sx});
    }
    std::vector<AnimationTrack> tracks{Track(P::OffsetX, x), Track(P::OffsetY, y)};
    // Shakes without a turn leave the rotation track out, so they don't write a rotation at all.
    if (turn != 0.0f) tracks.push_back(Track(P::Rotation, r));
    return tracks;
}

void RegisterAnimations(Assets& assets) {
    // Grows from nothing, overshoots to 1.12 at 0.2 s and settles at full size; the same keys on
    // both axes keep the block's proportions.
    AddClip(assets, states::kBlockSpawn, 0.3f, false,
            {Track(P::ScaleX, {{0.0f, 0.0f}, {0.2f, 1.12f}, {0.3f, 1.0f}}),
             Track(P::ScaleY, {{0.0f, 0.0f}, {0.2f, 1.12f}, {0.3f, 1.0f}})});
    // Shrinks fast, to 0.86 in 0.05 s, and takes twice as long to recover, which gives the hit its
    // snap.
    AddClip(assets, states::kBlockHit, 0.15f, false,
            {Track(P::ScaleX, {{0.0f, 1.0f}, {0.05f, 0.86f}, {0.15f, 1.0f}}),
             Track(P::ScaleY, {{0.0f, 1.0f}, {0.05f, 0.86f}, {0.15f, 1.0f}})});
    // The first and last keys are both 0.55, so the loop repeats without a visible step.
    AddClip(assets, states::kShieldPulse, 1.2f, true, {Track(P::ColorA, {{0.0f, 0.55f}, {0.6f, 1.0f}, {1.2f, 0.55f}})});
    AddClip(assets, states::kShake1, 0.25f, false, Shake(0.06f, 0.25f, 6, 0.0f));
    AddClip(assets, states::kShake2, 0.35f, false, Shake(0.12f, 0.35f, 8, 0.0f));
    // The only shake with a turn: it passes 1.5, scaled by the same fade and swing as the x
    // offset.
    AddClip(assets, states::kBigShake, 0.6f, false, Shake(0.25f, 0.6f, 12, 1.5f));
    // Scale and offset share their key times: the panel goes past its place by 12 and past full
    // size by 6 % at 0.35 s, then settles by 0.5 s.
    AddClip(assets, states::kGameOverLoad, 0.5f, false,
            {Track(P::ScaleX, {{0.0f, 0.6f}, {0.35f, 1.06f}, {0.5f, 1.0f}}),
             Track(P::ScaleY, {{0.0f, 0.6f}, {0.35f, 1.06f}, {0.5f, 1.0f}}),
             Track(P::OffsetY, {{0.0f, 240.0f}, {0.35f, -12.0f}, {0.5f, 0.0f}})});
    // The spin ends at 360°, the same pose it started from, so nothing jumps when the clip is
    // over.
    AddClip(assets, states::kBallPurchased, 0.8f, false,
            {Track(P::ScaleX, {{0.0f, 1.0f}, {0.25f, 1.5f}, {0.8f, 1.0f}}),
             Track(P::ScaleY, {{0.0f, 1.0f}, {0.25f, 1.5f}, {0.8f, 1.0f}}),
             Track(P::Rotation, {{0.0f, 0.0f}, {0.8f, 360.0f}})});
}

}  // namespace

// The steps share only `assets`, and none reads back what another registered, so their order is
// free. Aliases are made within the step that makes their sprite.
void RegisterLooks(Assets& assets) {
    // Nothing is rasterised here: each drawing is made where it is first shown, at that
    // place's pixel density, so start-up stays quick and high-density screens stay sharp.
    RegisterBalls(assets);
    RegisterBlocks(assets);
    RegisterPuck(assets);
    RegisterPickups(assets);
    RegisterEffects(assets);
    RegisterUi(assets);
    RegisterAnimations(assets);
}

}  // namespace game
