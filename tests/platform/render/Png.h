#pragma once
// A PNG read back, to look at a drawn frame as a player would see it.
#include <cairo.h>

#include <cstdint>
#include <string>

namespace engine {

/// A PNG's pixels as 0xAARRGGBB, origin top left.
class Png {
public:
    explicit Png(const std::string& path) : surface_(cairo_image_surface_create_from_png(path.c_str())) {}
    Png(const Png&) = delete;
    Png& operator=(const Png&) = delete;
    ~Png() { cairo_surface_destroy(surface_); }
    bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface_); }
    int height() const { return cairo_image_surface_get_height(surface_); }
    uint32_t At(int x, int y) const {
        const unsigned char* data = cairo_image_surface_get_data(surface_);
        const int stride = cairo_image_surface_get_stride(surface_);
        return *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
    }

private:
    cairo_surface_t* surface_;
};

}  // namespace engine
