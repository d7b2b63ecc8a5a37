#include "Playthrough/Harness/Playthrough.h"

#include "Game/Maps.h"
#include "Platform/Image/ImageFile.h"
#include "Rendering/CorvathViewportClient.h"
#include "Shell/CorvathGameMode.h"
#include "base/PlainFiles.h"
#include "disc/identity/KnownDigests.h"
#include "disc/identity/KnownGearSprites.h"
#include "fieldprogram/FieldProgram.h"
#include "kernel/pad/ControlSettings.h"
#include "menu/main/MainMenu.h"
#include "menu/program/MenuProgramFactory.h"

#include <stdexcept>

#include <unistd.h>

namespace corvath::test {
namespace {

namespace fs = std::filesystem;

constexpr double kTapSeconds = 0.1;
/// The pad that the harness plugs in, by a maker whose icons differ from the keyboard's and from the console's.
constexpr const char* kPadName = "Xbox Wireless Controller";
/// The Menu's mode for the game's start screen.
constexpr u8 kStartScreenMode = 2;

/// The real devices, and then the test's own events.
class MergedEvents final : public platform::EventSource {
public:
    explicit MergedEvents(ScriptedEvents& scripted) : scripted_(scripted) {}

    std::vector<platform::Event> poll() override
    {
        std::vector<platform::Event> events = system_->poll();
        std::ranges::copy(scripted_.poll(), std::back_inserter(events));
        return events;
    }
    std::string padName(platform::DeviceId device) const override { return system_->padName(device); }
    void setRumble(platform::DeviceId device, platform::Rumble rumble) override { system_->setRumble(device, rumble); }

private:
    ScriptedEvents& scripted_;
    std::unique_ptr<platform::EventSource> system_ = platform::makeSystemEventSource();
};

/// The pad's key for what a key does in the default bindings: the first pad key of the key's action.
std::optional<platform::Key> padKeyFor(platform::Key key)
{
    static const ControlSettings defaults;
    if (key.isGamepad())
        return key;
    const std::optional<KeyBinding> bound = defaults.findKeyBinding(key.name);
    if (!bound)
        return std::nullopt;
    const std::string padKey = defaults.firstKeyOfKind(bound->action, KeyKind::Gamepad);
    return padKey.empty() ? std::nullopt : platform::findKey(stripKeySign(padKey));
}

template <class T>
T& existing(T* object)
{
    if (!object)
        throw std::logic_error("no game is running");
    return *object;
}

} // namespace

Playthrough::Playthrough(PlaythroughOptions options) : options_(std::move(options))
{
    fs::create_directory(home / "Games");
    for (const int discNumber : options_.discs)
        addSampleDisc(discNumber);
    const bool pad = options_.playedWith == PlayedWith::Pad;
    if (pad)
        onlyVirtualPads_.emplace("SDL_GAMECONTROLLER_IGNORE_DEVICES_EXCEPT", "0x0000/0x0000");
    if (options_.systemEvents || pad)
        mergedEvents_ = std::make_unique<MergedEvents>(events);
    if (pad)
        pad_.emplace(kPadName);
}

Playthrough::~Playthrough()
{
    quit();
    EXPECT_THAT(log.take(platform::LogLevel::Error), testing::IsEmpty());
}

void Playthrough::addSampleDisc(int discNumber) const
{
    // Copies, not links: a build that writes the sample anew while the test runs would otherwise hand a game that
    // restarts other discs than the ones its states and saves were made on. Only the disc's own files are taken, not
    // what a build is writing beside them, and each is copied outside the games folder and moved in whole, the cue
    // sheet after its image: a game that looks at the folder meanwhile finds the disc entire or not at all.
    const fs::path sample = buildFolder() / "sample/Games";
    const std::string disc = concat("Sample (Disc ", discNumber, ")");
    for (const std::string& name :
         {std::string(kKnownDigestsFileName), std::string(kKnownGearSpritesFileName), disc + ".bin", disc + ".cue"}) {
        const fs::path copy = home / "Games" / name;
        if (fs::exists(copy))
            continue;
        const fs::path partial = home / concat(name, ".part");
        fs::copy_file(sample / name, partial, fs::copy_options::overwrite_existing);
        fs::rename(partial, copy);
    }
}

void Playthrough::writeSettings(std::string_view text) const
{
    home.write(settingsPath(), text);
}

fs::path Playthrough::settingsPath() const
{
    return home / "config/Corvath/Settings.txt";
}

fs::path Playthrough::logPath() const
{
    return home / "data/Corvath/Logs/Corvath.log";
}

void Playthrough::start()
{
    std::vector<std::string> arguments{concat("-Games=", home / "Games")};
    if (!options_.window)
        arguments.push_back("-nullrhi");
    auto created = FCorvathApplication::Create({.CommandLine = platform::CommandLine(arguments),
                                                .Clock = &clock,
                                                .Events = mergedEvents_ ? mergedEvents_.get() : &events,
                                                .Audio = &audio,
                                                .DrawsOnlyWhenAsked = options_.drawOnlyPictures});
    if (created.failed())
        throw std::runtime_error(created.error());
    application_ = *std::move(created);

    const DisplaySettings& display = game().Settings.Settings().display;
    if (options_.window && !display.windowSize.isSet() && !display.fullScreen)
        application_->Window()->setWindowedSize(options_.windowSize);
}

bool Playthrough::runFrame()
{
    const double before = clock.now();
    if (!application_->RunFrame())
        return false;
    if (options_.drawOnlyPictures && drawsEveryFrame_)
        application_->DrawNow();
    audio.advance(clock.now() - before);
    return true;
}

void Playthrough::runFrames(int count)
{
    for (int frame = 0; frame < count; ++frame) {
        if (!runFrame())
            throw std::runtime_error("the application has quit");
    }
}

void Playthrough::runSeconds(double seconds)
{
    runUntil([] { return false; }, seconds);
}

void Playthrough::runSecondsDrawingTheEnd(double seconds)
{
    constexpr double kDrawnSeconds = 0.5;
    drawEveryFrame(false);
    runSeconds(std::max(0.0, seconds - kDrawnSeconds));
    drawEveryFrame(true);
    runSeconds(std::min(seconds, kDrawnSeconds));
}

bool Playthrough::runUntil(const std::function<bool()>& done, double mostSeconds)
{
    // A hair less, so that a sum of frames that should meet the end exactly does.
    const double end = clock.now() + mostSeconds - 1e-6;
    while (!done()) {
        if (clock.now() >= end)
            return false;
        runFrames(1);
    }
    return true;
}

bool Playthrough::runUntilProgram(ProgramId program, double mostSeconds)
{
    const auto running = [&] { return runner().state() == RunnerState::Running && runner().programId() == program; };
    runUntil([&] { return running() || runner().state() == RunnerState::Stopped; }, mostSeconds);
    return running();
}

bool Playthrough::onStartList()
{
    const auto* factory = dynamic_cast<MenuProgramFactory*>(kernel().menuFactory);
    MenuHost* host = factory ? factory->currentHost : nullptr;
    const auto* menu = host ? dynamic_cast<const MainMenu*>(&host->module()) : nullptr;
    return menu && menu->request.mode == kStartScreenMode && !menu->commandListHidden &&
           menu->lastDrawnCursor == menu->listCursor;
}

testing::AssertionResult Playthrough::startNewGame()
{
    if (!runUntil([&] { return onStartList(); }, 60))
        return testing::AssertionFailure() << "the start screen does not come";
    runSeconds(0.5);
    // The list opens on loading a save; the new game is the entry above it, the settings and the quit entry below.
    tap(platform::keys::Up);
    tap(platform::keys::Enter);
    const auto inTheSquare = [&] {
        FieldProgram* field = runner().fieldProgram();
        return field && !field->menu() && field->runner().state.map.mapNumber12 == sample::kSquareMap;
    };
    if (!runUntil(inTheSquare, 20))
        return testing::AssertionFailure() << "the new game does not come to the square";
    runSeconds(1.5);
    return testing::AssertionSuccess();
}

void Playthrough::send(const platform::Event& event)
{
    const auto* key = std::get_if<platform::KeyEvent>(&event);
    const auto* button = std::get_if<platform::MouseButtonEvent>(&event);
    if (pad_ && key && key->action == platform::KeyAction::Press && !key->key.isGamepad())
        keyboardPresses_.push_back(key->key.name);
    if (pad_ && button && button->pressed)
        keyboardPresses_.push_back(button->key.name);
    events.push(event);
}

void Playthrough::press(platform::Key key, platform::DeviceId device)
{
    if (pressOnThePad(key, true, device))
        ++padPresses_;
    else
        send(platform::KeyEvent{key, platform::KeyAction::Press, device});
}

void Playthrough::release(platform::Key key, platform::DeviceId device)
{
    if (!pressOnThePad(key, false, device))
        send(platform::KeyEvent{key, platform::KeyAction::Release, device});
}

bool Playthrough::pressOnThePad(platform::Key key, bool down, platform::DeviceId device)
{
    if (!pad_ || device != platform::kNoDevice)
        return false;
    const std::optional<platform::Key> padKey = padKeyFor(key);
    return padKey && pad_->set(*padKey, down);
}

void Playthrough::hold(platform::Key key, double seconds, platform::DeviceId device)
{
    press(key, device);
    runSeconds(seconds);
    release(key, device);
}

void Playthrough::tap(platform::Key key, platform::DeviceId device)
{
    hold(key, kTapSeconds, device);
    runSeconds(kTapSeconds);
}

void Playthrough::tap(platform::Key key, const std::function<void()>& meanwhile)
{
    const auto watch = [&] {
        meanwhile();
        return false;
    };
    press(key);
    runUntil(watch, kTapSeconds);
    release(key);
    runUntil(watch, kTapSeconds);
}

platform::Image Playthrough::picture()
{
    if (!options_.window)
        return {};
    if (options_.drawOnlyPictures && !drawsEveryFrame_)
        application_->DrawNow();
    return application_->Viewport()->ReadPicture();
}

fs::path Playthrough::savePicture(std::string_view name)
{
    const fs::path path = buildFolder() / "pictures" / concat(name, ".png");
    const platform::Image image = picture();
    const auto png = platform::encodePng(image.size, image.rgba);
    // Tests that run side by side can save a picture of one name; each writes its own file first and moves it over.
    const fs::path own = fs::path(path) += concat(".", ::getpid());
    if (!png || writeFileAtomically(own, *png).failed())
        throw std::runtime_error(concat(path, " cannot be written"));
    std::error_code moved;
    fs::rename(own, path, moved);
    if (moved)
        throw std::runtime_error(concat(path, " cannot be written: ", moved.message()));
    return path;
}

std::string Playthrough::noticeText()
{
    return application_->GameMode().NoticeText();
}

FGameLoopScreen& Playthrough::screen()
{
    return existing(game().Screen.Screen());
}

Kernel& Playthrough::kernel()
{
    return existing(screen().GetKernel());
}

ProgramRunner& Playthrough::runner()
{
    return existing(screen().GetRunner());
}

void Playthrough::changeSettings(const std::function<void(PlayerSettings&)>& change)
{
    PlayerSettings settings = game().Settings.Settings();
    change(settings);
    game().Settings.SetSettings(settings);
}

testing::AssertionResult failed(std::string_view where)
{
    return testing::AssertionFailure() << where;
}

} // namespace corvath::test
