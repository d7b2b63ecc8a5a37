// The numbers' pictures: flat cells placed by a transform of their own.
#include "battleview/show/NumberPictures.h"

#include "battleview/frame/BattleDrawOrder.h"
#include "battleview/show/BattleNumbers.h"
#include "kernel/geometry/GteContext.h"
#include "kernel/geometry/Matrix.h"

namespace corvath {

namespace {

constexpr s32 kEchoCopies = 6;
constexpr s16 kEchoShrink = 816;
constexpr u16 kBlendBits = 0x60;

u32 colourWord(const NumberColour& colour)
{
    return colour.red | colour.green << 8 | colour.blue << 16 | u32{colour.code} << 24;
}

Matrix placed(const ShortVector& angles, const std::array<s16, 3>& scales, const LongVector& at)
{
    Matrix transform = scaleMatrix(makeRotationMatrix(angles), {scales[0], scales[1], scales[2]});
    transform.t = at;
    return transform;
}

/// Where the battle's overlays stand: the middle of the screen's lower half, at the projection distance.
LongVector overlayPlace(const GteContext& screen)
{
    return {320 - 2 * (screen.offsetX >> 16), 140 - 2 * (screen.offsetY >> 16), screen.projection};
}

} // namespace

void emitPopupPicture(const NumberPopup& popup, const GteContext& screen, BattleFrameData& frame,
                      std::vector<BattleDrawEntry>& order)
{
    const ProjectedVertex point = projectVertex(
        screen, {static_cast<s16>(popup.x >> 16), static_cast<s16>(popup.y >> 16), static_cast<s16>(popup.z >> 16)});
    const LongVector at{2 * (point.x - (screen.offsetX >> 16)), 2 * (point.y - (screen.offsetY >> 16)),
                        screen.projection};
    const BattleDrawObject header{BattleDrawTag::Popup + popup.serial, BattleObjectKind::Popup};
    emitPictureCells(frame, order, header, placed(popup.angles, popup.scales, at), popup.cells,
                     colourWord(popup.colour));
}

void emitEchoPictures(const NumberEcho& echo, const GteContext& screen, BattleFrameData& frame,
                      std::vector<BattleDrawEntry>& order)
{
    for (s32 copy = 0; copy < kEchoCopies; ++copy) {
        const s16 turn = static_cast<s16>(5 * copy);
        const ShortVector angles{static_cast<s16>(echo.angles[0] - turn), static_cast<s16>(echo.angles[1] - turn), 0};
        std::array<s16, 3> scales = echo.scales;
        for (s16& scale : scales)
            scale = static_cast<s16>(scale - kEchoShrink * copy);
        const BattleDrawObject header{BattleDrawTag::Echo + static_cast<u32>(copy) + 8 * echo.serial,
                                      BattleObjectKind::Echo};
        emitPictureCells(frame, order, header, placed(angles, scales, overlayPlace(screen)), echo.cells,
                         colourWord(echo.colour));
    }
}

bool emitTotalPicture(BattleNumbers& numbers, const GteContext& screen, BattleFrameData& frame,
                      std::vector<BattleDrawEntry>& order)
{
    NumberTotal& total = numbers.total;
    std::vector<SpriteCell>& label = total.labelCells;
    label.clear();
    if (!numbers.hudSheet ||
        !numbers.hudSheet->composeFrame(NumberFrame::TotalLabel, total.labelX, total.labelY, label))
        return false;
    for (SpriteCell& cell : label)
        cell.texturePage &= static_cast<u16>(~kBlendBits);
    Matrix still =
        placed({}, {4096, 4096, 4096}, {-(screen.offsetX >> 16), -(screen.offsetY >> 16), screen.projection});
    emitPictureCells(frame, order, {BattleDrawTag::TotalLabel, BattleObjectKind::Total}, still, label,
                     colourWord(NumberColour{}));
    emitPictureCells(frame, order, {BattleDrawTag::TotalDigits, BattleObjectKind::Total},
                     placed({}, total.scales, overlayPlace(screen)), total.cells, colourWord(total.colour));
    return true;
}

} // namespace corvath
