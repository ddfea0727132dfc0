#pragma once
// A 2-D image kept on the CPU and mirrored on the GPU. Alpha8 textures read as
// white with the stored value as alpha (font atlases, masks).
#include "engine/render/DeviceResource.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

enum class TextureFormat : std::uint8_t { Rgba8, Alpha8 };
enum class TextureFilter : std::uint8_t { Linear, Nearest };

class Texture {
public:
    Texture(std::string name, int width, int height, TextureFormat format,
            TextureFilter filter = TextureFilter::Linear);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Bytes per pixel of the format (4 or 1).
    static int BytesPerPixel(TextureFormat format) { return format == TextureFormat::Rgba8 ? 4 : 1; }

    const std::string& Name() const { return _name; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    TextureFormat Format() const { return _format; }
    TextureFilter Filter() const { return _filter; }

    // Row-major pixels, top row first, BytesPerPixel per pixel.
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    // Writable pixels; call MarkChanged after writing so the GPU copy follows.
    std::uint8_t* MutablePixels() { return _pixels.data(); }
    void MarkChanged() { ++_version; }
    // Grows or shrinks to a new size, keeping the overlapping pixels.
    void Resize(int width, int height);

    std::uint64_t Id() const { return _id; }
    std::uint64_t Version() const { return _version; }
    GpuSlot& Gpu() const { return _gpu; }

private:
    std::string _name;
    int _width;
    int _height;
    TextureFormat _format;
    TextureFilter _filter;
    std::vector<std::uint8_t> _pixels;
    std::uint64_t _id;
    std::uint64_t _version = 1;
    mutable GpuSlot _gpu;
};

} // namespace Engine
