/*
 * Files a caption for the frame and writes the same words at once through the arena's text writer,
 * filling in its numbers first.
 */
#include "arena/bout/SkirrowCaptionText.h"

#include "arena/menus/SkirrowWordFormat.h"

namespace corvath {

void showCaption(SkirrowArena& arena, const SkirrowCaption& line)
{
    arena.captions.add(line);
    SkirrowText& text = arena.text;
    text.x = line.x;
    text.y = line.y;
    text.scale = line.scale;
    const u32 parity = arena.frameCounter & 1;
    // Words with no percent sign go out as they stand, their numbers ignored.
    const bool filled = line.text.find('%') != std::string_view::npos;
    const std::array<std::string, 2> numbers{filled ? std::to_string(line.numbers[0]) : std::string(),
                                             filled ? std::to_string(line.numbers[1]) : std::string()};
    const std::string words = filled ? formatSkirrowWords(line.text, numbers) : std::string(line.text);
    if (line.centred)
        text.writeCentred(words, parity);
    else
        text.writeLeft(words, parity);
    // The writer is shared, so this line's scale must not carry over to later text.
    text.scale = kSkirrowTextScaleOne;
}

} // namespace corvath
