// For the platform layer's own sources: keeps some of SDL started. SDL counts its users, so each object that needs
// video, audio or pads holds one of these and nobody has to start SDL first.
#pragma once

#include <SDL.h>

namespace platform {

class SdlSubsystem {
public:
    explicit SdlSubsystem(Uint32 flags) : flags_(flags), started_(SDL_InitSubSystem(flags) == 0) {}
    ~SdlSubsystem()
    {
        if (started_)
            SDL_QuitSubSystem(flags_);
    }
    SdlSubsystem(const SdlSubsystem&) = delete;
    SdlSubsystem& operator=(const SdlSubsystem&) = delete;

    bool started() const { return started_; }
    /// Leaves the subsystem started until the process ends, for when taking it down cannot finish.
    void abandon() { started_ = false; }

private:
    Uint32 flags_;
    bool started_;
};

} // namespace platform
