// The numbers that pop up over the battle slots (damage, healing and the like), their echoes, and the running
// total with its label: small sprite-engine tasks that the objects world owns and the slots' scripts start.
#pragma once

#include "graphics/sprite/BattleHudSheet.h"
#include "graphics/sprite/SpriteTask.h"

#include <array>
#include <vector>

namespace corvath {

class BattleNumbers;
class SpriteEngine;
struct PerformanceRecord;

/// Frames of the HUD sheet that numbers are drawn with.
namespace NumberFrame {
constexpr s32 FirstDigit = 114;
constexpr s32 Minus = 159;
constexpr s32 Miss = 124;
constexpr s32 KindOneMark = 128;
constexpr s32 KindTenMark = 127;
constexpr s32 KindElevenMark = 145;
constexpr s32 TotalLabel = 129;
} // namespace NumberFrame

inline constexpr s32 kNumberCharacterSpacing = 10;
inline constexpr size_t kNumberPopups = 16, kNumberEchoes = 32;

/// A colour and a GPU code byte, red lowest.
struct NumberColour {
    u8 red = 128, green = 128, blue = 128;
    u8 code = 0x2D;
};

/// A task of the numbers' set that runs until its phases end.
class NumberTask : public SpriteTaskCallback {
public:
    BattleNumbers* numbers = nullptr;
    bool active = false;
    u32 serial = 0;
    std::vector<SpriteCell> cells;
    NumberColour colour;

    void removed() override { active = false; }
};

class NumberPopup : public NumberTask {
public:
    SpriteObject* object = nullptr;
    u8 phase = 0;
    s32 timer = 0;
    s32 x = 0, y = 0, z = 0; ///< 16.16.
    ShortVector angles{};
    std::array<s16, 3> scales{8192, 8192, 8192};
    bool side = false; ///< The object is mirrored: the popup drifts the other way.

    void run() override;
};

class NumberEcho : public NumberTask {
public:
    s32 life = 0;
    s32 rotationStep = 0;
    std::array<s16, 2> angles{};
    std::array<s16, 3> scales{8192, 8192, 8192};

    void run() override;
};

class NumberTotal : public NumberTask {
public:
    s16 labelX = 144, labelY = 42;
    std::array<s16, 3> scales{8192, 8192, 8192};
    std::vector<SpriteCell> labelCells; ///< The label composed afresh each frame, its storage kept.

    void run() override {}
};

class BattleNumbers {
public:
    SpriteEngine* engine = nullptr;
    u32* randomSeed = nullptr;
    const BattleHudSheet* hudSheet = nullptr;
    bool enabled = false;
    u8* clearedByte = nullptr; ///< A byte of the kernel, cleared whenever a number is shown.
    s32 totalValue = 0;
    s32 lastTotalShown = 0;
    u8 totalKind = 0;
    bool totalShown = false;
    u8 totalHeld = 0;
    bool outOfFrames = false; ///< A set ran full or a frame was missing: nothing more is composed.
    u32 serialCounter = 0;
    std::array<NumberPopup, kNumberPopups> popups;
    std::array<NumberEcho, kNumberEchoes> echoes;
    NumberTotal total;

    BattleNumbers();

    /// Room for 16 cells in every popup, echo and the total.
    void reserveCells();
    void stopTotal();
    /// The engine's pending tasks other than the running total.
    s32 ownPending() const;

    void showNumber(SpriteObject& object, s32 number, u8 kind);
    void showSlotNumber(PerformanceRecord& record, u32 slot, SpriteObject* object);
    void showAllSlotNumbers(PerformanceRecord& record, const std::array<SpriteObject*, 11>& objects,
                            const SpriteObject* excepted);

    /// Once a frame, from each popup: the total's echo and digits follow its value.
    void followTotal();
    void spawnEcho(s32 value);
    void endTask(NumberTask& task);

    /// The characters of `number` into `cells` from `x`, each 10 apart; false once a frame is missing.
    bool composeCharacters(s32 number, s32 x, s32 y, std::vector<SpriteCell>& cells);
    bool composeFrame(s32 frame, s32 x, s32 y, std::vector<SpriteCell>& cells);
};

/// The characters a number is drawn with: a minus, then its digits from the highest down.
std::vector<s32> numberCharacterFrames(s32 number);

/// Where a number of `count` characters starts.
constexpr s32 numberStartX(s32 count)
{
    return count >= 7 ? 0 : -4 * count;
}

NumberColour numberColourOf(u8 kind);
NumberColour totalColourOf(u8 kind);

} // namespace corvath
