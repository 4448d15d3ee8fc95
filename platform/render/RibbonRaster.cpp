#include "platform/render/RibbonRaster.h"

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

/// How one segment colours a pixel from where it lies along (0..1) and across (pixels from
/// the middle line) the segment.
/// The smallest whole number not below `v` (for pixel centres; no library call per row).
int CeilToInt(float v) {
    const int i = static_cast<int>(v);
    return i + (v > static_cast<float>(i) ? 1 : 0);
}

struct Shade {
    float invHalf;
    float a0, da;
    float r0, g0, b0, dr, dg, db;  // 0..255
    bool additive;

    uint32_t Blend(uint32_t d, float along, float across) const {
        const float t = along < 0.0f ? 0.0f : (along > 1.0f ? 1.0f : along);
        // Full over the middle half, easing to nothing at the edges.
        float s = (1.0f - std::fabs(across) * invHalf) * 2.0f;
        if (s <= 0.0f) return d;
        if (s > 1.0f) s = 1.0f;
        s = s * s * (3.0f - 2.0f * s);
        const float alpha = (a0 + da * t) * s;
        const float dr0 = static_cast<float>((d >> 16) & 0xFF), dg0 = static_cast<float>((d >> 8) & 0xFF),
                    db0 = static_cast<float>(d & 0xFF);
        const float r = r0 + dr * t, g = g0 + dg * t, b = b0 + db * t;
        float nr, ng, nb;
        if (additive) {
            nr = std::min(255.0f, dr0 + r * alpha);
            ng = std::min(255.0f, dg0 + g * alpha);
            nb = std::min(255.0f, db0 + b * alpha);
        } else {
            nr = dr0 + (r - dr0) * alpha;
            ng = dg0 + (g - dg0) * alpha;
            nb = db0 + (b - db0) * alpha;
        }
        // Channels are never negative, so adding a half before the cast rounds to nearest.
        // NOLINTBEGIN(bugprone-incorrect-roundings)
        return (d & 0xFF000000u) | (static_cast<uint32_t>(nr + 0.5f) << 16) | (static_cast<uint32_t>(ng + 0.5f) << 8) |
               static_cast<uint32_t>(nb + 0.5f);
        // NOLINTEND(bugprone-incorrect-roundings)
    }
};

#if defined(__SSE2__)
/// `Shade` in four lanes, made once per segment.
struct Shade4 {
    explicit Shade4(const Shade& sh)
        : invHalf(_mm_set1_ps(sh.invHalf)),
          a0(_mm_set1_ps(sh.a0)),
          da(_mm_set1_ps(sh.da)),
          r0(_mm_set1_ps(sh.r0)),
          g0(_mm_set1_ps(sh.g0)),
          b0(_mm_set1_ps(sh.b0)),
          dr(_mm_set1_ps(sh.dr)),
          dg(_mm_set1_ps(sh.dg)),
          db(_mm_set1_ps(sh.db)),
          additive(sh.additive) {}
    __m128 invHalf, a0, da, r0, g0, b0, dr, dg, db;
    bool additive;
};

/// The same as `Shade::Blend`, four pixels at a time from `x0` up to `x1`; the last group is
/// masked. Returns where it stopped: it leaves to the plain loop only pixels so near the right
/// edge of the image that four lanes would reach past it.
int FillSpan4(uint32_t* row, int x0, int x1, int width, float along, float across, float stepAlong, float stepAcross,
              const Shade4& sh) {
    const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), two = _mm_set1_ps(2.0f), three = _mm_set1_ps(3.0f);
    const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7FFFFFFF));
    const __m128i byte = _mm_set1_epi32(0xFF);
    const __m128i alphaBits = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i laneIndex = _mm_set_epi32(3, 2, 1, 0);
    const __m128 step4Along = _mm_set1_ps(4.0f * stepAlong), step4Across = _mm_set1_ps(4.0f * stepAcross);
    __m128 t0 = _mm_add_ps(_mm_set1_ps(along), _mm_mul_ps(_mm_set1_ps(stepAlong), _mm_set_ps(3, 2, 1, 0)));
    __m128 c0 = _mm_add_ps(_mm_set1_ps(across), _mm_mul_ps(_mm_set1_ps(stepAcross), _mm_set_ps(3, 2, 1, 0)));
    int x = x0;
    for (; x < x1 && x + 4 <= width; x += 4, t0 = _mm_add_ps(t0, step4Along), c0 = _mm_add_ps(c0, step4Across)) {
        const __m128 t = _mm_min_ps(one, _mm_max_ps(zero, t0));
        __m128 s = _mm_mul_ps(_mm_sub_ps(one, _mm_mul_ps(_mm_and_ps(absMask, c0), sh.invHalf)), two);
        s = _mm_min_ps(one, _mm_max_ps(zero, s));
        s = _mm_mul_ps(_mm_mul_ps(s, s), _mm_sub_ps(three, _mm_mul_ps(two, s)));
        __m128 alpha = _mm_mul_ps(_mm_add_ps(sh.a0, _mm_mul_ps(sh.da, t)), s);
        // Lanes past the span's end keep what is there.
        const __m128i inside = _mm_cmplt_epi32(_mm_add_epi32(_mm_set1_epi32(x), laneIndex), _mm_set1_epi32(x1));
        alpha = _mm_and_ps(alpha, _mm_castsi128_ps(inside));

        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
        const __m128 dR = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(d, 16), byte));
        const __m128 dG = _mm_cvtepi32_ps(_mm_and_si128(_mm_srli_epi32(d, 8), byte));
        const __m128 dB = _mm_cvtepi32_ps(_mm_and_si128(d, byte));
        const __m128 r = _mm_add_ps(sh.r0, _mm_mul_ps(sh.dr, t));
        const __m128 g = _mm_add_ps(sh.g0, _mm_mul_ps(sh.dg, t));
        const __m128 b = _mm_add_ps(sh.b0, _mm_mul_ps(sh.db, t));
        __m128 nR, nG, nB;
        if (sh.additive) {
            const __m128 full = _mm_set1_ps(255.0f);
            nR = _mm_min_ps(full, _mm_add_ps(dR, _mm_mul_ps(r, alpha)));
            nG = _mm_min_ps(full, _mm_add_ps(dG, _mm_mul_ps(g, alpha)));
            nB = _mm_min_ps(full, _mm_add_ps(dB, _mm_mul_ps(b, alpha)));
        } else {
            nR = _mm_add_ps(dR, _mm_mul_ps(_mm_sub_ps(r, dR), alpha));
            nG = _mm_add_ps(dG, _mm_mul_ps(_mm_sub_ps(g, dG), alpha));
            nB = _mm_add_ps(dB, _mm_mul_ps(_mm_sub_ps(b, dB), alpha));
        }
        const __m128i out =
            _mm_or_si128(_mm_or_si128(_mm_and_si128(d, alphaBits), _mm_slli_epi32(_mm_cvtps_epi32(nR), 16)),
                         _mm_or_si128(_mm_slli_epi32(_mm_cvtps_epi32(nG), 8), _mm_cvtps_epi32(nB)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), out);
    }
    return std::min(x, x1);
}
#endif

}  // namespace

RibbonRaster::RibbonRaster(uint32_t* pixels, int width, int height, int pitch)
    : pixels_(pixels), width_(width), height_(height), pitch_(pitch) {}

void RibbonRaster::EdgeOffset(const std::vector<RibbonPoint>& points, size_t i, float& nx, float& ny) {
    const size_t n = points.size();
    auto direction = [&](size_t from, size_t to, float& dx, float& dy) {
        dx = points[to].x - points[from].x;
        dy = points[to].y - points[from].y;
        const float len = std::sqrt(dx * dx + dy * dy);
        if (len < 1e-4f) return false;
        dx /= len;
        dy /= len;
        return true;
    };
    float inX = 0.0f, inY = 0.0f, outX = 0.0f, outY = 0.0f;
    const bool hasIn = i > 0 && direction(i - 1, i, inX, inY);
    const bool hasOut = i + 1 < n && direction(i, i + 1, outX, outY);
    float dx = 1.0f, dy = 0.0f;
    if (hasIn && hasOut) {
        dx = inX + outX;
        dy = inY + outY;
        const float len = std::sqrt(dx * dx + dy * dy);
        if (len > 0.3f) {
            dx /= len;
            dy /= len;
        } else {
            dx = outX;
            dy = outY;
        }
    } else if (hasOut) {
        dx = outX;
        dy = outY;
    } else if (hasIn) {
        dx = inX;
        dy = inY;
    }
    nx = -dy * points[i].halfWidth;
    ny = dx * points[i].halfWidth;
}

void RibbonRaster::Draw(const std::vector<RibbonPoint>& points, bool additive, const std::vector<bool>* segmentOn) {
    const size_t n = points.size();
    if (n < 2) return;
    // Each point's edge is across the path's direction there, so neighbouring segments share
    // their edge exactly and no pixel is filled twice.
    std::vector<Corner> left(n), right(n);
    for (size_t i = 0; i < n; ++i) {
        float nx = 0.0f, ny = 0.0f;
        EdgeOffset(points, i, nx, ny);
        left[i] = {points[i].x + nx, points[i].y + ny};
        right[i] = {points[i].x - nx, points[i].y - ny};
    }
    for (size_t i = 0; i + 1 < n; ++i) {
        if (segmentOn && i < segmentOn->size() && !(*segmentOn)[i]) continue;
        const Corner quad[4] = {left[i], left[i + 1], right[i + 1], right[i]};
        FillSegment(points[i], points[i + 1], quad, additive);
    }
}

void RibbonRaster::FillSegment(const RibbonPoint& a, const RibbonPoint& b, const Corner quad[4], bool additive) {
    float ux = b.x - a.x, uy = b.y - a.y;
    const float len = std::sqrt(ux * ux + uy * uy);
    if (len < 1e-3f) return;
    ux /= len;
    uy /= len;
    const float invLen = 1.0f / len;
    // The soft edge is measured against the segment's middle width: segments are short, and
    // a division per pixel would cost more than the whole blend.
    const float meanHalf = 0.5f * (a.halfWidth + b.halfWidth);
    if (meanHalf <= 0.0f) return;
    Shade shade;
    shade.invHalf = 1.0f / meanHalf;
    shade.a0 = a.a;
    shade.da = b.a - a.a;
    shade.r0 = a.r * 255.0f;
    shade.g0 = a.g * 255.0f;
    shade.b0 = a.b * 255.0f;
    shade.dr = (b.r - a.r) * 255.0f;
    shade.dg = (b.g - a.g) * 255.0f;
    shade.db = (b.b - a.b) * 255.0f;
    shade.additive = additive;
#if defined(__SSE2__)
    const Shade4 shade4(shade);
#endif

    // The quad's edges, each as where it starts, how far it reaches and how x runs with y,
    // so that every row costs a few multiplications.
    struct Edge {
        float yTop, yBottom, xTop, slope;
    };
    Edge edges[4];
    int edgeCount = 0;
    float minY = quad[0].y, maxY = quad[0].y;
    for (int k = 0; k < 4; ++k) {
        const Corner& p = quad[k];
        const Corner& q = quad[(k + 1) % 4];
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        if (p.y == q.y) continue;
        const Corner& top = p.y < q.y ? p : q;
        const Corner& bottom = p.y < q.y ? q : p;
        edges[edgeCount++] = Edge{top.y, bottom.y, top.x, (bottom.x - top.x) / (bottom.y - top.y)};
    }
    const int y0 = std::max(0, CeilToInt(minY - 0.5f));
    const int y1 = std::min(height_, CeilToInt(maxY - 0.5f));
    const float stepAlong = ux * invLen, stepAcross = -uy;

    for (int y = y0; y < y1; ++y) {
        // Where the row's centre line crosses the edges (half open in y, so a shared edge
        // belongs to one side only); the span between the outermost crossings is filled.
        const float yc = static_cast<float>(y) + 0.5f;
        float left = 1e30f, right = -1e30f;
        for (int k = 0; k < edgeCount; ++k) {
            const Edge& e = edges[k];
            if (yc < e.yTop || yc >= e.yBottom) continue;
            const float x = e.xTop + (yc - e.yTop) * e.slope;
            left = std::min(left, x);
            right = std::max(right, x);
        }
        if (left > right) continue;
        const int x0 = std::max(0, CeilToInt(left - 0.5f));
        const int x1 = std::min(width_, CeilToInt(right - 0.5f));
        if (x0 >= x1) continue;
        uint32_t* row = pixels_ + static_cast<ptrdiff_t>(y) * pitch_;
        // Along and across the segment, both straight functions of x on this row.
        const float px = static_cast<float>(x0) + 0.5f - a.x, py = yc - a.y;
        const float along = (px * ux + py * uy) * invLen;
        const float across = px * -uy + py * ux;
        int x = x0;
#if defined(__SSE2__)
        x = FillSpan4(row, x0, x1, width_, along, across, stepAlong, stepAcross, shade4);
#endif
        for (; x < x1; ++x) {
            const float k = static_cast<float>(x - x0);
            row[x] = shade.Blend(row[x], along + stepAlong * k, across + stepAcross * k);
        }
    }
}

}  // namespace engine
