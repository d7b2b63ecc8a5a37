// The picture that the sample game opens with.
#include "kernel/overlays/BootNotice.h"
#include "Formats/DiscBuilder.h"
#include "Formats/LzssPacker.h"
#include "Formats/TimWriter.h"
#include "Game/Font.h"

namespace sample {
namespace {

/// Other tables follow the notice in the executable.
constexpr size_t kPackedRoom = 2252;

// The values index the colour list that drawNotice gives its picture, so the two must keep the
// same order; kGround is the transparent one.
enum Ink { kGround, kGold, kRule, kPaper };

IndexedPicture drawNotice()
{
    IndexedPicture notice(kBootNoticeWidth, kBootNoticeHeight,
                          {kTransparentColour, colourOf(0xFFD070), colourOf(0x506890), colourOf(0xE0E4F0)});
    const auto drawCentred = [&](const IndexedPicture& line, int y) {
        // An odd spare pixel falls to the right, as the halving rounds down.
        notice.draw(line, (notice.width() - line.width()) / 2, y);
    };
    drawCentred(drawLettering("CORVATH", kGold).enlarged(2), 2);
    // Starting at 24 and 48 narrower than the picture, the rule keeps equal margins.
    notice.fillRect({24, 28, kBootNoticeWidth - 48, 1}, kRule);
    drawCentred(drawLettering("An original sample game", kPaper), 34);
    return notice;
}

} // namespace

void addBootNotice(DiscBuilder& disc)
{
    const Bytes packed = packLzss(writeTim(drawNotice(), 0, 0, {}));
    // The limit applies to the packed size, so it can only be checked after packing; exactly 2252
    // bytes still fit.
    if (packed.size() > kPackedRoom)
        refuse("the boot notice packs into ", packed.size(), " bytes and has room for ", kPackedRoom);
    disc.executable().place("the boot notice", kBootNoticeAddress, packed);
}

} // namespace sample
