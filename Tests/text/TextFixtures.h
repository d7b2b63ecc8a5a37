// The sample disc's font and names, and a window to type with them.
#pragma once

#include "Formats/MessageWriter.h"
#include "Support/Mutation.h"
#include "Support/Results.h"
#include "Support/SampleDiscs.h"
#include "text/TextAssets.h"
#include "text/TextContext.h"
#include "text/codec/GameTextCodec.h"
#include "text/window/MessageWindow.h"

#include <gmock/gmock.h>

namespace corvath::test {

using sample::gameText;
using testing::ElementsAre;
using Strings = std::vector<std::string>;

inline const TextAssets& sampleAssets()
{
    static const TextAssets assets = [] {
        const sample::OpenedDisc disc = openSampleDisc();
        return sample::require(buildTextAssets(disc.image, disc.index, disc.executable));
    }();
    return assets;
}

/// The sample font in pixel mode, with one width for all.
inline MessageFont pixelFont(u8 width)
{
    MessageFont::PixelWidths widths;
    widths.fill(width);
    MessageFont font = sampleAssets().font;
    font.setPixelWidths(widths, widths);
    return font;
}

inline std::string spell(std::span<const GlyphPlacement> glyphs)
{
    Bytes text;
    for (const GlyphPlacement& glyph : glyphs)
        appendGlyph(text, glyph.code);
    return decodeGameTextWith(text, fullTextCodec());
}

struct Typist {
    explicit Typist(std::string_view text, s32 width = 70, s32 lines = 3) : window(width, lines)
    {
        window.queueMessage(gameText(text));
    }

    /// What one tick types.
    std::string tick()
    {
        window.tick(context);
        std::string typed;
        for (const GlyphRun& run : window.tickRuns())
            typed += spell(window.glyphsOf(run));
        return typed;
    }

    /// The same for several, with "|" between them.
    std::string ticks(int count)
    {
        std::string typed = tick();
        while (--count > 0)
            typed += "|" + tick();
        return typed;
    }

    /// The visible rows once the window waits for the player.
    Strings page()
    {
        for (int count = 0; count < 5000 && !window.isWaiting(); ++count)
            tick();
        EXPECT_TRUE(window.isWaiting());
        tick();
        Strings rows;
        for (s32 row = 0; row <= window.cursorRow(); ++row)
            rows.push_back(spell(window.line(row).glyphs));
        return rows;
    }

    TextContext context{&sampleAssets().font, &sampleAssets().nameTables};
    MessageWindow window;
};

} // namespace corvath::test
