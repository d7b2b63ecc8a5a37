// Gathers the textures that a frame draws and keeps their replacements in the mirror's tables.
#include "Rendering/DrawList/ScreenDrawListData.h"
#include "Rendering/Field/FieldScene.h"
#include "Rendering/TexturePacks/TexturePacks.h"
#include "Rendering/VramMirror.h"
#include "graphics/screen/ScreenQuad.h"
#include "graphics/vram/Vram.h"

#include <algorithm>

namespace corvath {
namespace {

/// Whether [a0, a1) and [b0, b1) overlap on a line that wraps at `period`.
bool SpansOverlap(int a0, int a1, int b0, int b1, int period)
{
    // Starts must lie in [0, period), while ends may run past it. With a period of 1024, [1000,
    // 1050) and [0, 40) meet through the last test: 0 + 1024 < 1050.
    return (a0 < b1 && b0 < a1) || a0 + period < b1 || b0 + period < a1;
}

// Shared edges count as contained, so a window equal to a known use adds nothing.
bool Contains(const TextureRef& outer, const TextureRef& inner)
{
    return outer.flags == inner.flags && outer.u <= inner.u && outer.v <= inner.v &&
           outer.u + outer.width >= inner.u + inner.width && outer.v + outer.height >= inner.v + inner.height;
}

/// Texel-window polygons are looked up by their window; others by their page.
constexpr u32 kWindowUse = FFieldPolygon::kSprite;
constexpr u32 kRepeats = FFieldPolygon::kRepeatingWindow;

} // namespace

// Collects uses in stages, each relying on the one before: listed textures, polygon windows they
// do not contain, then pages whose flags no use has yet. With replacement and capture both off it
// returns false without calling FollowVram.
bool FVramMirror::FollowVramWithReplacements(FTexturePacks& packs, int maxTextureSize, const Vram& vram,
                                             const FTextureUses& uses)
{
    if (!packs.ReplacementsOn() && !packs.CaptureOn()) {
        // Pictures found while replacement was on must not outlast it.
        FollowReplacements(packs, maxTextureSize, vram, {}, {});
        return false;
    }
    frameUses_.clear();
    useFlags_.clear();
    pageFlags_.clear();
    if (uses.Scenery)
        frameUses_.insert(frameUses_.end(), uses.Scenery->TextureKeys.begin(), uses.Scenery->TextureKeys.end());
    for (const RegionTextureRef& use : uses.ModelUses)
        frameUses_.push_back(use.texture);
    frameUses_.insert(frameUses_.end(), uses.Extra.begin(), uses.Extra.end());
    for (const FScreenDrawListData* list : uses.DrawLists) {
        frameUses_.insert(frameUses_.end(), list->TextureRefs.begin(), list->TextureRefs.end());
        frameUses_.insert(frameUses_.end(), list->BackdropTextureRefs.begin(), list->BackdropTextureRefs.end());
    }
    for (const FScreenDrawListData* list : uses.DrawLists) {
        for (const FFieldPolygon& polygon : list->DynamicPolygons) {
            if (!polygon.IsTextured())
                continue;
            // Passes only polygons with the window bit set and the repeat bit clear; one with both
            // bits goes by its page.
            if ((polygon.Flags & (kWindowUse | kRepeats)) != kWindowUse) {
                pageFlags_.push_back(polygon.Texture);
                continue;
            }
            const TexelBounds window = polygon.Window();
            const TextureRef use =
                makeTextureRef(polygon.Texture, window.left, window.top, window.right, window.bottom);
            if (std::ranges::none_of(list->TextureRefs, [&](const TextureRef& known) { return Contains(known, use); }))
                frameUses_.push_back(use);
        }
    }
    for (const std::vector<ScreenQuad>* quads : uses.Quads) {
        for (const ScreenQuad& quad : *quads) {
            if (quad.texture)
                pageFlags_.push_back(encodeTextureFlags(quad.texture->page, quad.texture->clut));
        }
    }

    for (const TextureRef& use : frameUses_)
        useFlags_.push_back(use.flags);
    // Sorted for the binary search below, so it must follow the last use added from lists and
    // polygons. Duplicates do no harm here, whereas pageFlags_ loses its own so that no page is
    // expanded twice.
    std::ranges::sort(useFlags_);
    std::ranges::sort(pageFlags_);
    pageFlags_.erase(std::ranges::unique(pageFlags_).begin(), pageFlags_.end());
    for (const u32 flags : pageFlags_) {
        if (std::ranges::binary_search(useFlags_, flags))
            continue;
        const size_t before = frameUses_.size();
        listRegionsInTexturePage(vram.regions(), flags, frameUses_);
        // An unchanged size means that no known region lies in the page, so the page as a whole
        // stands in.
        if (frameUses_.size() == before)
            frameUses_.push_back(makePageTextureRef(flags));
    }
    if (packs.ReplacementsOn() && packs.HasBeetlePictures()) {
        // The call below appends to the vector being walked. The count taken beforehand keeps new
        // entries from being expanded in turn, and the copy of the use survives a reallocation.
        const size_t gathered = frameUses_.size();
        for (size_t i = 0; i < gathered; ++i) {
            const TextureRef use = frameUses_[i];
            if (use == makePageTextureRef(use.flags))
                packs.AppendReplacedRegions(vram, use, frameUses_);
        }
    }
    FollowReplacements(packs, maxTextureSize, vram, frameUses_, uses.ModelUses);
    return FollowVram(vram);
}

void FVramMirror::FollowReplacements(FTexturePacks& packs, int maxTextureSize, const Vram& vram,
                                     std::span<const TextureRef> uses, std::span<const RegionTextureRef> modelUses)
{
    if (packs.ReplacementsOn() || packs.CaptureOn()) {
        const auto touches = [this](const TextureRef& use, bool modelUse) {
            return TouchesGpuDrawnArea(use, modelUse);
        };
        // The tables are touched only when the list changed, and are created at the first change,
        // so scenes without replacements allocate none.
        if (replacements_.Gather(packs, vram, uses, modelUses, touches)) {
            if (!replacementTables_)
                replacementTables_ = std::make_unique<FTextureReplacementTables>(maxTextureSize);
            replacementTables_->Update(replacements_.Replacements());
        }
        replacementsActive_ = !replacements_.Replacements().empty();
    } else if (replacementsActive_) {
        // Runs once after switching off, because the flag is cleared at the end. The empty update
        // drops all views and maps, while the atlas and its pictures remain.
        replacements_.Clear();
        if (replacementTables_)
            replacementTables_->Update({});
        replacementsActive_ = false;
    }
}

bool FVramMirror::TouchesGpuDrawnArea(const TextureRef& use, bool modelUse) const
{
    if (GpuDrawnAreas.empty())
        return false;
    const VramRect rect = use.vramRect();
    const TexturePage page = decodeTextureFlagsPage(use.flags);
    const ClutPosition clut = decodeTextureFlagsClut(use.flags);
    // The palette matters only where texels are indices, and not for model uses, which bring
    // palettes of their own.
    const bool testsClut = page.depth != TexelDepth::Bits15 && !modelUse && clut.y < kVramHeight;
    const int clutEnd = clut.x + paletteSize(page.depth);
    const int useX = rect.x, useX1 = useX + std::min<int>(rect.width, kVramWidth);
    const int useY = rect.y % kVramHeight, useY1 = useY + std::min<int>(rect.height, kVramHeight);
    for (const VramRect& area : GpuDrawnAreas) {
        if (area.width <= 0)
            continue;
        // Starts are brought into VRAM but ends left unwrapped, as SpansOverlap expects; the cap
        // on the size stops an area at one full lap.
        const int x = area.x % kVramWidth, x1 = x + std::min<int>(area.width, kVramWidth);
        const int y = area.y % kVramHeight, y1 = y + std::min<int>(area.height, kVramHeight);
        if (rect.y < kVramHeight && rect.width > 0 && rect.height > 0 && SpansOverlap(x, x1, useX, useX1, kVramWidth) &&
            SpansOverlap(y, y1, useY, useY1, kVramHeight))
            return true;
        // The palette is a single row, so its vertical test is a point in a span. If VRAM has 512
        // rows, an area from 500 with height 20 ends at 520 and also covers palette row 3, as 3 +
        // 512 < 520.
        if (testsClut && SpansOverlap(x, x1, clut.x, clutEnd, kVramWidth) &&
            ((y <= clut.y && clut.y < y1) || clut.y + kVramHeight < y1))
            return true;
    }
    return false;
}

} // namespace corvath
