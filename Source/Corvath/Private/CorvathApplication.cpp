/*
 * Builds the program in steps and then serves the frame loop, which calls back for events, ticks
 * and drawing. `Create` constructs the object with its event, audio and clock sources, and `Start`
 * adds shaders, window, GPU, game, viewport and game mode, each needing some of those before it.
 * Without a window there is no GPU or viewport either, and the drawing calls do nothing.
 */
#include "CorvathApplication.h"

#include "CorvathLog.h"
#include "CorvathModule.h"
#include "Platform/Audio/AudioOutput.h"
#include "Platform/Gpu/Gpu.h"
#include "Platform/System/LargeBlocks.h"
#include "Platform/Window/Window.h"
#include "Rendering/CorvathViewportClient.h"
#include "Shell/CommandLineOptions.h"
#include "Shell/CorvathGameMode.h"
#include "Shell/GameInstance.h"
#include "Shell/PlayerFolders.h"

namespace corvath {
namespace {

constexpr platform::Size kFirstWindowSize{1280, 720};
// Sixty frames a second.
constexpr double kWindowlessFrameSeconds = 1.0 / 60;

} // namespace

Result<std::unique_ptr<FCorvathApplication>> FCorvathApplication::Create(const FApplicationOptions& options)
{
    platform::giveLargeBlocksBackToTheSystem();
    std::unique_ptr<FCorvathApplication> application(new FCorvathApplication(options));
    if (const Outcome started = application->Start(options); started.failed()) {
        LogCorvath.error("The game cannot start: %s", started.error().c_str());
        return failure(started.error());
    }
    return application;
}

// Each reference binds to the caller's object or to the one made here. The members are initialized
// in the order of their declaration, so each owned source must stay declared before its reference,
// and the clock and events before the loop.
FCorvathApplication::FCorvathApplication(const FApplicationOptions& options)
    : logFile_(LogFilePath()), systemEvents_(options.Events ? nullptr : platform::makeSystemEventSource()),
      events_(options.Events ? *options.Events : *systemEvents_),
      systemAudio_(options.Audio ? nullptr : platform::makeSystemAudioOutput()),
      audio_(options.Audio ? *options.Audio : *systemAudio_), drawsOnlyWhenAsked_(options.DrawsOnlyWhenAsked),
      loop_(options.Clock ? *options.Clock : systemClock_, events_)
{
}

// Play ends while the game and the viewport still exist. The game mode is null when `Start` failed
// at the window.
FCorvathApplication::~FCorvathApplication()
{
    if (gameMode_)
        gameMode_->EndPlay();
}

Outcome FCorvathApplication::Start(const FApplicationOptions& options)
{
    platform::ShaderFolders shaderFolders;
    // This fills in the shader folders, so it must come before they are moved into the GPU below.
    FCorvathModule::StartupModule(options.RootFolder, shaderFolders);

    std::optional<UGameDiscsSubsystem::FFolderScan> discs;
    if (!options.CommandLine.hasSwitch(NoWindowSwitch)) {
        // Neither the sound's device nor the discs need the window, which takes longest to make.
        const std::string gamesFolder = PlayerFolders::GamesFolderOf(options.RootFolder, options.CommandLine);
        // The callback writes to the local `discs`, which is read only after `open` has returned.
        auto window = platform::Window::open("Corvath", kFirstWindowSize, [&] {
            audio_.openAhead();
            discs = UGameDiscsSubsystem::ScanFolder(gamesFolder, platform::contentFolder(options.RootFolder));
        });
        if (!window)
            return failure(window.error());
        window_ = *std::move(window);
        gpu_ = std::make_unique<platform::Gpu>(*window_, std::move(shaderFolders));
    }

    // The window pointer is null when the switch forbids a window, and `discs` is then still
    // empty.
    const FPlatformServices services{loop_, events_, audio_, window_.get()};
    game_ = std::make_unique<FGameInstance>(services, options.RootFolder, options.CommandLine, std::move(discs));
    if (window_)
        viewport_ = std::make_unique<UCorvathViewportClient>(*window_, *gpu_, *game_);
    const FBugReportFacts facts{logFile_.path(), ProjectVersionText(options.RootFolder)};
    gameMode_ = std::make_unique<ACorvathGameMode>(*game_, facts, viewport_.get());
    gameMode_->StartPlay();
    return {};
}

void FCorvathApplication::handleEvent(const platform::Event& event)
{
    // The game gets each event before the viewport does.
    game_->HandleEvent(event);
    if (viewport_)
        viewport_->HandleEvent(event);
}

void FCorvathApplication::tick(double seconds)
{
    game_->Tick(seconds);
}

void FCorvathApplication::draw()
{
    // The loop's own call is ignored in this mode, while `DrawNow` still draws.
    if (!drawsOnlyWhenAsked_)
        DrawNow();
}

void FCorvathApplication::DrawNow()
{
    if (viewport_)
        viewport_->Draw();
}

double FCorvathApplication::shortestFrame() const
{
    // The window's limit is a little short of a blank, for vsync to make up. A loop that draws only when asked
    // presents nothing to wait on, so its frames last as long as the windowless loop's and the game sees the same
    // input on the same ticks.
    return window_ && !drawsOnlyWhenAsked_ ? window_->shortestFrame() : kWindowlessFrameSeconds;
}

} // namespace corvath
