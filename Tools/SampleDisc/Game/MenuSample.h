// What the sample's Menu files share: the frames of the command labels, where the lists stand, and the prompts.
#pragma once

#include "base/Types.h"

#include <array>
#include <string>
#include <vector>

namespace sample {

using namespace corvath;

class DiscBuilder;

namespace menu_sample {

// The sheet keeps each label's highlighted form 13 frames on, so each run of labels leaves room for it.
constexpr u16 kHighlightStep = 13;
/// How far past its point the R1 button's picture stands: the Menu draws it from 10 pixels short of the end of what
/// it follows.
constexpr s16 kR1Beyond = 14;
constexpr u16 kMainLabels = 150;
constexpr u16 kMainShadows = 176;
constexpr u16 kStartLabels = 157;
constexpr u16 kStartMarks = 183;
constexpr u16 kOptionsLabel = 160;
constexpr u16 kOptionsMark = 186;
/// The gear shop's command page stands in a row along the bottom of the screen, its entries far enough apart that the
/// cursor before one is clear of the word before it (the widest, "Engine", is 52 wide).
constexpr int pageLabelLeft(int place)
{
    return 36 + 72 * place;
}
/// The cursor's gem reaches 5 pixels either side of its point, so a page's gem stands 2 short of its label.
constexpr int pageCursorX(int place)
{
    return pageLabelLeft(place) - 7;
}
constexpr int kPageLabelsTop = 209;

/// The saves page's entries, delete, copy, save and load, with their shadows.
constexpr u16 kSavesLabels = 190;
constexpr u16 kSavesShadows = 210;
/// The third entry's word on the saves page where that entry loads as the fourth does: the start screen's page, and
/// the field Menu's on a map that lets it write no save.
constexpr u16 kThirdEntryLoads = kSavesLabels + 4;
constexpr u16 kThirdEntryLoadsShadow = kSavesShadows + 4;
/// The command pages of the saves page: the one whose third entry writes, and the one whose third entry loads; and
/// the page of the story's save prompts, at the change of discs and at the end, whose third entry writes too.
constexpr size_t kWritingSavesPage = 10;
constexpr size_t kLoadingSavesPage = 7;
constexpr size_t kPromptSavesPage = 0;
/// A prompt left empty: the saves page's entries say what they do, with no caption beside the cursor.
constexpr u8 kEmptyPrompt = 199;

/// Where the modules' command lists' labels stand on the screen: one line of 16 pixels an entry.
constexpr int kLabelsLeft = 232;
constexpr int kLabelsTop = 28;

/// Where the main and start lists' words stand, entry 0 lowest. The Menu draws the Options entry's word at fixed
/// points of the screen, in the start list's first place low on the left and over the main list's seventh entry high
/// on the left, so the lists climb from the one towards the other, 17 pixels up and 7 to the left an entry.
struct ListPlace {
    int x;
    int y;
};
constexpr ListPlace listPlace(int place)
{
    return {74 - 7 * place, 198 - (104 * place + 3) / 6};
}
/// The main Menu's own command pages, the gear, status and saves screens', stand in two rows of two at the bottom
/// left: the gear and status screens keep the play time's window at the bottom right, over where a row's third entry
/// would stand.
constexpr ListPlace menuPagePlace(int place)
{
    return {16 + 80 * (place % 2), 196 + 14 * (place / 2)};
}
/// The main and start lists' captions stand at the right, clear of the party's panels; the lowest entry's would run
/// into the money's window there, so it stands under the panels. From the third entry up a caption stands on the line
/// of a panel's HP, whose most ends at 222 for a figure of two digits, so it stands further right; the second
/// entry's, the widest, stands between the lines of the lowest panel.
constexpr int kListCaptionLeft = 220;
constexpr int kHighCaptionLeft = 230;
constexpr int kLowestCaptionLeft = 108;
constexpr int mainCaptionLeft(size_t entry)
{
    return entry == 0 ? kLowestCaptionLeft : entry == 1 ? kListCaptionLeft : kHighCaptionLeft;
}

constexpr size_t kPortraitBytes = 2848;

// The character page's frames: the bars' labels (seven of a member, then a gear's), the names beside the page's
// numbers, the riding markers, the gear and status screens' command pages (each label 13 frames before its
// highlighted form) with their shadows.
constexpr u16 kFirstBarLabel = 100;
constexpr u16 kHpLabel = 114;
constexpr u16 kEpLabel = 115;
constexpr u16 kFuelLabel = 116;
constexpr u16 kLevelLabel = 117;
constexpr u16 kWalkingMarker = 118;
constexpr u16 kRidingMarker = 119;
constexpr u16 kSlashMark = 120;
constexpr u16 kPointMark = 121;
constexpr u16 kWeightLabel = 122;
/// The pad's face buttons, as the Daravuvad list shows a move's buttons: cross, circle, square and triangle.
constexpr u16 kFirstButtonIcon = 123;
/// The character page's rows that name a figure and its most, or a weight and its tenths, in one frame: a member's HP
/// and EP, each with the stroke before its most, and his weight with its point.
constexpr u16 kHpRowMarks = 130;
constexpr u16 kEpRowMarks = 131;
constexpr u16 kWeightRowMarks = 132;
/// A gear's page names its rows in a column at the screen's left, beside figures that stand where a member's do or
/// one line further down: its HP, its fuel, its pilot's experience and what is still to go, and its power.
constexpr u16 kGearHpLabel = 133;
constexpr u16 kGearFuelLabel = 134;
constexpr u16 kGearExperienceLabel = 135;
constexpr u16 kGearPowerLabel = 136;
/// Member Change names the ether points in two letters, as the game does: M, which the Menu's fix that makes it say
/// EP draws as frame 14's E instead, and the P after it.
constexpr u16 kPointsFirstLetter = 140;
constexpr u16 kPointsSecondLetter = 141;
/// The party panels' label of the experience still to go to the next level.
constexpr u16 kNextLabel = 142;
constexpr u16 kGearPageLabels = 300;
constexpr u16 kGearPageShadows = 320;
constexpr u16 kStatusPageLabels = 304;
constexpr u16 kStatusPageShadows = 324;
constexpr u16 kLessArrow = 227;
constexpr u16 kMoreArrow = 229;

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
    // Enter Name's help: one line over the name, which stands where the other two would. Start, or the ringed end
    // cell, keeps the name. The screen draws its other two keys as the device's own, but Start has no picture: the
    // line names the button and the keyboard's key, each for its own player.
    "Done: Start or P",
    "",
    "",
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
    // The ether list's and the items screen's labels: what an entry does, whom it is for, and the ether points.
    "Harm",
    "Heal",
    "Guard",
    "Rest",
    "Aid",
    "Self",
    "/",
};

/// The saves screens' questions and notices, each the first of the three lines that the message window shows; a line
/// holds 21 letters.
struct NumberedPrompt {
    u8 number;
    const char* lines;
    /// A question that waits for an answer: its third line names the two answers beside the markers under it.
    bool asks = false;
};
/// The left marker points at yes and the right one, where the cursor starts, at no; a letter is 8 pixels wide.
inline constexpr const char* kAnswersLine = "   Yes         No";
/// The shops' questions name their answers on their third line as "  Yes     No", from x 80: yes at 96 and no at 160,
/// each with its small cursor 8 to its left, all short of x 180, where the frame of the gear shop's fitting list
/// stands under its questions.
inline constexpr s32 kShopYesCursorX = 88;
inline constexpr s32 kShopNoCursorX = 152;
inline constexpr std::array kSavesPrompts{
    NumberedPrompt{53, "The card could not be\nwritten."},
    NumberedPrompt{56, "Save over this save?", true},
    NumberedPrompt{62, "The save could not be\nloaded."},
    NumberedPrompt{68, "The copy could not be\nwritten."},
    NumberedPrompt{71, "Copy this save to the\nleft card?", true},
    NumberedPrompt{77, "The left card has a\nsave in that slot."},
    NumberedPrompt{86, "Delete this save?", true},
    NumberedPrompt{89, "It will be gone for\ngood. Delete it?", true},
    NumberedPrompt{92, "Done."},
    // A new save goes into the card's first free slot, whichever empty block was picked, and shows in its first
    // free block.
    NumberedPrompt{95, "Save in this card's\nfirst free block?", true},
    NumberedPrompt{98, "There is no save\nhere."},
    NumberedPrompt{101, "Load this save?", true},
    // The question at the change of discs takes left for going on without a save: its answers stand the other way
    // round.
    NumberedPrompt{125, "Save before the\njourney goes on?\n   No          Yes"},
    NumberedPrompt{128, "Go on without saving?", true},
    // The Menu's windows draw a button as the pad's symbol, whatever device is in hand, so the keys are named too.
    NumberedPrompt{131, "Please play disc 1,\nthen press {Cross}\n(E or Enter)."},
    NumberedPrompt{134, "Please play disc 2,\nthen press {Cross}\n(E or Enter)."},
    NumberedPrompt{172, "That card is full."},
    NumberedPrompt{187, "Copy this save to the\nright card?", true},
    NumberedPrompt{193, "The right card has a\nsave in that slot."},
};

/// The equipment, status and gear screens' labels, numbered from 200 on, past the saves screens' prompts.
constexpr u8 kFirstPageText = 200;
inline constexpr std::array kPageTexts{
    "Ammunition", "Parts", "On foot", "Riding", "Daravuvads", "Experience", "To next", "Skills", "Ride", "Walk",
};

constexpr u8 kPromptEthers = 1;
constexpr u8 kPromptEquip = 2;
constexpr u8 kPromptGear = 6;
constexpr u8 kPromptLevel = 16;
constexpr u8 kPromptWeapon = 17;
constexpr u8 kPromptAccessory = 18;
constexpr u8 kPromptAmmunition = kFirstPageText + 0;
constexpr u8 kPromptParts = kFirstPageText + 1;
constexpr u8 kPromptOnFoot = kFirstPageText + 2;
constexpr u8 kPromptRiding = kFirstPageText + 3;
constexpr u8 kPromptDaravuvads = kFirstPageText + 4;
constexpr u8 kPromptExperience = kFirstPageText + 5;
constexpr u8 kPromptToNext = kFirstPageText + 6;
constexpr u8 kPromptSkills = kFirstPageText + 7;
constexpr u8 kPromptRide = kFirstPageText + 8;
constexpr u8 kPromptWalk = kFirstPageText + 9;
/// Where a caption stands from the command cursor: at the screen's left edge.
constexpr s32 kCaptionOffset = 4 - (kLabelsLeft - 4) - 22;
/// A page's caption stands beside its entry.
constexpr s32 kPageCaptionOffset = 60;

} // namespace menu_sample

/// The Menu's prompts table, by message number; numbers that nothing uses are empty.
std::vector<std::string> menuPromptTexts();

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
