/*
 * Keeps a texture's pixels in memory as tightly packed rows, zero-filled at first. Resizing keeps
 * the id but raises the version, which marks the contents as changed.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace Engine {

Texture::Texture(std::string name, int width, int height, TextureFormat format, TextureFilter filter)
    : _name(std::move(name)), _width(width), _height(height), _format(format), _filter(filter),
      _id(NextRenderObjectId()) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("texture '" + _name + "': size must be positive");
    _pixels.assign(std::size_t(width) * height * BytesPerPixel(format), 0);
}

void Texture::Resize(int width, int height) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("texture '" + _name + "': size must be positive");
    const int bpp = BytesPerPixel(_format);
    // Built beside the old pixels, which are still needed for the copy; newly exposed areas stay
    // zero.
    std::vector<std::uint8_t> next(std::size_t(width) * height * bpp, 0);
    const int rows = std::min(height, _height);
    const int rowBytes = std::min(width, _width) * bpp;
    // Copied row by row because the stride changes: at 4 bytes per pixel, going from 4 x 4 to 8 x
    // 2 copies 2 rows of 16 bytes into rows of 32.
    for (int y = 0; y < rows; ++y)
        std::memcpy(&next[std::size_t(y) * width * bpp], &_pixels[std::size_t(y) * _width * bpp], rowBytes);
    _pixels = std::move(next);
    _width = width;
    _height = height;
    ++_version;
}

} // namespace Engine
