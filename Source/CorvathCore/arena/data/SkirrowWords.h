// The words that the arena draws and that are not in its message table: the HUD's captions and number formats, the
// special moves' names, the practice partner's behaviours, the levels and the items of the eight menus. They start
// as built-in English and are replaced by the Skirrow program's own when it is read; the built-in menus also fix
// how many items each of the program's menus must have.
#pragma once

#include "base/Result.h"

#include <array>
#include <string>

namespace corvath {

inline constexpr s32 kSkirrowTexts = 64;
inline constexpr s32 kSkirrowMenus = 8;

/// The numbers of the texts, which are the contract between this record and the screens that draw them.
enum class SkirrowWord : u8 {
    Winner = 0,
    Level = 1,
    Matches = 2,
    Time = 3,
    WinnerMatches = 4, ///< "%d/%d VS %s"
    WinnerTime = 5,    ///< "%02d'%02d''%02d"
    Ready = 6,
    Fight = 7,
    Practice = 8,
    Start = 9,
    Round = 10,
    RubberBandBattle = 11,
    RubberBandMode = 12,
    KnockOut = 13,
    DrawGame = 14,
    Replay = 15,
    Victorious = 16,
    Defeated = 17,
    DefeatedBy = 18,
    FirstPlayerVictory = 19,
    SecondPlayerVictory = 20,
    FirstComputerVictory = 21,
    SecondComputerVictory = 22,
    /// Move index i's name is text `FirstMoveName` + i; move 0's is empty.
    FirstMoveName = 23,
    Strength = 38,
    FrameSpan = 39,
    /// The three computer levels.
    FirstLevel = 40,
    /// The fourteen behaviours of the practice partner.
    FirstBehaviour = 43,
    FrameRate = 57,
    Hash = 58,
    On = 59,
    Off = 60,
    VibrationOn = 61,
    VibrationOff = 62,
    Versus = 63,
};

inline constexpr s32 kSkirrowMoveNames = 15;
inline constexpr s32 kSkirrowLevelNames = 3;
inline constexpr s32 kSkirrowBehaviourNames = 14;

struct SkirrowWords {
    std::array<std::string, kSkirrowTexts> texts{};
    std::array<std::vector<std::string>, kSkirrowMenus> menus{};

    const std::string& text(SkirrowWord which) const { return texts[static_cast<size_t>(which)]; }
    const std::string& text(s32 number) const { return texts[static_cast<size_t>(number)]; }
};

/// The built-in texts and menus.
SkirrowWords makeSkirrowHudWords();

/// The program's own texts in place of the built-in ones, found the way its code finds them.
Result<SkirrowWords> readSkirrowProgramNames(ByteSpan program);

/// Sets `count` texts from `first` on from the u32 text addresses at `address`; false when one cannot be read.
bool readSkirrowNameList(ByteSpan program, u32 address, s32 count, s32 first, SkirrowWords& words);

} // namespace corvath
