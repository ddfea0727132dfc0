/*
 * Reads the back buffer into a temporary RGBA vector and encodes it as a PNG through
 * stb_image_write, turning each failure into an exception that names the path.
 */
#include "engine/render/Screenshot.h"

#include "engine/render/RenderDevice.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include <stdexcept>

namespace Engine {

void WritePng(const std::filesystem::path& path, int width, int height,
              const std::vector<std::uint8_t>& rgba) {
    // Four bytes per pixel, multiplied as size_t: 540 x 960 needs 2073600 bytes. A larger vector
    // is accepted and its tail ignored.
    if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * height * 4)
        throw std::runtime_error("screenshot " + path.string() + ": no picture to write");
    if (path.has_parent_path()) {
        std::error_code ec;
        // The error code keeps this from throwing; if the folder is still missing, the write below
        // fails and reports it.
        std::filesystem::create_directories(path.parent_path(), ec);
    }
    // The last argument is the row stride: rows are packed without padding.
    if (!stbi_write_png(path.string().c_str(), width, height, 4, rgba.data(), width * 4))
        throw std::runtime_error("screenshot " + path.string() + ": cannot write the file");
}

void SaveScreenshot(RenderDevice& device, const std::filesystem::path& path) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!device.ReadBackBuffer(rgba, w, h))
        throw std::runtime_error("screenshot " + path.string() + ": the " + device.Caps().Backend +
                                 " backend has no back buffer to read");
    WritePng(path, w, h, rgba);
}

} // namespace Engine
