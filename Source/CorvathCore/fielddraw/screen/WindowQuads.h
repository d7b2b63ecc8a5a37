// The message windows as screen quads: background, face, frame, markers and lines of text.
#pragma once

#include "field/windows/FieldMessageWindows.h"
#include "text/drawing/GlyphRunLayout.h"

namespace corvath {

struct FieldDrawingTables;
struct FieldFrameRecord;
struct FieldView;
struct TexturePiece;

class WindowQuads {
public:
    /// A window is placed for the game's own view. In the free view it is moved, once, to where its speaker is seen.
    void updateWindowAnchors(const FieldState& state, const FieldView& view);

    /// Appends to the record's screen quads and text sprites.
    void addQuads(const FieldState& state, const FieldDrawingTables& tables, FieldFrameRecord& record);

private:
    struct Anchor {
        ScreenPoint shift;
        std::optional<s16> messageCount; ///< Of the message that it was worked out for.
    };

    void addText(const FieldState& state, size_t slot, const FieldDrawingTables& tables, FieldFrameRecord& record);

    std::array<Anchor, kFieldWindowCount> windowAnchors_{};
    GlyphRunLayout layout_;
};

/// Fills `rect` with repeats of a piece, as the console's texture window does. The quads that only `fullRect` has
/// room for are there too, without size, so that their keys hold while a window grows. A `keyBase` of 0 gives none.
void drawTiledPiece(std::vector<ScreenQuad>& quads, PixelRect rect, PixelRect fullRect, const TexturePiece& piece,
                    const QuadTexture& texture, SemiTransparency semiTransparent, u32 keyBase);

} // namespace corvath
