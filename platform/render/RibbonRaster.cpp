#include "platform/render/RibbonRaster.h"

#include <algorithm>
#include <cmath>

namespace engine {

RibbonRaster::RibbonRaster(uint32_t* pixels, int width, int height, int pitch)
    : pixels_(pixels), width_(width), height_(height), pitch_(pitch) {}

void RibbonRaster::Draw(const std::vector<RibbonPoint>& points, bool additive, const std::vector<bool>* segmentOn) {
    const size_t n = points.size();
    if (n < 2) return;
    // Each point's edge is across the path's direction there, so neighbouring segments share
    // their edge exactly and no pixel is filled twice.
    std::vector<Corner> left(n), right(n);
    for (size_t i = 0; i < n; ++i) {
        const RibbonPoint& prev = points[i > 0 ? i - 1 : 0];
        const RibbonPoint& next = points[i + 1 < n ? i + 1 : n - 1];
        float dx = next.x - prev.x, dy = next.y - prev.y;
        const float len = std::sqrt(dx * dx + dy * dy);
        if (len > 1e-4f) {
            dx /= len;
            dy /= len;
        } else {
            dx = 1.0f;
            dy = 0.0f;
        }
        const float nx = -dy * points[i].halfWidth, ny = dx * points[i].halfWidth;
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

    float minY = quad[0].y, maxY = quad[0].y;
    for (int k = 1; k < 4; ++k) {
        minY = std::min(minY, quad[k].y);
        maxY = std::max(maxY, quad[k].y);
    }
    const int y0 = std::max(0, static_cast<int>(std::ceil(minY - 0.5f)));
    const int y1 = std::min(height_, static_cast<int>(std::ceil(maxY - 0.5f)));

    for (int y = y0; y < y1; ++y) {
        // Where the row's centre line crosses the quad's edges (half open in y, so a shared
        // edge belongs to one side only).
        const float yc = static_cast<float>(y) + 0.5f;
        float xs[4];
        int count = 0;
        for (int k = 0; k < 4; ++k) {
            const Corner& p = quad[k];
            const Corner& q = quad[(k + 1) % 4];
            if ((p.y <= yc && q.y > yc) || (q.y <= yc && p.y > yc)) xs[count++] = p.x + (yc - p.y) * (q.x - p.x) / (q.y - p.y);
        }
        if (count < 2) continue;
        for (int i = 1; i < count; ++i)  // at most four: a hand sort
            for (int j = i; j > 0 && xs[j - 1] > xs[j]; --j) std::swap(xs[j - 1], xs[j]);
        for (int k = 0; k + 1 < count; k += 2) {
            const int x0 = std::max(0, static_cast<int>(std::ceil(xs[k] - 0.5f)));
            const int x1 = std::min(width_, static_cast<int>(std::ceil(xs[k + 1] - 0.5f)));
            if (x0 >= x1) continue;
            uint32_t* row = pixels_ + static_cast<ptrdiff_t>(y) * pitch_;
            // Along and across the segment, both straight functions of x on this row.
            const float px = static_cast<float>(x0) + 0.5f - a.x, py = yc - a.y;
            float along = (px * ux + py * uy) * invLen;
            float across = px * -uy + py * ux;
            const float dAlong = ux * invLen, dAcross = -uy;
            for (int x = x0; x < x1; ++x, along += dAlong, across += dAcross) {
                const float t = std::clamp(along, 0.0f, 1.0f);
                const float half = a.halfWidth + (b.halfWidth - a.halfWidth) * t;
                const float edge = half > 0.0f ? 1.0f - std::fabs(across) / half : 0.0f;
                // Full over the middle half, easing to nothing at the edges.
                float s = std::clamp(edge * 2.0f, 0.0f, 1.0f);
                s = s * s * (3.0f - 2.0f * s);
                const float alpha = (a.a + (b.a - a.a) * t) * s;
                if (alpha <= 0.004f) continue;
                const float r = a.r + (b.r - a.r) * t, g = a.g + (b.g - a.g) * t, bl = a.b + (b.b - a.b) * t;
                const uint32_t d = row[x];
                const float dr = static_cast<float>((d >> 16) & 0xFF), dg = static_cast<float>((d >> 8) & 0xFF),
                            db = static_cast<float>(d & 0xFF);
                float nr, ng, nb;
                if (additive) {
                    nr = std::min(255.0f, dr + r * alpha * 255.0f);
                    ng = std::min(255.0f, dg + g * alpha * 255.0f);
                    nb = std::min(255.0f, db + bl * alpha * 255.0f);
                } else {
                    nr = dr + (r * 255.0f - dr) * alpha;
                    ng = dg + (g * 255.0f - dg) * alpha;
                    nb = db + (bl * 255.0f - db) * alpha;
                }
                row[x] = (d & 0xFF000000u) | (static_cast<uint32_t>(nr + 0.5f) << 16) | (static_cast<uint32_t>(ng + 0.5f) << 8) |
                         static_cast<uint32_t>(nb + 0.5f);
            }
        }
    }
}

}  // namespace engine
