// The tints that dim the parts of a screen that wait while another part of it is in use, and bring them back.
#include "menu/main/MainMenu.h"

namespace corvath {

namespace {

constexpr Rgb kDimmedColour = Rgb::grey(33);
/// The corners, edges and side bar of a window, not its fill.
constexpr size_t kFramePieces = 15;

} // namespace

void tintPrimitive(GpuPrimitive& primitive, s32 mode)
{
    primitive.command &= static_cast<u8>(~gpu::kRawTexture);
    switch (mode) {
    case 0:
        primitive.command &= static_cast<u8>(~gpu::kSemiTransparent);
        primitive.setColour(kNeutralColour);
        break;
    case 1:
        primitive.command |= gpu::kSemiTransparent;
        primitive.texturePage =
            static_cast<u16>(pageword::kBlendMode.with(primitive.texturePage, static_cast<u32>(BlendMode::Add)));
        primitive.setColour(kDimmedColour);
        break;
    case 2: primitive.setColour(kNeutralColour); break;
    case 3: primitive.setColour(kDimmedColour); break;
    default: break;
    }
}

void MainMenu::tintWindowFrame(s32 window, bool dim)
{
    MenuWindow& frame = windows[static_cast<size_t>(window)];
    for (size_t k = 0; k < kFramePieces; ++k) {
        frame.pieces[k].command &= static_cast<u8>(~gpu::kRawTexture);
        frame.pieces[k].setColour(dim ? kDimmedColour : kNeutralColour);
    }
}

} // namespace corvath
