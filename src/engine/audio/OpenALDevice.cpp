/*
 * Plays clips through OpenAL sources, one per voice, either on a live output or on a loopback
 * device whose mix is pulled on demand. Either factory opens a device and a context, then creates
 * the voices; clips must be uploaded into buffers before a voice can sound them. Live output mixes
 * on its own, while a rendered one moves only when Advance asks for frames, which go to memory, a
 * WAV file or both. Finish completes that file, and the destructor runs it before releasing the
 * OpenAL objects.
 */
#include "engine/audio/OpenALDevice.h"

#include "engine/audio/AudioClip.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>

namespace Engine {

// Kept here so the OpenAL types stay out of the header. RenderSamples is set only for a loopback
// device; Advance returns before using it on a live one.
struct OpenALDevice::Handles {
    ALCdevice* Device = nullptr;
    ALCcontext* Context = nullptr;
    LPALCRENDERSAMPLESSOFT RenderSamples = nullptr;
};

namespace {
constexpr std::size_t ChunkFrames = 2048;

// Several devices may live in one process (tests): every call goes to its own context.
void MakeCurrent(ALCcontext* context) {
    if (context && alcGetCurrentContext() != context) alcMakeContextCurrent(context);
}

// Writes the low `bytes` bytes of v, lowest first, whatever the host's byte order: 44100 (0xAC44)
// in 4 bytes comes out as 44 AC 00 00.
void PutLe(std::ofstream& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Writes a fixed 44 bytes, which lets Finish overwrite the header without touching the samples
// behind it. The RIFF size counts what follows its own field, 36 header bytes plus the data. A
// stereo 16-bit frame takes 4 bytes, so 44100 Hz gives 176400 bytes per second.
void WriteWavHeader(std::ofstream& out, int rate, std::uint32_t dataBytes) {
    out.write("RIFF", 4);
    PutLe(out, 36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);
    PutLe(out, 2, 2);
    PutLe(out, static_cast<std::uint32_t>(rate), 4);
    PutLe(out, static_cast<std::uint32_t>(rate * 4), 4);
    PutLe(out, 4, 2);
    PutLe(out, 16, 2);
    out.write("data", 4);
    PutLe(out, dataBytes, 4);
}
} // namespace

std::unique_ptr<OpenALDevice> OpenALDevice::OpenLive(int voices) {
    // The constructor is private, so make_unique cannot reach it. From here on a throw destroys d,
    // whose Close releases whatever was opened so far.
    std::unique_ptr<OpenALDevice> d(new OpenALDevice());
    d->_al = std::make_unique<Handles>();
    d->_al->Device = alcOpenDevice(nullptr);
    if (!d->_al->Device) throw AudioDeviceError("no audio output device could be opened");
    d->_al->Context = alcCreateContext(d->_al->Device, nullptr);
    if (!d->_al->Context || !alcMakeContextCurrent(d->_al->Context))
        throw AudioDeviceError("the audio output device refused a context");
    d->CreateVoices(voices);
    return d;
}

std::unique_ptr<OpenALDevice> OpenALDevice::OpenRenderer(const RenderOptions& options, int voices) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback"))
        throw AudioDeviceError("the OpenAL library cannot render to a file (no ALC_SOFT_loopback)");
    // Looked up with a null device because these functions are needed before a loopback device
    // exists.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!open || !supported || !render) throw AudioDeviceError("the OpenAL loopback functions are missing");

    std::unique_ptr<OpenALDevice> d(new OpenALDevice());
    d->_al = std::make_unique<Handles>();
    d->_al->RenderSamples = render;
    d->_al->Device = open(nullptr);
    if (!d->_al->Device) throw AudioDeviceError("the OpenAL loopback device could not be opened");
    if (!supported(d->_al->Device, options.SampleRate, ALC_STEREO_SOFT, ALC_SHORT_SOFT))
        throw AudioDeviceError("the OpenAL loopback device cannot mix 16-bit stereo at " +
                               std::to_string(options.SampleRate) + " Hz");
    // No HRTF: plain stereo panning, the same on every machine.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                            ALC_STEREO_SOFT,
                            ALC_FORMAT_TYPE_SOFT,
                            ALC_SHORT_SOFT,
                            ALC_FREQUENCY,
                            options.SampleRate,
                            ALC_HRTF_SOFT,
                            ALC_FALSE,
                            0};
    d->_al->Context = alcCreateContext(d->_al->Device, attrs);
    if (!d->_al->Context || !alcMakeContextCurrent(d->_al->Context))
        throw AudioDeviceError("the OpenAL loopback device refused a context");
    d->_loopback = true;
    d->_rate = options.SampleRate;
    d->_keep = options.KeepSamples;
    // Two samples per frame; sized once here and reused by each Advance.
    d->_chunk.resize(ChunkFrames * 2);
    if (options.WavFile) {
        d->_wavPath = options.WavFile;
        d->_wav.open(*options.WavFile, std::ios::binary | std::ios::trunc);
        if (!d->_wav) throw AudioDeviceError(options.WavFile->string() + ": cannot be written");
        // The length is still unknown, so the header goes out with 0 data bytes to reserve its
        // place.
        WriteWavHeader(d->_wav, d->_rate, 0);
    }
    d->CreateVoices(voices);
    return d;
}

void OpenALDevice::CreateVoices(int voices) {
    MakeCurrent(_al->Context);
    // Without the extension both pointers stay null, and BeginChanges and EndChanges leave each
    // change to apply at once.
    if (alIsExtensionPresent("AL_SOFT_deferred_updates")) {
        _defer = reinterpret_cast<void (*)()>(alGetProcAddress("alDeferUpdatesSOFT"));
        _process = reinterpret_cast<void (*)()>(alGetProcAddress("alProcessUpdatesSOFT"));
    }
    alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
    _sources.assign(static_cast<std::size_t>(voices), 0);
    alGenSources(voices, _sources.data());
    if (alGetError() != AL_NO_ERROR) {
        // Fewer voices than asked: keep what the device gives, one at a time.
        _sources.clear();
        for (int i = 0; i < voices; ++i) {
            ALuint s = 0;
            alGenSources(1, &s);
            if (alGetError() != AL_NO_ERROR) break;
            _sources.push_back(s);
        }
    }
    for (ALuint s : _sources) {
        // Positions are taken relative to the listener, so the listener itself is never moved
        // here; callers pass relative coordinates.
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(s, AL_ROLLOFF_FACTOR, 1.0f);
    }
    _bound.assign(_sources.size(), nullptr);
}

OpenALDevice::~OpenALDevice() {
    Finish();
    Close();
}

// Order matters: OpenAL refuses to delete a buffer still attached to a source, and a context
// should not be current when destroyed. Copes with a half-opened device, and a second call returns
// at once.
void OpenALDevice::Close() {
    if (!_al) return;
    if (_al->Context) {
        alcMakeContextCurrent(_al->Context);
        if (!_sources.empty()) {
            alSourceStopv(static_cast<ALsizei>(_sources.size()), _sources.data());
            for (ALuint s : _sources)
                alSourcei(s, AL_BUFFER, 0);
            alDeleteSources(static_cast<ALsizei>(_sources.size()), _sources.data());
        }
        for (auto& [clip, buffer] : _buffers)
            alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(_al->Context);
    }
    if (_al->Device) alcCloseDevice(_al->Device);
    _al.reset();
    _sources.clear();
    _buffers.clear();
}

void OpenALDevice::Upload(const AudioClip& clip) {
    MakeCurrent(_al->Context);
    // Buffers are keyed by the clip's address, so a clip must stay where it is while the device
    // uses it.
    if (clip.IsSilent() || _buffers.count(&clip)) return;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, clip.Channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip.Samples.data(),
                 static_cast<ALsizei>(clip.Samples.size() * sizeof(std::int16_t)), clip.SampleRate);
    // A failed upload leaves no entry, so Start later treats the clip as silent.
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return;
    }
    _buffers.emplace(&clip, buffer);
}

// Expects an idle voice: OpenAL rejects a buffer change on a playing or paused source, and nothing
// here stops it first.
void OpenALDevice::Bind(int voice, const AudioClip& clip) {
    MakeCurrent(_al->Context);
    if (voice < 0 || voice >= VoiceCount()) return;
    const auto found = _buffers.find(&clip);
    if (found == _buffers.end() || _bound[static_cast<std::size_t>(voice)] == &clip) return;
    alSourcei(_sources[static_cast<std::size_t>(voice)], AL_BUFFER, static_cast<ALint>(found->second));
    _bound[static_cast<std::size_t>(voice)] = &clip;
}

void OpenALDevice::Start(int voice, const AudioClip& clip, bool loop) {
    MakeCurrent(_al->Context);
    if (voice < 0 || voice >= VoiceCount()) return;
    const ALuint s = _sources[static_cast<std::size_t>(voice)];
    // Stopping comes first because the buffer can be changed only on a stopped source, and so that
    // a clip without a buffer still ends the previous sound.
    alSourceStop(s);
    const auto found = _buffers.find(&clip);
    if (found == _buffers.end()) return; // silent stand-in
    // Rebinding a buffer costs the library an allocation: a voice keeps its last clip.
    if (_bound[static_cast<std::size_t>(voice)] != &clip) {
        alSourcei(s, AL_BUFFER, static_cast<ALint>(found->second));
        _bound[static_cast<std::size_t>(voice)] = &clip;
    }
    alSourcei(s, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourceRewind(s);
    alSourcePlay(s);
}

void OpenALDevice::Stop(int voice) {
    MakeCurrent(_al->Context);
    if (voice >= 0 && voice < VoiceCount()) alSourceStop(_sources[static_cast<std::size_t>(voice)]);
}

// Acts only on a matching state, so releasing a voice that has ended or was stopped does not start
// it again.
void OpenALDevice::SetHeld(int voice, bool held) {
    MakeCurrent(_al->Context);
    if (voice < 0 || voice >= VoiceCount()) return;
    const ALuint s = _sources[static_cast<std::size_t>(voice)];
    ALint state = AL_STOPPED;
    alGetSourcei(s, AL_SOURCE_STATE, &state);
    if (held && state == AL_PLAYING) alSourcePause(s);
    if (!held && state == AL_PAUSED) alSourcePlay(s);
}

void OpenALDevice::SetGain(int voice, float gain) {
    MakeCurrent(_al->Context);
    if (voice >= 0 && voice < VoiceCount())
        alSourcef(_sources[static_cast<std::size_t>(voice)], AL_GAIN, std::max(0.0f, gain));
}

void OpenALDevice::SetPitch(int voice, float pitch) {
    MakeCurrent(_al->Context);
    if (voice >= 0 && voice < VoiceCount())
        alSourcef(_sources[static_cast<std::size_t>(voice)], AL_PITCH, std::clamp(pitch, 0.01f, 8.0f));
}

void OpenALDevice::SetPosition(int voice, const glm::vec3& relative, float minDistance, float maxDistance) {
    MakeCurrent(_al->Context);
    if (voice < 0 || voice >= VoiceCount()) return;
    const ALuint s = _sources[static_cast<std::size_t>(voice)];
    alSource3f(s, AL_POSITION, relative.x, relative.y, relative.z);
    alSourcef(s, AL_REFERENCE_DISTANCE, std::max(0.01f, minDistance));
    alSourcef(s, AL_MAX_DISTANCE, std::max(minDistance + 0.01f, maxDistance));
}

void OpenALDevice::SetMasterGain(float gain) {
    MakeCurrent(_al->Context);
    alListenerf(AL_GAIN, std::max(0.0f, gain));
}

// Changes made between this and EndChanges reach the mixer together.
void OpenALDevice::BeginChanges() {
    MakeCurrent(_al->Context);
    if (_defer) _defer();
}

void OpenALDevice::EndChanges() {
    MakeCurrent(_al->Context);
    if (_process) _process();
}

void OpenALDevice::Advance(double seconds) {
    if (!_loopback || _finished || seconds <= 0.0) return;
    _clock += seconds;
    // The target comes from the total time, so fractions of a frame carry over instead of being
    // lost: at 44100 Hz, steps of 1/144 s (306.25 frames) render 306, 306, 306, then 307. The
    // small term keeps rounding error from dropping a frame when the product lands just under a
    // whole number.
    const auto target = static_cast<std::uint64_t>(std::floor(_clock * _rate + 1e-6));
    while (_renderedFrames < target) {
        // Long steps are split to fit the chunk: 44100 frames take 21 full chunks and one of 1092.
        const auto frames =
            static_cast<std::size_t>(std::min<std::uint64_t>(ChunkFrames, target - _renderedFrames));
        _al->RenderSamples(_al->Device, _chunk.data(), static_cast<ALCsizei>(frames));
        if (_keep)
            _kept.insert(_kept.end(), _chunk.begin(),
                         _chunk.begin() + static_cast<std::ptrdiff_t>(frames * 2));
        if (_wav.is_open())
            for (std::size_t i = 0; i < frames * 2; ++i) {
                const auto u = static_cast<std::uint16_t>(_chunk[i]);
                _wav.put(static_cast<char>(u & 0xFF));
                _wav.put(static_cast<char>(u >> 8));
            }
        _renderedFrames += frames;
    }
}

// Only the first call does the work and can report a failed write; later ones return true. Advance
// renders nothing afterwards, so the patched sizes stay right.
bool OpenALDevice::Finish() {
    if (_finished) return true;
    _finished = true;
    if (!_wav.is_open()) return true;
    // The sizes are known now: patch the header written at the start.
    const auto dataBytes = static_cast<std::uint32_t>(_renderedFrames * 4);
    _wav.seekp(0);
    WriteWavHeader(_wav, _rate, dataBytes);
    _wav.flush();
    // Read after the flush, so it also covers write errors from earlier Advance calls, which leave
    // the stream in a failed state.
    const bool ok = static_cast<bool>(_wav);
    _wav.close();
    return ok;
}

} // namespace Engine
