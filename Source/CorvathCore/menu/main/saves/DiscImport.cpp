// Fetching a disc that the system does not have from outside its folders, from within the disc check: the check's
// message stays up and its second line tells how the fetch goes, as a percentage while it copies.
#include "base/Strings.h"
#include "menu/base/DeviceFiles.h"
#include "menu/main/MainMenu.h"
#include "text/codec/AsciiGlyphs.h"
#include "text/codec/GlyphCode.h"

namespace corvath {

namespace {

constexpr s32 kMessageX = 132;
constexpr s32 kMessageY = 160;
constexpr s32 kMessageLines = 3;

u64 percentOf(const DeviceFileStatus& status)
{
    if (status.bytesTotal == 0)
        return 0;
    return std::min(status.bytesDone, status.bytesTotal) * 100 / status.bytesTotal;
}

} // namespace

MenuScreen MainMenu::importDisc(u8 disc, u8 text, bool& available)
{
    available = false;
    DeviceFiles* files = services.portHost ? services.portHost->deviceFiles() : nullptr;
    if (!files || !files->start(DeviceJobKind::AddDiscImages, {})) {
        playSoundCue(menu_cue::kRefused);
        drawMessageWithLine(text, "Not found in Games.");
        co_return;
    }
    u64 drawnStamp = 0;
    for (bool first = true;; first = false) {
        if (!first)
            co_await suspendUntilNextFrame();
        const DeviceFileStatus status = files->status();
        if (status.state == DeviceJobState::WaitingForPicker)
            continue;
        if (status.state == DeviceJobState::Working) {
            if (status.generation != drawnStamp) {
                drawMessageWithLine(text, concat("Copying: ", percentOf(status), "%"));
                drawnStamp = status.generation;
            }
            continue;
        }
        if (services.discSource && services.discSource->requestDisc(disc)) {
            available = true;
            co_return;
        }
        // A copy that finished without bringing the disc brought another one.
        if (status.state == DeviceJobState::Finished) {
            playSoundCue(menu_cue::kRefused);
            drawMessageWithLine(text, "Not the right disc.");
        } else if (status.state == DeviceJobState::Failed) {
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
