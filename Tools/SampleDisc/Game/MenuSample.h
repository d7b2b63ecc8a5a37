// What the sample's Menu files share: the frames of the command labels, where the lists stand, and the prompts.
#pragma once

#include "base/Types.h"

#include <array>

namespace sample {

using namespace corvath;

class DiscBuilder;

namespace menu_sample {

// The sheet keeps each label's highlighted form 13 frames on, so each run of labels leaves room for it.
constexpr u16 kHighlightStep = 13;
constexpr u16 kMainLabels = 150;
constexpr u16 kMainShadows = 176;
constexpr u16 kStartLabels = 157;
constexpr u16 kStartMarks = 183;
constexpr u16 kOptionsLabel = 160;
constexpr u16 kOptionsMark = 186;

/// Where the command lists' labels stand on the screen: one line of 16 pixels an entry.
constexpr int kLabelsLeft = 232;
constexpr int kLabelsTop = 28;

constexpr size_t kPortraitBytes = 2848;

inline constexpr std::array kPrompts{
    "Items",
    "Ethers",
    "Equip",
    "Status",
    "Order",
    "Save",
    "Gear",
    "New Game",
    "Load",
    "Continue",
    "Options",
    "Money",
    "Time",
    "HP",
    "EP",
    "Fuel",
    "Level",
    "Weapon",
    "Accessory",
    "Use it on whom?",
    "Save here?",
    "Yes",
    "No",
    "Saved.",
    "Loaded.",
    "Slot is empty.",
    "Card",
    "Free",
    "Taken",
    "Copy",
    "Delete",
    "Really delete?",
    "Nothing to use.",
    "Cannot use it.",
    "Member order",
    "Back",
    // What each command of the main list does, shown beside the cursor.
    "Back to play",
    "Save or load",
    "Gear stats",
    "Cast ethers",
    "Use items",
    "Equip arms",
    "See status",
    "Options",
};

} // namespace menu_sample

/// Directory 16, file 1.
Bytes writeMenuPictureFile();

/// The Menu's files of directory 16, for tests to change one of before they go on a disc.
struct MenuDiscFiles {
    Bytes pictures;
    Bytes data;
    Bytes mainModule;
    Bytes memberChange;
    Bytes enterName;
    Bytes shop;
    Bytes gearShop;
};

MenuDiscFiles makeMenuDiscFiles();
/// Files left empty are left out. The main module's digest is made the known one's.
void addMenuDiscFiles(DiscBuilder& disc, const MenuDiscFiles& files);

} // namespace sample
