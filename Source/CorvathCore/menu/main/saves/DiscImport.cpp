// Fetching a disc that the system does not have from outside its folders, from within the disc check: the check's
// message stays up and its second line tells how the fetch goes, as a percentage while it copies.
#include "base/Strings.h"
#include "menu/main/MainMenu.h"
#include "text/codec/AsciiGlyphs.h"
#include "text/codec/GlyphCode.h"

namespace corvath {

namespace {

constexpr s32 kMessageX = 132;
constexpr s32 kMessageY = 160;
constexpr s32 kMessageLines = 3;

u64 percentOf(const DeviceFilesStatus& status)
{
    if (status.total == 0)
        return 0;
    return std::min(status.copied, status.total) * 100 / status.total;
}

} // namespace

MenuScreen MainMenu::importDisc(u8 disc, u8 text, bool& available)
{
    available = false;
    MenuDeviceFiles* files = services.portHost ? services.portHost->deviceFiles() : nullptr;
    if (!files || !files->start(0, {})) {
        playSoundCue(menu_cue::kRefused);
        drawMessageWithLine(text, "Not found in Games.");
        co_return;
    }
    u64 drawnStamp = 0;
    for (bool first = true;; first = false) {
        if (!first)
            co_await suspendUntilNextFrame();
        const DeviceFilesStatus status = files->status();
        if (status.kind == DeviceFilesStatus::Busy)
            continue;
        if (status.kind == DeviceFilesStatus::Copying) {
            if (status.progressStamp != drawnStamp) {
                drawMessageWithLine(text, concat("Copying: ", percentOf(status), "%"));
                drawnStamp = status.progressStamp;
            }
            continue;
        }
        if (services.discSource && services.discSource->requestDisc(disc)) {
            available = true;
            co_return;
        }
        if (status.kind == DeviceFilesStatus::WrongDisc) {
            playSoundCue(menu_cue::kRefused);
            drawMessageWithLine(text, "Not the right disc.");
        } else if (status.kind == DeviceFilesStatus::CopyFailed) {
            playSoundCue(menu_cue::kRefused);
            drawMessageWithLine(text, "Couldn't copy them.");
        } else {
            drawMessageWithLine(text, "Confirm to pick it.");
        }
        co_return;
    }
}

void MainMenu::drawMessageWithLine(u8 text, std::string_view line)
{
    const GlyphCode space = asciiToGlyph(' ').value_or(kFirstGlyph);
    messageLine.clear();
    for (const char character : line)
        appendGlyph(messageLine, asciiToGlyph(character).value_or(space));
    messageLine.push_back(0);
    drawTextColumn(messageTexts, kMessageLines, text, kMessageX, kMessageY, messageLine);
}

} // namespace corvath
