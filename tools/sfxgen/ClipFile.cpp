/*
 * Stores clips as Ogg Vorbis files that carry a recipe stamp, and reads them back. WriteClip
 * encodes to a temporary file, loads those bytes, has SetOggSerial replace the stream serial with
 * one derived from the stamp, and renames the result into place. ReadClip returns samples, title
 * and stamp, so a caller can compare the stamp with StampOf for the current recipe.
 */
#include "ClipFile.h"

#include <sndfile.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace SfxGen {

namespace {

// Written out because the value ends up in files and must be the same on every platform, which
// std::hash does not promise.
std::uint64_t Fnv1a(const std::string& text) {
    std::uint64_t h = 0xCBF29CE484222325ull;
    // As unsigned char, bytes above 127 are not sign-extended into the upper bits of the hash.
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001B3ull;
    }
    return h;
}

// The Ogg page checksum: CRC-32, polynomial 0x04C11DB7, not reflected, zero start.
std::uint32_t OggCrc(const unsigned char* data, std::size_t size) {
    // Built once, on the first call; entry i is the remainder of byte i shifted through eight
    // steps.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int b = 0; b < 8; ++b)
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i)
        crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFFu];
    return crc;
}

// Ogg header numbers are little-endian, and shifting gives that order whatever the host's own.
void PutLe32(unsigned char* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(v >> (8 * i));
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

std::string StampOf(const Recipe& recipe) {
    // Sixteen digits and the terminating zero.
    char hex[17];
    std::snprintf(
        hex, sizeof hex, "%016llx",
        static_cast<unsigned long long>(Fnv1a(recipe.source.dump() + "|" + std::to_string(kSynthVersion))));
    return "sfxgen/" + std::to_string(kSynthVersion) + "/" + hex;
}

// Edits in place, so when it returns false the pages before the bad one have already been changed.
bool SetOggSerial(std::string& bytes, std::uint32_t serial) {
    auto* data = reinterpret_cast<unsigned char*>(bytes.data());
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        if (bytes.size() - pos < 27 || bytes.compare(pos, 4, "OggS") != 0) return false;
        // Byte 26 counts the entries of the size table that follows the 27-byte header, and their
        // sum is the body length. Two entries of 255 and 40 make a page of 27 + 2 + 295 = 324
        // bytes.
        const std::size_t segments = data[pos + 26];
        if (bytes.size() - pos < 27 + segments) return false;
        std::size_t body = 0;
        for (std::size_t s = 0; s < segments; ++s)
            body += data[pos + 27 + s];
        const std::size_t size = 27 + segments + body;
        if (bytes.size() - pos < size) return false;
        PutLe32(data + pos + 14, serial);
        // The checksum covers the whole page with its own field zeroed, so the new serial must
        // already be in place.
        PutLe32(data + pos + 22, 0);
        PutLe32(data + pos + 22, OggCrc(data + pos, size));
        pos += size;
    }
    return true;
}

void WriteClip(const std::string& path, const Clip& clip, double quality, const std::string& title,
               const std::string& stamp) {
    const std::string temp = path + ".tmp";
    SF_INFO info{};
    info.samplerate = static_cast<int>(kSampleRate);
    info.channels = clip.channels;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* file = sf_open(temp.c_str(), SFM_WRITE, &info);
    if (!file) throw std::runtime_error("cannot write " + temp + ": " + sf_strerror(nullptr));
    double level = 1.0 - quality; // libsndfile's compression level: 0 best quality, 1 smallest
    // Quality and strings have to be set before the first samples, because the Vorbis headers
    // precede the audio.
    sf_command(file, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
    sf_set_string(file, SF_STR_TITLE, title.c_str());
    sf_set_string(file, SF_STR_COMMENT, stamp.c_str());
    const auto frames = static_cast<sf_count_t>(clip.Frames());
    const sf_count_t written = sf_writef_float(file, clip.samples.data(), frames);
    // Fetched before sf_close, after which the handle is no longer valid.
    const std::string error = sf_strerror(file);
    sf_close(file);
    if (written != frames) throw std::runtime_error("cannot write " + temp + ": " + error);

    std::string bytes = ReadBytes(temp);
    if (!SetOggSerial(bytes, static_cast<std::uint32_t>(Fnv1a(stamp)))) {
        std::filesystem::remove(temp);
        throw std::runtime_error(temp + ": libsndfile wrote something that is not an Ogg stream");
    }
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << bytes;
        if (!out) throw std::runtime_error("cannot write " + temp);
    }
    // Reached only when all earlier steps succeeded, so a failure there leaves an existing clip at
    // path untouched.
    std::filesystem::rename(temp, path);
}

StoredClip ReadClip(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) throw std::runtime_error(path + ": cannot read: " + sf_strerror(nullptr));
    StoredClip stored;
    // A file without a comment keeps an empty stamp, which never equals a StampOf result.
    if (const char* s = sf_get_string(file, SF_STR_COMMENT)) stored.stamp = s;
    if (const char* s = sf_get_string(file, SF_STR_TITLE)) stored.title = s;
    if (info.samplerate != static_cast<int>(kSampleRate) || info.channels < 1 || info.channels > 2) {
        // The handle is a plain pointer, so it must be closed by hand before throwing.
        sf_close(file);
        throw std::runtime_error(path + ": expected 44100 Hz mono or stereo, found " +
                                 std::to_string(info.samplerate) + " Hz, " + std::to_string(info.channels) +
                                 " channels");
    }
    stored.clip.channels = info.channels;
    // Samples are interleaved: one frame holds one value per channel.
    stored.clip.samples.resize(static_cast<std::size_t>(info.frames) *
                               static_cast<std::size_t>(info.channels));
    const sf_count_t got = sf_readf_float(file, stored.clip.samples.data(), info.frames);
    sf_close(file);
    if (got != info.frames) throw std::runtime_error(path + ": the file ends early");
    return stored;
}

} // namespace SfxGen
