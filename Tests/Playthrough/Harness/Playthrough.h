// The whole application in the test's process, on a stepped clock, with a home and a games folder of its own. Events
// go in; the picture, the sound and the log come out. A test folder that uses it LINKS PlaythroughHarness.
//
//     Playthrough game;
//     game.writeSettings("game.text_speed = instant");
//     game.start();
//     ASSERT_TRUE(game.startNewGame());
//     game.tap(platform::keys::Enter);
//     game.runSeconds(1);
//     game.savePicture("talk");
#pragma once

#include "CorvathApplication.h"
#include "PlatformSupport/GpuTest.h"
#include "PlatformSupport/ScopedVariable.h"
#include "PlatformSupport/StandIns.h"
#include "PlatformSupport/VirtualPad.h"
#include "Playthrough/Harness/CapturedAudio.h"
#include "Screens/GameLoopScreen.h"
#include "Shell/GameInstance.h"

namespace corvath::test {

/// The device that the test's keys are pressed on.
enum class PlayedWith { Keyboard, Pad };

struct PlaythroughOptions {
    /// The sample discs that lie in the games folder.
    std::vector<int> discs{1, 2};
    /// Drawing is most of a frame's cost: a test that reads no picture does without a window.
    bool window = true;
    /// With a window, draws only the frames that `picture` reads, so that a long play stays fast.
    bool drawOnlyPictures = false;
    /// Used unless the settings name a size. The game's 320 x 240 fits it exactly.
    platform::Size windowSize{320, 240};
    /// The system's events, for a `VirtualPad`. What the test sends arrives either way.
    bool systemEvents = false;
    /// With the pad, a pad of the harness's own is plugged in, with the system's events, and a key that the test
    /// presses on the keyboard is pressed on the pad instead: the pad's first key of the key's action in the default
    /// bindings.
    PlayedWith playedWith = PlayedWith::Keyboard;
};

/// An error in the log that the test does not take fails it.
class Playthrough {
public:
    explicit Playthrough(PlaythroughOptions options = {});
    ~Playthrough();

    // The player's files. `home` holds "Games", and is where "Mods" and "Assets" belong.
    void addSampleDisc(int discNumber) const;
    void writeSettings(std::string_view text) const;
    std::filesystem::path settingsPath() const;
    std::filesystem::path logPath() const;

    /// Throws when the application does not start. It can be started again after `quit`.
    void start();
    void quit() { application_.reset(); }

    // A frame lasts about a sixtieth of a second.
    /// False, with nothing run, once the player has quit the game.
    bool runFrame();
    /// Throws once the player has quit the game.
    void runFrames(int count);
    void runSeconds(double seconds);
    /// False when the time is up first.
    bool runUntil(const std::function<bool()>& done, double mostSeconds = 60);
    bool runUntilProgram(ProgramId program, double mostSeconds = 60);
    /// From the boot to the square: waits for the start screen, takes its New Game, and lets the square settle.
    [[nodiscard]] testing::AssertionResult startNewGame();
    /// The start screen's list stands drawn and waits for the player.
    bool onStartList();

    // The next frame receives these. Only `tap` and `hold` run frames. With the pad, a key that names no device goes to
    // the pad.
    void send(const platform::Event& event);
    void press(platform::Key key, platform::DeviceId device = platform::kNoDevice);
    void release(platform::Key key, platform::DeviceId device = platform::kNoDevice);
    void hold(platform::Key key, double seconds, platform::DeviceId device = platform::kNoDevice);
    /// Down, and then up, each for long enough that any program sees it.
    void tap(platform::Key key, platform::DeviceId device = platform::kNoDevice);
    /// The same, with `meanwhile` called before every frame.
    void tap(platform::Key key, const std::function<void()>& meanwhile);

    /// With the pad: the names of the keys and mouse buttons that were pressed all the same, having no pad key to stand
    /// for them.
    const std::vector<std::string_view>& pressesOffThePad() const { return keyboardPresses_; }
    /// With the pad: how many presses it has taken.
    int padPresses() const { return padPresses_; }

    /// Sets `drawOnlyPictures` for a test whose fixture made the game, before `start`.
    void drawOnlyPictures() { options_.drawOnlyPictures = true; }
    /// With `drawOnlyPictures`, draws every frame as it runs from now on, or stops doing so: for a stretch whose
    /// frames must be drawn in sequence, such as the picture that a battle's start breaks up, or to time drawing.
    void drawEveryFrame(bool draw) { drawsEveryFrame_ = draw; }
    /// With `drawOnlyPictures`, runs for `seconds` and draws only their last half second, and the frames after it: what
    /// a picture shows of the frames before it (a fade, a trail) is then drawn as a player sees it.
    void runSecondsDrawingTheEnd(double seconds);

    /// The frame that was presented last, or with `drawOnlyPictures` between drawn stretches the game as it stands.
    platform::Image picture();
    /// Writes it to `build/<preset>/pictures/<name>.png`, for a person to look at.
    std::filesystem::path savePicture(std::string_view name);

    FCorvathApplication& application() { return *application_; }
    FGameInstance& game() { return application_->Game(); }
    std::string noticeText();
    /// These three throw while no game runs. A restart replaces the kernel and the runner.
    FGameLoopScreen& screen();
    Kernel& kernel();
    ProgramRunner& runner();

    /// Changes the settings as the options do.
    void changeSettings(const std::function<void(PlayerSettings&)>& change);

    TemporaryFolder home;
    CapturedLog log;
    SteppedClock clock;
    ScriptedEvents events;
    CapturedAudio audio;

private:
    PlaythroughOptions options_;
    bool drawsEveryFrame_ = false;
    ScopedVariable configHome_{"XDG_CONFIG_HOME", home / "config"};
    ScopedVariable dataHome_{"XDG_DATA_HOME", home / "data"};
    OffscreenVideo video_;
    /// So that no pad of the machine's own plays along with the harness's.
    std::optional<ScopedVariable> onlyVirtualPads_;
    std::unique_ptr<platform::EventSource> mergedEvents_;
    std::optional<VirtualPad> pad_;
    std::vector<std::string_view> keyboardPresses_;
    int padPresses_ = 0;
    std::unique_ptr<FCorvathApplication> application_;

    /// False when the key is not pressed on the pad.
    bool pressOnThePad(platform::Key key, bool down, platform::DeviceId device);
};

/// The keyboard's key that backs out of the Menu's pages and closes the Menu.
inline constexpr platform::Key kCancel{"Escape"};

/// A step of a walk that did not come where it should, saying where it stopped.
testing::AssertionResult failed(std::string_view where);

} // namespace corvath::test
