/*
 * Feeds SDL events and virtual pads into the system event source and compares what it reports as
 * short texts. Describe turns one event into one text, and the fixture's poll drains the source
 * through it, so order and count are checked along with content. Tests poll once first where
 * opening a window or plugging in a pad would add events of its own.
 */
#include "PlatformSupport/GpuTest.h"
#include "PlatformSupport/VirtualPad.h"
#include "base/Strings.h"

#include <SDL.h>

namespace platform {
namespace {

using namespace corvath::test;
using namespace testing;
using corvath::formatText;

// The overload for auto takes whatever has no overload of its own, so a new kind of event still
// compiles and reads as "other".
struct Describe {
    std::string operator()(const KeyEvent& e) const
    {
        // The action is used as an index: 0 gives + for a press, 1 gives - for a release and 2
        // gives = for a repeat. A negative device, as keyboard events have, is left out, so pad 1
        // gives "+Gamepad_Special_Right 1" but a key just "+Z".
        return corvath::concat("+-="[int(e.action)], e.key.name, e.device < 0 ? "" : formatText(" %d", e.device));
    }
    // Adding 0.0 turns a negative zero into a positive one, which would otherwise print as -0.00.
    std::string operator()(const AxisEvent& e) const { return formatText("%s %.2f", e.key.name.data(), e.value + 0.0); }
    std::string operator()(const MouseButtonEvent& e) const { return corvath::concat(e.key.name, ' ', e.position.x); }
    std::string operator()(const WheelEvent& e) const { return formatText("wheel %g", e.delta); }
    std::string operator()(const TouchEvent& e) const { return formatText("touch %g %g", e.position.x, e.position.y); }
    std::string operator()(const PadConnectionEvent& e) const
    {
        return formatText(e.connected ? "plugged %d" : "unplugged %d", e.device);
    }
    std::string operator()(const FullScreenToggleEvent&) const { return "full screen"; }
    std::string operator()(const auto&) const { return "other"; }
};

class Input : public Test {
protected:
    std::vector<std::string> poll()
    {
        std::vector<std::string> texts;
        for (const Event& event : events->poll())
            texts.push_back(std::visit(Describe{}, event));
        return texts;
    }

    static void push(SDL_Event event) { SDL_PushEvent(&event); }
    static void pushKey(SDL_Scancode place, SDL_Keycode symbol, Uint16 modifiers = 0, Uint8 repeat = 0)
    {
        push({.key = {
                  .type = SDL_KEYDOWN, .state = SDL_PRESSED, .repeat = repeat, .keysym = {place, symbol, modifiers}}});
    }

    // Pads on the developer's desk stay out of it.
    ScopedVariable onlyVirtualPads{"SDL_GAMECONTROLLER_IGNORE_DEVICES_EXCEPT", "0x0000/0x0000"};
    // Has to stay below the variable above: members are made in order, and the filter must be set
    // before the source starts SDL's pads.
    std::unique_ptr<EventSource> events = makeSystemEventSource();
};

TEST(Keys, AreFoundByTheNamesThatBindingsUse)
{
    for (const char* name : {"W", "Escape", "One", "BackSpace", "F5", "NumPadNine", "Tilde", "MiddleMouseButton",
                             "Gamepad_LeftStick_Up", "Gamepad_LeftTrigger", "Gamepad_Special_Right"})
        EXPECT_FALSE(findKey(name).value().isAxis()) << name;
    EXPECT_EQ(findKey("spacebar"), keys::SpaceBar);
    EXPECT_EQ(findKey("MouseWheelAxis"), keys::MouseWheelAxis);
    EXPECT_EQ(findKey("Gamepad_RightY"), keys::Gamepad_RightY);
    EXPECT_FALSE(findKey("-Gamepad_RightY"));
    EXPECT_FALSE(findKey(""));
}

TEST_F(Input, KeysAreNamedForThePlayersLayout)
{
    constexpr SDL_Keycode kCyrillicTse = 0x446;
    // The symbol decides where it names a known key: place W with symbol z is Z. A minus on the 6
    // key and a Cyrillic letter fall back to the place, Six and W. Alt with Enter becomes the
    // toggle instead of a key, and the unknown key gives nothing, so six events make five texts.
    pushKey(SDL_SCANCODE_W, SDLK_z);
    pushKey(SDL_SCANCODE_6, SDLK_MINUS);
    pushKey(SDL_SCANCODE_W, kCyrillicTse);
    pushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, 0, 1);
    pushKey(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT);
    pushKey(SDL_SCANCODE_UNKNOWN, SDLK_UNKNOWN);
    EXPECT_THAT(poll(), ElementsAre("+Z", "+Six", "+W", "=Enter", "full screen"));
}

TEST_F(Input, PointersArriveInPixels)
{
    const OffscreenVideo video;
    const auto window = Window::open("Test", {200, 100});
    ASSERT_TRUE(window) << window.error();
    // Relies on open leaving the window's context current on this thread.
    const Uint32 id = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    poll();
    push({.button = {.type = SDL_MOUSEBUTTONDOWN, .windowID = id, .button = SDL_BUTTON_RIGHT, .x = 30}});
    // Only preciseY is filled in, so the delta has to come from there and not from the
    // whole-number y.
    push({.wheel = {.type = SDL_MOUSEWHEEL, .preciseY = -2}});
    // SDL gives touches as fractions of the window: 0.25 * 200 = 50 and 0.75 * 100 = 75.
    push({.tfinger = {.type = SDL_FINGERDOWN, .x = 0.25f, .y = 0.75f, .windowID = id}});
    EXPECT_THAT(poll(), ElementsAre("RightMouseButton 30", "wheel -2", "touch 50 75"));
}

TEST_F(Input, PadsComeAndGoAndLeaveNothingHeld)
{
    // An optional, so that reset can unplug this pad in the middle of the test.
    std::optional<VirtualPad> first(std::in_place, "First Pad");
    VirtualPad second("Second Pad");
    EXPECT_THAT(poll(), IsSupersetOf({"plugged 0", "plugged 1"}));
    EXPECT_EQ(events->padName(1), "Second Pad");

    first->set(VirtualPad::Button::Bottom, true);
    second.set(VirtualPad::Button::Start, true);
    EXPECT_THAT(poll(), UnorderedElementsAre("+Gamepad_FaceButton_Bottom 0", "+Gamepad_Special_Right 1"));

    events->setRumble(1, {.small = 1});
    EXPECT_EQ(second.rumble(), (Rumble{0, 1}));
    EXPECT_EQ(first->rumble(), Rumble{});

    first.reset();
    // The held button is released before the pad is reported gone, so a game never keeps a key
    // down that nobody can let go.
    EXPECT_THAT(poll(), ElementsAre("-Gamepad_FaceButton_Bottom 0", "unplugged 0"));
    EXPECT_EQ(events->padName(0), "");
    // What a pad holds when it is found counts as pressed then, and a trigger at rest holds nothing.
    VirtualPad third("Third Pad");
    third.set(VirtualPad::Button::Top, true);
    // The new pad takes the number 0 that the first one freed, and is announced before its button.
    EXPECT_THAT(poll(), ElementsAre("plugged 0", "+Gamepad_FaceButton_Top 0"));
}

TEST_F(Input, SticksPointUpAndActAsButtons)
{
    VirtualPad pad("Pad");
    poll();
    const auto move = [&](VirtualPad::Axis axis, float position) {
        pad.set(axis, position);
        return poll();
    };
    using enum VirtualPad::Axis;
    // SDL's stick axis grows downwards, so -1 from the pad has to arrive as 1.00, up.
    EXPECT_THAT(move(LeftY, -1), IsSupersetOf({"Gamepad_LeftY 1.00", "+Gamepad_LeftStick_Up 0"}));
    // Falling back to 0.27 moves the axis but releases nothing: the stick still counts as held at
    // this deflection.
    EXPECT_THAT(move(LeftY, -0.27f), ElementsAre("Gamepad_LeftY 0.27"));
    EXPECT_THAT(move(LeftY, 0.6f),
                ElementsAre("Gamepad_LeftY -0.60", "-Gamepad_LeftStick_Up 0", "+Gamepad_LeftStick_Down 0"));
    EXPECT_THAT(move(RightTrigger, 1), IsSupersetOf({"Gamepad_RightTriggerAxis 1.00", "+Gamepad_RightTrigger 0"}));
}

} // namespace
} // namespace platform
