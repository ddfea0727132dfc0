/*
 * Brings WAV and Ogg Vorbis files into one form, interleaved 16-bit samples, and writes such
 * samples back out as WAV. Load picks a reader by extension, and both readers pass channels and
 * rate through CheckFormat before the clip is handed out. Problems in loading leave through Fail
 * as a DataError, while WriteWavFile reports its own by returning false. The small read and write
 * helpers fix the byte order to little-endian, whatever the host uses.
 */
#include "engine/audio/AudioClip.h"

#include "engine/app/DataError.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>
#undef STB_VORBIS_HEADER_ONLY

namespace Engine {

namespace {

// Lowest byte first: 44 AC 00 00 gives 0xAC44, which is 44100. The casts come before the shifts so
// that the top byte is not shifted into the sign bit of an int.
std::uint32_t ReadU32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t ReadU16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}

void PutU32(std::ofstream& out, std::uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    out.write(reinterpret_cast<const char*>(b), 4);
}
void PutU16(std::ofstream& out, std::uint16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    out.write(reinterpret_cast<const char*>(b), 2);
}

[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& problem) {
    throw DataError(file.string(), {}, {}, problem);
}

// Checked before samples are sized or copied by these numbers, so both readers can rely on one or
// two channels and a positive rate.
void CheckFormat(const std::filesystem::path& file, int channels, int rate) {
    if (channels < 1 || channels > 2)
        Fail(file,
             "only mono and stereo clips are played, this one has " + std::to_string(channels) + " channels");
    if (rate < 8000 || rate > 192000) Fail(file, "unusable sample rate " + std::to_string(rate));
}

} // namespace

AudioClip AudioClip::Load(const std::filesystem::path& file) {
    std::string ext = file.extension().string();
    // Extensions match in any case, so ".WAV" loads like ".wav". The lambda takes unsigned char
    // because tolower is undefined for negative values.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".wav") return LoadWav(file);
    if (ext == ".ogg") return LoadOgg(file);
    Fail(file, "not a sound file (.ogg or .wav)");
}

AudioClip AudioClip::LoadWav(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Fail(file, "cannot be read");
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
        std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        Fail(file, "not a RIFF/WAVE file");
    int format = 0, channels = 0, rate = 0, bits = 0;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;
    // Walks the chunks after the 12-byte RIFF header. Each has a 4-byte id, a 4-byte size and then
    // its body, and chunks with other ids are stepped over. If an id repeats, the last one read
    // counts.
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::uint32_t size = ReadU32(&bytes[at + 4]);
        const std::size_t body = at + 8;
        // A chunk may claim more bytes than the file holds, as in a truncated recording. Reads are
        // limited to what is there, so a cut-off data chunk still yields its first part.
        const std::size_t available = std::min<std::size_t>(size, bytes.size() - body);
        if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && available >= 16) {
            format = ReadU16(&bytes[body]);
            channels = ReadU16(&bytes[body + 2]);
            rate = static_cast<int>(ReadU32(&bytes[body + 4]));
            bits = ReadU16(&bytes[body + 14]);
            // In the extensible form the real format code is the first two bytes of the sub-format
            // field, 24 bytes into the body.
            if (format == 0xFFFE && available >= 26) format = ReadU16(&bytes[body + 24]); // extensible
        } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
            data = &bytes[body];
            dataSize = available;
        }
        // Chunks start on even offsets, so an odd body is followed by a pad byte: a size of 5
        // moves on by 8 + 5 + 1 = 14. Without this, ids after an odd chunk would be read one byte
        // off.
        at = body + size + (size & 1u);
    }
    if (format == 0) Fail(file, "has no format chunk");
    if (data == nullptr) Fail(file, "has no data chunk");
    CheckFormat(file, channels, rate);
    AudioClip clip;
    clip.Name = file.stem().string();
    clip.SampleRate = rate;
    clip.Channels = channels;
    if (format == 1 && bits == 16) {
        // The division drops an odd byte left at the end of the data.
        clip.Samples.resize(dataSize / 2);
        for (std::size_t i = 0; i < clip.Samples.size(); ++i)
            clip.Samples[i] = static_cast<std::int16_t>(ReadU16(data + 2 * i));
    } else if (format == 3 && bits == 32) {
        clip.Samples.resize(dataSize / 4);
        for (std::size_t i = 0; i < clip.Samples.size(); ++i) {
            const std::uint32_t u = ReadU32(data + 4 * i);
            float f;
            std::memcpy(&f, &u, 4);
            // Clamping comes first because louder floats would not fit 16 bits: 0.5 becomes 16384,
            // and 1.5 becomes 32767.
            clip.Samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
        }
    } else {
        Fail(file, "unsupported sample format (PCM 16-bit or float 32-bit are read)");
    }
    // Cuts an incomplete last frame, so interleaving holds to the end: 5 stereo samples make 2
    // frames, and 4 samples stay.
    clip.Samples.resize(clip.FrameCount() * static_cast<std::size_t>(channels));
    return clip;
}

AudioClip AudioClip::LoadOgg(const std::filesystem::path& file) {
    int channels = 0, rate = 0;
    short* output = nullptr;
    const int frames = stb_vorbis_decode_filename(file.string().c_str(), &channels, &rate, &output);
    if (frames < 0 || output == nullptr) {
        std::free(output);
        Fail(file, std::filesystem::exists(file) ? "not a readable Ogg Vorbis file" : "cannot be read");
    }
    AudioClip clip;
    clip.Name = file.stem().string();
    clip.SampleRate = rate;
    clip.Channels = channels;
    // The decoder's buffer comes from malloc and has no owner here, so it must be freed before the
    // error travels on.
    try {
        CheckFormat(file, channels, rate);
    } catch (...) {
        std::free(output);
        throw;
    }
    clip.Samples.assign(output,
                        output + static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    std::free(output);
    return clip;
}

bool WriteWavFile(const std::filesystem::path& file, const std::int16_t* samples, std::size_t frames,
                  int channels, int sampleRate) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const auto dataBytes = static_cast<std::uint32_t>(frames * static_cast<std::size_t>(channels) * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data header make 36. For 100 stereo frames the data is 400 bytes, the size field 436
    // and the file 444 bytes.
    PutU32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, static_cast<std::uint16_t>(channels));
    PutU32(out, static_cast<std::uint32_t>(sampleRate));
    PutU32(out, static_cast<std::uint32_t>(sampleRate * channels * 2));
    PutU16(out, static_cast<std::uint16_t>(channels * 2));
    PutU16(out, 16);
    out.write("data", 4);
    PutU32(out, dataBytes);
    for (std::size_t i = 0; i < frames * static_cast<std::size_t>(channels); ++i)
        PutU16(out, static_cast<std::uint16_t>(samples[i]));
    // A failed write leaves the stream in a failed state, so this one test after the flush also
    // covers the writes above.
    return static_cast<bool>(out.flush());
}

} // namespace Engine
