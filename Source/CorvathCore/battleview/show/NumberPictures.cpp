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

/// The numbers and the total's digits are laid out in a picture twice the screen's size: their places are twice
/// their points' offsets from the screen offset and their scale words double them. Drawn at half that size about
/// the screen offset, at the projection distance, each stands on its point at its cells' own size: a popup on its
/// fighter, the echoes and the total's digits at (160, 70). The total's label is placed on the screen itself.
Matrix inHalfScalePicture(const ShortVector& angles, const std::array<s16, 3>& scales, s32 doubledX, s32 doubledY,
                          const GteContext& screen)
{
    Matrix transform = scaleMatrixRows(placed(angles, scales, {}), {2048, 2048, 4096});
    transform.t = {doubledX / 2, doubledY / 2, screen.projection};
    return transform;
}

/// Where the echoes and the total's digits stand, in the doubled picture.
Matrix overlayPlace(const ShortVector& angles, const std::array<s16, 3>& scales, const GteContext& screen)
{
    return inHalfScalePicture(angles, scales, 320 - 2 * (screen.offsetX >> 16), 140 - 2 * (screen.offsetY >> 16),
                              screen);
}

} // namespace

void emitPopupPicture(const NumberPopup& popup, const GteContext& screen, BattleFrameData& frame,
                      std::vector<BattleDrawEntry>& order)
{
    const ProjectedVertex point = projectVertex(
        screen, {static_cast<s16>(popup.x >> 16), static_cast<s16>(popup.y >> 16), static_cast<s16>(popup.z >> 16)});
    const Matrix transform = inHalfScalePicture(popup.angles, popup.scales, 2 * (point.x - (screen.offsetX >> 16)),
                                                2 * (point.y - (screen.offsetY >> 16)), screen);
    const BattleDrawObject header{BattleDrawTag::Popup + popup.serial, BattleObjectKind::Popup};
    emitPictureCells(frame, order, header, transform, popup.cells, colourWord(popup.colour));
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
        emitPictureCells(frame, order, header, overlayPlace(angles, scales, screen), echo.cells,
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
                     overlayPlace({}, total.scales, screen), total.cells, colourWord(total.colour));
    return true;
}

} // namespace corvath
