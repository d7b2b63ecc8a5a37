// The Menu as the whole story uses it in the square, home from the battles on the island: a tonic taken by a hurt
// friend and a second one refused him once he is whole, a new weapon, the first two friends' places swapped, and the
// game saved to the card. Each is reached by keys through the Menu's own screens, and each leaves the game state as the
// Menu's rules say it must.
#pragma once

#include "Playthrough/Harness/Playthrough.h"

#include <functional>
#include <initializer_list>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace corvath {
class MainMenu;
}

namespace corvath::test {

/// The power of the oak club, which Wren takes up in the Menu, in the sample's table of weapons.
inline constexpr u8 kOakClubPower = 9;

/// Called once a page of the Menu has settled, with a name for it ("the Menu's items").
using MenuPageReached = std::function<void(std::string_view page)>;

/// Opens the Menu on the field, uses each of its pages and closes it again, leaving the party in its own order. Tobin
/// is hurt, Wren wears his staff, and the oak club is carried.
[[nodiscard]] testing::AssertionResult useTheMenu(Playthrough& game, const MenuPageReached& reached);

/// Asked at every frame, keeps which of the Menu's cues it has heard.
class CueListener {
public:
    CueListener(Playthrough& game, std::vector<u16> cues) : game(game), cues(std::move(cues)) {}

    void listen();
    bool heardThemAll() const { return heard.size() == cues.size(); }

private:
    Playthrough& game;
    std::vector<u16> cues;
    std::set<u16> heard;
};

/// A tap, and a few frames for the Menu to take it.
void pressInTheMenu(Playthrough& game, platform::Key key);
/// The same, listening at every frame.
void pressInTheMenu(Playthrough& game, platform::Key key, CueListener& ear);

/// False when the main Menu does not come to `ready` within ten seconds.
bool menuComesTo(Playthrough& game, const std::function<bool(MainMenu&)>& ready);

/// Whether one of the Menu's own sounds, a resident effect, is playing now.
bool cuePlays(Playthrough& game, u16 cue);

/// As `menuComesTo`, and false too unless each of the Menu's cues plays at some frame on the way.
bool cuesPlayOnTheWay(Playthrough& game, std::initializer_list<u16> cues, const std::function<bool(MainMenu&)>& ready);

} // namespace corvath::test
