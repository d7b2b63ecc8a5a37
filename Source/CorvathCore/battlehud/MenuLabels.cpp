// The menus' 22 captions, typed once from the kernel's name tables into cells of their own texture page, and the
// look-up of the names the menus and the result screen type.
#include "battlehud/BattleHud.h"
#include "text/TextContext.h"
#include "text/codec/TextCodes.h"
#include "text/tables/KernelNameTables.h"

namespace corvath {

namespace {

constexpr s32 kLabelNameTable = 18;
constexpr s32 kFirstPlaneZeroEntry = 10, kFirstPlaneOneEntry = 21;
constexpr size_t kCellCount = kMenuLabelCount / 2;
constexpr s16 kCellX = 990, kFirstCellY = 269, kCellHeight = 13, kCellWidth = 30;
constexpr s16 kDigitCellY = 256;
constexpr u8 kLabelU = 120;

} // namespace

// A text that is absent, empty or starts with the end code raises TextMissing and comes back as an
// empty span, so callers test for empty.
ByteSpan BattleHud::nameText(s32 table, s32 entry)
{
    const ByteSpan text =
        textContext && textContext->nameTables ? textContext->nameTables->message(table, entry) : ByteSpan();
    if (text.empty() || text.front() == kTextEnd) {
        setFault(HudFault::TextMissing);
        return {};
    }
    return text;
}

void BattleHud::writeMenuLabels()
{
    if (!textContext)
        return;
    std::array<HudMenuLabel, kMenuLabelCount>& labels = menus.menu.menuLabels;
    // Each cell carries two captions, one per plane: cell 0 takes entries 10 and 21, cell 1 takes
    // 11 and 22. Both must be typed before the upload at the end of the pass.
    for (size_t i = 0; i < kCellCount; ++i) {
        VramImage cell;
        cell.rect = {kCellX, static_cast<s16>(kFirstCellY + kCellHeight * i), kCellWidth, kCellHeight};
        cell.pixels.assign(static_cast<size_t>(kCellWidth * kCellHeight), 0);
        const auto type = [&](s32 entry, s32 plane) -> u8 {
            const ByteSpan text = nameText(kLabelNameTable, entry);
            // A missing caption yields 0 here and the remaining ones are still typed.
            return text.empty() ? 0 : static_cast<u8>(textContext->renderText(menuTextWindow, text, cell, plane));
        };
        // Texture coordinates count from the page corner at 960, 256. Cell 0 at y 269 has v 13,
        // and x 990 lies 30 words in, which is u 120 at four pixels a word.
        const u8 v = static_cast<u8>(kCellHeight + kCellHeight * i);
        labels[i] = {type(kFirstPlaneZeroEntry + static_cast<s32>(i), 0), 0, kLabelU, v};
        labels[kCellCount + i] = {type(kFirstPlaneOneEntry + static_cast<s32>(i), 1), 1, kLabelU, v};
        uploadImage(cell, SourceKind::Text);
    }
    for (size_t d = 0; d < digitImages.size(); ++d) {
        // Works on a copy, so the stored digit keeps its own place. The digits fill the row above
        // the first caption cell.
        VramImage digit = digitImages[d];
        digit.rect.x = static_cast<s16>(kCellX + 2 * d);
        digit.rect.y = kDigitCellY;
        uploadImage(digit, SourceKind::Text);
    }
}

} // namespace corvath
