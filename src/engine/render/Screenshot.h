#pragma once
// PNG pictures of the back buffer (read before the buffers are swapped).
#include <cstdint>
#include <filesystem>
#include <vector>

namespace Engine {

class RenderDevice;

// Writes RGBA pixels (top row first) as a PNG. Throws std::runtime_error naming
// the path when the file cannot be written.
void WritePng(const std::filesystem::path& path, int width, int height,
              const std::vector<std::uint8_t>& rgba);

// Reads the device's back buffer and writes it as a PNG. Throws
// std::runtime_error when the device has no back buffer (the null backend) or
// the file cannot be written.
void SaveScreenshot(RenderDevice& device, const std::filesystem::path& path);

} // namespace Engine
