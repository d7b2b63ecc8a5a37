#include "Platform/Audio/AudioOutput.h"

#include "Platform/System/SdlSubsystem.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include <dlfcn.h>

namespace platform {
namespace {

constexpr int kFramesPerPull = 512;
/// SDL fills one buffer while the device plays another.
constexpr int kBufferCount = 2;

using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error, const char* format, ...);

void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

/// ALSA's library prints each step of a failure to standard error, ahead of the one line that SDL makes of it and
/// hands on. SDL loads the library by this name, so the handler set here is the one it meets. The library stays
/// loaded, and the handler with it.
void quietenAlsa()
{
    [[maybe_unused]] static const bool quietened = [] {
        void* library = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        void* setHandler = library ? dlsym(library, "snd_lib_error_set_handler") : nullptr;
        if (setHandler)
            reinterpret_cast<int (*)(AlsaErrorHandler)>(setHandler)(ignoreAlsaError);
        return setHandler != nullptr;
    }();
}

class SystemAudioOutput final : public AudioOutput {
public:
    ~SystemAudioOutput() override { close(); }

    void openAhead() override
    {
        ahead_ = open();
        // SDL keeps an error text for each thread that meets an error, and frees it only for threads of its own.
        SDL_TLSCleanup();
    }

    Expected<AudioLatency> start(AudioSource source) override
    {
        std::optional<Expected<AudioLatency>> opened = std::exchange(ahead_, std::nullopt);
        if (!opened) {
            close();
            opened = open();
        }
        if (!*opened)
            return *opened;
        // A device opens paused, so nothing is pulled before the source is in place.
        source_ = std::move(source);
        setPaused(paused_);
        return *opened;
    }

    void stop() override
    {
        if (!ahead_)
            close();
    }

    void setPaused(bool paused) override
    {
        paused_ = paused;
        if (device_ && source_)
            SDL_PauseAudioDevice(device_, paused);
    }

    void setVolume(float volume) override { volume_ = std::clamp(volume, 0.0f, 1.0f); }

private:
    static void pull(void* context, Uint8* bytes, int length)
    {
        const auto& self = *static_cast<SystemAudioOutput*>(context);
        const std::span samples(reinterpret_cast<std::int16_t*>(bytes), length / sizeof(std::int16_t));
        std::ranges::fill(samples, 0);
        self.source_(samples);
        if (const float volume = self.volume_; volume < 1) {
            for (std::int16_t& sample : samples)
                sample = std::int16_t(sample * volume);
        }
    }

    Expected<AudioLatency> open()
    {
        quietenAlsa();
        if (!sdl_.emplace(SDL_INIT_AUDIO).started())
            return Error{std::string("there is no audio device (") + SDL_GetError() + ")"};

        SDL_AudioSpec wanted{};
        wanted.freq = kAudioSampleRate;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = kAudioChannels;
        wanted.samples = kFramesPerPull;
        wanted.callback = pull;
        wanted.userdata = this;
        SDL_AudioSpec given{};
        device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &given, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
        if (!device_)
            return Error{std::string("the audio device cannot be opened (") + SDL_GetError() + ")"};
        return AudioLatency{given.samples, kBufferCount, given.freq};
    }

    void close()
    {
        if (device_)
            SDL_CloseAudioDevice(std::exchange(device_, 0));
        source_ = nullptr;
        sdl_.reset();
    }

    std::optional<SdlSubsystem> sdl_;
    SDL_AudioDeviceID device_ = 0;
    /// What `openAhead` found, until `start` takes it.
    std::optional<Expected<AudioLatency>> ahead_;
    AudioSource source_;
    bool paused_ = false;
    std::atomic<float> volume_ = 1;
};

} // namespace

std::unique_ptr<AudioOutput> makeSystemAudioOutput()
{
    return std::make_unique<SystemAudioOutput>();
}

} // namespace platform
