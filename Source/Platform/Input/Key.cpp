/*
 * Holds the tables that tie SDL's codes to named keys, and searches them in both directions.
 * `findKey` looks a written name up in one list gathered from all the tables, while the other
 * functions turn a code from an SDL event into a key. The tables are constant and the list is
 * built once, so returned keys and pointers stay valid for the whole run. A code or name without
 * an entry gives an empty result, not an error.
 */
#include "Platform/Input/Key.h"

#include "Platform/Input/SdlKeys.h"
#include "Platform/System/Ascii.h"

#include <vector>

namespace platform {
namespace {

using namespace keys;

// One row for each physical key, searched by character or by place. Two rows may share a name, as
// the two Enter keys do, and are then the same key to the rest of the program.
struct KeyboardKey {
    std::string_view name;
    // `SDL_SCANCODE_UNKNOWN` marks a key that has no place of its own there, such as Underscore,
    // which can be found only by its character.
    SDL_Scancode place; ///< On a US keyboard.
    // Compared with SDL's key symbol, so letters are in lower case. Zero means that the key is
    // found by place alone.
    char character = 0; ///< For the keys that other layouts move about.
};

// clang-format off
constexpr KeyboardKey kKeyboard[] = {
    {"A", SDL_SCANCODE_A, 'a'}, {"B", SDL_SCANCODE_B, 'b'}, {"C", SDL_SCANCODE_C, 'c'}, {"D", SDL_SCANCODE_D, 'd'},
    {"E", SDL_SCANCODE_E, 'e'}, {"F", SDL_SCANCODE_F, 'f'}, {"G", SDL_SCANCODE_G, 'g'}, {"H", SDL_SCANCODE_H, 'h'},
    {"I", SDL_SCANCODE_I, 'i'}, {"J", SDL_SCANCODE_J, 'j'}, {"K", SDL_SCANCODE_K, 'k'}, {"L", SDL_SCANCODE_L, 'l'},
    {"M", SDL_SCANCODE_M, 'm'}, {"N", SDL_SCANCODE_N, 'n'}, {"O", SDL_SCANCODE_O, 'o'}, {"P", SDL_SCANCODE_P, 'p'},
    {"Q", SDL_SCANCODE_Q, 'q'}, {"R", SDL_SCANCODE_R, 'r'}, {"S", SDL_SCANCODE_S, 's'}, {"T", SDL_SCANCODE_T, 't'},
    {"U", SDL_SCANCODE_U, 'u'}, {"V", SDL_SCANCODE_V, 'v'}, {"W", SDL_SCANCODE_W, 'w'}, {"X", SDL_SCANCODE_X, 'x'},
    {"Y", SDL_SCANCODE_Y, 'y'}, {"Z", SDL_SCANCODE_Z, 'z'}, {"Semicolon", SDL_SCANCODE_SEMICOLON, ';'},
    {"Equals", SDL_SCANCODE_EQUALS, '='}, {"Comma", SDL_SCANCODE_COMMA, ','}, {"Hyphen", SDL_SCANCODE_MINUS, '-'},
    {"Period", SDL_SCANCODE_PERIOD, '.'}, {"Slash", SDL_SCANCODE_SLASH, '/'}, {"Tilde", SDL_SCANCODE_GRAVE, '`'},
    {"LeftBracket", SDL_SCANCODE_LEFTBRACKET, '['}, {"RightBracket", SDL_SCANCODE_RIGHTBRACKET, ']'},
    {"Backslash", SDL_SCANCODE_BACKSLASH, '\\'}, {"Apostrophe", SDL_SCANCODE_APOSTROPHE, '\''},
    {"Underscore", SDL_SCANCODE_UNKNOWN, '_'}, {"Zero", SDL_SCANCODE_0}, {"One", SDL_SCANCODE_1},
    {"Two", SDL_SCANCODE_2}, {"Three", SDL_SCANCODE_3}, {"Four", SDL_SCANCODE_4}, {"Five", SDL_SCANCODE_5},
    {"Six", SDL_SCANCODE_6}, {"Seven", SDL_SCANCODE_7}, {"Eight", SDL_SCANCODE_8}, {"Nine", SDL_SCANCODE_9},
    {"F1", SDL_SCANCODE_F1}, {"F2", SDL_SCANCODE_F2}, {"F3", SDL_SCANCODE_F3}, {"F4", SDL_SCANCODE_F4},
    {"F5", SDL_SCANCODE_F5}, {"F6", SDL_SCANCODE_F6}, {"F7", SDL_SCANCODE_F7}, {"F8", SDL_SCANCODE_F8},
    {"F9", SDL_SCANCODE_F9}, {"F10", SDL_SCANCODE_F10}, {"F11", SDL_SCANCODE_F11}, {"F12", SDL_SCANCODE_F12},
    {"NumPadZero", SDL_SCANCODE_KP_0}, {"NumPadOne", SDL_SCANCODE_KP_1}, {"NumPadTwo", SDL_SCANCODE_KP_2},
    {"NumPadThree", SDL_SCANCODE_KP_3}, {"NumPadFour", SDL_SCANCODE_KP_4}, {"NumPadFive", SDL_SCANCODE_KP_5},
    {"NumPadSix", SDL_SCANCODE_KP_6}, {"NumPadSeven", SDL_SCANCODE_KP_7}, {"NumPadEight", SDL_SCANCODE_KP_8},
    {"NumPadNine", SDL_SCANCODE_KP_9}, {"Multiply", SDL_SCANCODE_KP_MULTIPLY}, {"Add", SDL_SCANCODE_KP_PLUS},
    {"Subtract", SDL_SCANCODE_KP_MINUS}, {"Divide", SDL_SCANCODE_KP_DIVIDE}, {"Decimal", SDL_SCANCODE_KP_PERIOD},
    {"Enter", SDL_SCANCODE_KP_ENTER}, {"Enter", SDL_SCANCODE_RETURN}, {"SpaceBar", SDL_SCANCODE_SPACE},
    {"Escape", SDL_SCANCODE_ESCAPE}, {"Tab", SDL_SCANCODE_TAB}, {"BackSpace", SDL_SCANCODE_BACKSPACE},
    {"Up", SDL_SCANCODE_UP}, {"Down", SDL_SCANCODE_DOWN}, {"Left", SDL_SCANCODE_LEFT},
    {"Right", SDL_SCANCODE_RIGHT}, {"Insert", SDL_SCANCODE_INSERT}, {"Delete", SDL_SCANCODE_DELETE},
    {"Home", SDL_SCANCODE_HOME}, {"End", SDL_SCANCODE_END}, {"PageUp", SDL_SCANCODE_PAGEUP},
    {"PageDown", SDL_SCANCODE_PAGEDOWN}, {"Pause", SDL_SCANCODE_PAUSE}, {"CapsLock", SDL_SCANCODE_CAPSLOCK},
    {"NumLock", SDL_SCANCODE_NUMLOCKCLEAR}, {"ScrollLock", SDL_SCANCODE_SCROLLLOCK},
    {"LeftShift", SDL_SCANCODE_LSHIFT}, {"RightShift", SDL_SCANCODE_RSHIFT}, {"LeftControl", SDL_SCANCODE_LCTRL},
    {"RightControl", SDL_SCANCODE_RCTRL}, {"LeftAlt", SDL_SCANCODE_LALT}, {"RightAlt", SDL_SCANCODE_RALT},
    {"LeftCommand", SDL_SCANCODE_LGUI}, {"RightCommand", SDL_SCANCODE_RGUI},
};
// clang-format on

struct Button {
    int code;
    Key key;
};

// A button that is not listed here gives no key, and its events are dropped.
constexpr Button kMouseButtons[] = {
    {SDL_BUTTON_LEFT, LeftMouseButton}, {SDL_BUTTON_MIDDLE, MiddleMouseButton}, {SDL_BUTTON_RIGHT, RightMouseButton},
    {SDL_BUTTON_X1, ThumbMouseButton},  {SDL_BUTTON_X2, ThumbMouseButton2},
};

// SDL's letters are mapped to positions: its A is the bottom button, B the right, X the left and Y
// the top. Buttons beyond these produce no key.
constexpr Button kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, Gamepad_FaceButton_Bottom},
    {SDL_CONTROLLER_BUTTON_B, Gamepad_FaceButton_Right},
    {SDL_CONTROLLER_BUTTON_X, Gamepad_FaceButton_Left},
    {SDL_CONTROLLER_BUTTON_Y, Gamepad_FaceButton_Top},
    {SDL_CONTROLLER_BUTTON_BACK, Gamepad_Special_Left},
    {SDL_CONTROLLER_BUTTON_START, Gamepad_Special_Right},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, Gamepad_LeftThumbstick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, Gamepad_RightThumbstick},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Gamepad_LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Gamepad_RightShoulder},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, Gamepad_DPad_Up},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Gamepad_DPad_Down},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Gamepad_DPad_Left},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Gamepad_DPad_Right},
};

/// In the order of `SDL_GameControllerAxis`.
constexpr PadAxisKeys kPadAxes[] = {
    {Gamepad_LeftX, 1, Gamepad_LeftStick_Right, Gamepad_LeftStick_Left},
    {Gamepad_LeftY, -1, Gamepad_LeftStick_Up, Gamepad_LeftStick_Down},
    {Gamepad_RightX, 1, Gamepad_RightStick_Right, Gamepad_RightStick_Left},
    {Gamepad_RightY, -1, Gamepad_RightStick_Up, Gamepad_RightStick_Down},
    {Gamepad_LeftTriggerAxis, 1, Gamepad_LeftTrigger, std::nullopt},
    {Gamepad_RightTriggerAxis, 1, Gamepad_RightTrigger, std::nullopt},
};

// Gathers the keys that can be found by name. A key added to one of the tables is picked up here
// by itself.
std::vector<Key> listKeys()
{
    // These stand in none of the tables, since no SDL code leads to them, and have to be listed by
    // hand.
    std::vector<Key> all{MouseX, MouseY, MouseWheelAxis, MouseScrollUp, MouseScrollDown};
    for (const KeyboardKey& key : kKeyboard)
        all.push_back({key.name});
    for (const Button& button : kMouseButtons)
        all.push_back(button.key);
    for (const Button& button : kPadButtons)
        all.push_back(button.key);
    for (const PadAxisKeys& axis : kPadAxes) {
        // A stick axis adds three keys, itself and a button for each direction; a trigger has no
        // opposite direction and adds two.
        all.insert(all.end(), {axis.axis, axis.positive});
        if (axis.negative)
            all.push_back(*axis.negative);
    }
    return all;
}

// Serves both button tables; the first row with that code wins.
std::optional<Key> findButton(const auto& buttons, int code)
{
    const auto found = std::ranges::find(buttons, code, &Button::code);
    return found == std::end(buttons) ? std::nullopt : std::optional(found->key);
}

} // namespace

std::optional<Key> findKey(std::string_view name)
{
    // Built on the first call and kept; the language makes this initialisation happen once even
    // when threads meet here.
    static const std::vector<Key> all = listKeys();
    const auto found = std::ranges::find_if(all, [&](const Key& key) { return equalsIgnoringCase(key.name, name); });
    // The key carries the table's spelling and not the caller's: asking for "spacebar" gives
    // `SpaceBar`, so the argument may be a passing string.
    return found == all.end() ? std::nullopt : std::optional(*found);
}

// A key is named for what the player's layout prints on it, so that prompts tell the truth. The digit row, which some
// layouts shift, and characters that we have no name for go by their place instead.
std::optional<Key> keyboardKey(const SDL_Keysym& symbol)
{
    // SDL numbers the digit row from 1 to 9 and puts 0 last, so this range covers all ten keys.
    const bool inDigitRow = symbol.scancode >= SDL_SCANCODE_1 && symbol.scancode <= SDL_SCANCODE_0;
    const KeyboardKey* found = std::end(kKeyboard);
    // On a French layout the key at the US place of Q carries 'a' and is found as A, while the key
    // at the place of 1 carries '&' and still goes by its place, as One. An unknown symbol is 0
    // and must not be searched for, as it would match the first row without a character.
    if (symbol.sym != SDLK_UNKNOWN && !inDigitRow)
        found = std::ranges::find(kKeyboard, symbol.sym, &KeyboardKey::character);
    // Catches the digits, keys without a character such as F1, and foreign letters: the German ö
    // is found as Semicolon. An unknown scancode is kept out because it would match the Underscore
    // row.
    if (found == std::end(kKeyboard) && symbol.scancode != SDL_SCANCODE_UNKNOWN)
        found = std::ranges::find(kKeyboard, symbol.scancode, &KeyboardKey::place);
    // The name refers to a string literal in the table, which is what lets a `Key` be copied
    // freely and kept.
    return found == std::end(kKeyboard) ? std::nullopt : std::optional(Key{found->name});
}

std::optional<Key> mouseButtonKey(int button)
{
    return findButton(kMouseButtons, button);
}

std::optional<Key> padButtonKey(int button)
{
    return findButton(kPadButtons, button);
}

const PadAxisKeys* padAxisKeys(int axis)
{
    // The axis number is the index into the table, so its rows must stay in SDL's order. Numbers
    // outside it give null, which callers have to test for.
    return axis >= 0 && axis < std::ssize(kPadAxes) ? &kPadAxes[axis] : nullptr;
}

} // namespace platform
