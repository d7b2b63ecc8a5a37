// The whole program: it makes the platform's objects and the game's in the order of their dependence, and runs them
// frame by frame.
#pragma once

#include "Platform/Input/EventSource.h"
#include "Platform/Loop/Clock.h"
#include "Platform/Loop/FrameLoop.h"
#include "Platform/System/CommandLine.h"
#include "Platform/System/Folders.h"
#include "Platform/System/LogFile.h"
#include "base/Result.h"

#include <memory>

namespace platform {
class AudioOutput;
class Gpu;
class Window;
} // namespace platform

namespace corvath {

class ACorvathGameMode;
class UCorvathViewportClient;
struct FGameInstance;

/// What the application takes from outside.
struct FApplicationOptions {
    platform::CommandLine CommandLine;
    std::string RootFolder = platform::executableFolder();
    /// These stand in for the system's own when they are given, and must outlive the application.
    platform::Clock* Clock = nullptr;
    platform::EventSource* Events = nullptr;
    platform::AudioOutput* Audio = nullptr;
    /// Drawing is most of a frame's cost. A test that reads a picture now and then draws only those, by `DrawNow`.
    bool DrawsOnlyWhenAsked = false;
};

class FCorvathApplication final : private platform::FrameClient {
public:
    /// Starts play. A failure has been logged already.
    static Result<std::unique_ptr<FCorvathApplication>> Create(const FApplicationOptions& options);
    ~FCorvathApplication() override;

    /// Until the player quits.
    void Run() { loop_.run(*this); }
    /// False once the player has quit.
    bool RunFrame() { return loop_.runFrame(*this); }
    /// Draws the game as it stands and presents it, between frames.
    void DrawNow();

    FGameInstance& Game() { return *game_; }
    ACorvathGameMode& GameMode() { return *gameMode_; }
    /// Both are null under "-nullrhi".
    platform::Window* Window() { return window_.get(); }
    UCorvathViewportClient* Viewport() { return viewport_.get(); }

private:
    explicit FCorvathApplication(const FApplicationOptions& options);
    Outcome Start(const FApplicationOptions& options);

    void handleEvent(const platform::Event& event) override;
    void tick(double seconds) override;
    void draw() override;
    double shortestFrame() const override;

    platform::LogFile logFile_;
    platform::SystemClock systemClock_;
    std::unique_ptr<platform::EventSource> systemEvents_;
    platform::EventSource& events_;
    std::unique_ptr<platform::AudioOutput> systemAudio_;
    platform::AudioOutput& audio_;
    bool drawsOnlyWhenAsked_;
    platform::FrameLoop loop_;
    std::unique_ptr<platform::Window> window_;
    std::unique_ptr<platform::Gpu> gpu_;

    std::unique_ptr<FGameInstance> game_;
    std::unique_ptr<UCorvathViewportClient> viewport_;
    std::unique_ptr<ACorvathGameMode> gameMode_;
};

} // namespace corvath
