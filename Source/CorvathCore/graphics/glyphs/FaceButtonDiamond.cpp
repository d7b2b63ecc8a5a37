// The glyph bank's work on prompts that show the four face buttons as a diamond.
#include "graphics/glyphs/PromptGlyphBank.h"

#include <algorithm>

namespace corvath {
namespace {

struct Offset {
    int x = 0;
    int y = 0;
};

/// An icon of the diamond: where it is, and how far it has to go.
struct Icon {
    u16 button = 0;
    Offset place{};
    Offset move{};
    // Set once an icon has claimed this place as its target, so that a second claim can be
    // refused.
    bool placeTaken = false;
};

/// By `FacePosition`; the first entry stays empty.
using Diamond = std::array<Icon, 5>;

Icon& iconAt(Diamond& diamond, FacePosition position)
{
    return diamond[static_cast<size_t>(position)];
}

// Null for a primitive that belongs to no icon. Button 0 needs its own test, because `find` would
// match an unused entry, whose button is 0.
const Icon* iconOf(const Diamond& diamond, const GpuPrimitive& primitive)
{
    const auto icon = std::ranges::find(diamond, primitive.faceButton, &Icon::button);
    return primitive.faceButton == 0 || icon == diamond.end() ? nullptr : &*icon;
}

// Only a primitive whose texture tag is the button itself counts as an icon; others that carry its
// `faceButton` merely move with it. Gives nothing when an icon's button has no face position, and
// a diamond with gaps when some buttons are not shown.
std::optional<Diamond> findDiamond(std::span<const GpuPrimitive> primitives, bool swappedLayout)
{
    Diamond diamond;
    for (const GpuPrimitive& primitive : primitives) {
        const u16 button = primitive.faceButton;
        if (button == 0 || primitive.textureTag != button || primitive.shoulderTag != GlyphVariant::Normal)
            continue;
        const FacePosition position = matchNameColumn(ButtonIconStyle::PlayStation,
                                                      consoleButtonName(glyphNumberOfButton(button, swappedLayout)));
        if (position == FacePosition::None)
            return std::nullopt;
        iconAt(diamond, position) = {button, {primitive.vertices[0].x, primitive.vertices[0].y}};
    }
    return diamond;
}

bool overlapOnAxis(const GpuPrimitive& a, int moveA, const GpuPrimitive& b, int moveB, s16 GpuVertex::*axis)
{
    const auto extent = [axis](const GpuPrimitive& polygon, int move) {
        const auto [low, high] =
            std::ranges::minmax(std::span(polygon.vertices).first(polygon.polygonVertexCount()), {}, axis);
        return std::pair(low.*axis + move, high.*axis + move);
    };
    const auto [lowA, highA] = extent(a, moveA);
    const auto [lowB, highB] = extent(b, moveB);
    // Strict, so edges that only touch do not overlap: 0 to 16 and 16 to 32 are apart.
    return lowA < highB && lowB < highA;
}

bool overlap(const GpuPrimitive& a, Offset moveA, const GpuPrimitive& b, Offset moveB)
{
    return overlapOnAxis(a, moveA.x, b, moveB.x, &GpuVertex::x) && overlapOnAxis(a, moveA.y, b, moveB.y, &GpuVertex::y);
}

/// The icons' captions move with them, and may not fit at another place.
bool makesNewOverlap(const Diamond& diamond, std::span<const GpuPrimitive> primitives)
{
    const auto iconOfPolygon = [&](const GpuPrimitive& primitive) {
        return primitive.shape() == gpu::kPolygon ? iconOf(diamond, primitive) : nullptr;
    };
    for (size_t i = 0; i < primitives.size(); ++i) {
        const GpuPrimitive& a = primitives[i];
        const Icon* iconA = iconOfPolygon(a);
        if (!iconA)
            continue;
        for (const GpuPrimitive& b : primitives.subspan(i + 1)) {
            const Icon* iconB = iconOfPolygon(b);
            // Pieces of one icon keep their distance from each other, and a pair that overlapped
            // before the move is no worse for it, so neither counts.
            if (iconB && iconB != iconA && overlap(a, iconA->move, b, iconB->move) && !overlap(a, {}, b, {}))
                return true;
        }
    }
    return false;
}

} // namespace

void PromptGlyphBank::arrangeFaceButtons(std::span<GpuPrimitive> primitives, const PromptGlyphSource& source)
{
    std::optional<Diamond> diamond = findDiamond(primitives, swappedLayout_);
    if (!diamond)
        return;

    // The first loop only plans and may give up at any icon. Vertices change after every check has
    // passed, which makes the move all or nothing.
    bool moves = false;
    for (Icon& icon : *diamond) {
        if (icon.button == 0)
            continue;
        const GlyphSlot& slot = buttonSlot(icon.button, source);
        Icon& target = iconAt(*diamond, matchNameColumn(slot.kind, slot.name));
        // A control that is no face button, or one whose place holds no icon, leads to an entry
        // without a button. The exchange stops two icons from going to the same place.
        if (target.button == 0 || std::exchange(target.placeTaken, true))
            return;
        // With Cross at (100, 120) set to show Circle, which stands at (120, 100), the move is
        // (20, -20).
        icon.move = {target.place.x - icon.place.x, target.place.y - icon.place.y};
        moves = moves || &target != &icon;
    }
    if (!moves || makesNewOverlap(*diamond, primitives))
        return;

    for (GpuPrimitive& primitive : primitives) {
        // Matches by `faceButton` and not by texture tag, so captions are moved too.
        if (const Icon* icon = iconOf(*diamond, primitive)) {
            for (GpuVertex& vertex : primitive.vertices) {
                vertex.x = wrap16(vertex.x + icon->move.x);
                vertex.y = wrap16(vertex.y + icon->move.y);
            }
        }
    }
}

} // namespace corvath
