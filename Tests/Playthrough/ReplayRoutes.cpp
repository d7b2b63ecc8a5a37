/*
 * Holds a fixed table of scripted play-throughs and hands it out as a read-only view. Each entry
 * joins a short name, a description in several lines and the function that plays the route, so a
 * caller can list or pick routes without knowing them one by one. The functions are only named
 * here, so building the table plays nothing.
 */
#include "Playthrough/ReplayRoutes.h"

namespace corvath::test {

// The span owns nothing: it points into the table inside, which lives until the program ends, so a
// caller may keep the span or references to its entries. Every call gives a view of the same
// entries in the same order.
std::span<const ReplayRoute> replayRoutes()
{
    // It must stay static, as a plain local array would be gone on return and leave the span
    // dangling. In a description the commas part the lines: without one, the compiler would join
    // two neighbouring strings into one with no space, as in "greeterby". Sentences run on from
    // line to line with no space at the end, so joining them needs a separator. Nothing here
    // checks the words against the function beside them, so a changed route needs its text changed
    // by hand.
    static const ReplayRoute routes[] = {
        {"Field",
         {"The field: from a new game into the square, where the leader walks round the well, hears the greeter",
          "by the way in, opens the chest on the terrace, and goes into the cottage and back out."},
         playTheField},
        {"Battle",
         {"The battles: from a new game out through the square's east gate into the meadow, where the rats come",
          "up out of the grass; they are fought with the attack and square after square to the end, and the field",
          "goes on where they came. Then the bandit by the path, whose battle has its events and whose rats follow",
          "it at once; the warden, whom nobody beats, and the path home from where the party falls; and the iron",
          "hound, which comes in at the square's east gate as Wren rides out in the guardian, fought in gears."},
         playTheSampleBattles},
        {"Menu",
         {"The Menu: from a new game into the square, where the leader walks east; the Menu opens on the Menu",
          "button, its saves page writes the game into the first block of the first card, and the Menu closes."},
         playTheMenuSave},
        {"Options",
         {"The Options: from a new game into the square, where the Menu opens on the Menu button and its last",
          "command opens the Options; R1 turns to the Camera page, where right zooms out to 130%, L1 twice comes back",
          "to Display, and Cancel closes the Options, which save the settings once, and then the Menu."},
         playTheOptions},
        {"Saves",
         {"The saves manager: from a new game into the square, where the Menu opens on the Menu button and its",
          "last command opens the Options; L1 twice turns back over Modding to the Saves page, whose second row",
          "exports the first card as a memory-card image, and Cancel closes the Options and then the Menu."},
         playTheSavesManager},
        {"WorldMap",
         {"The world map: from a new game into the meadow and over its stile onto the island; a walk east along",
          "the shore, a ride north in Wren's guardian and a walk on; north into the wild grass until the rats come,",
          "fought to the end; and back south to the meadow, which circle enters."},
         playTheWorldMap},
        {"GearShop",
         {"The gear shop: from a new game through the cottage into the keeper's garden, where the smith fits a",
          "better frame to the guardian, taking the old one back at half its price, and then mends it for nothing."},
         playTheGearShop},
        {"Naming",
         {"The naming: from a new game into the cottage, where the hero signs the keeper's guest book as Ada on",
          "Enter Name's grid and the book says the name back; read again, the book opens Member Change, which is left",
          "as it stands."},
         playTheNaming},
        {"Shop",
         {"The Shop: from a new game into the square, where the shopkeeper by the rise opens his shop; the party",
          "buys a honey cake, sells three mint tonics, and leaves."},
         playTheShop},
        {"Arena",
         {"The arena: from a new game over the meadow's stile onto the island and south along it to the strand,",
          "where the pilot's first answer takes her bout of Skirrow; after the versus screen the bout is fought from",
          "the pad, forward and square and circle in turn, until a gear is knocked out; its replay and the round's",
          "result, cross through the winner's page, and back on the strand the pilot's words by the result."},
         playTheArena},
    };
    // The span takes its length from the array's type, ten for the ten entries above, so a route
    // added to the table needs no count changed.
    return routes;
}

} // namespace corvath::test
