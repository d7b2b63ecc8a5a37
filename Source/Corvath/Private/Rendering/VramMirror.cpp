/*
 * Uploads a `Vram` to the GPU when its serial or generation differs from the last upload, and
 * keeps two separate records of what changed, one for upscaling and one for the decoded texels.
 * Marks gather in each record over any number of uploads until its reader takes them and leaves it
 * empty. Draws queued by other code wait here until a picture runs them, and they mark the decoded
 * texels as changed too.
 */
#include "Rendering/VramMirror.h"

#include "graphics/vram/Vram.h"

#include <algorithm>
#include <cstring>

namespace corvath {

FVramMirror::FVramMirror()
    : vramTexture_({"PlayStationVram", {kVramWidth, kVramRows}, platform::PixelFormat::R16Uint}),
      edgesTexture_({"PlayStationVramEdges", {kVramWidth, kVramRows}, platform::PixelFormat::R8Uint})
{
}

bool FVramMirror::FollowVram(const Vram& vram)
{
    // Generations can be compared only within one serial, so another `Vram` counts as wholly
    // changed, as do the first upload and a forced one.
    const bool continues = hasUploaded_ && vram.serial() == vramSerial_ && !forceFull_;
    if (continues && vram.generation() == generation_)
        return false;

    // A copy of a `Vram` keeps its serial, so an older generation may come back.
    NoteChangedCells(vram, !continues || vram.generation() < generation_);
    // Both notes ask for the changes since `generation_`, so they have to run before it moves on
    // below.
    NoteTexelChanges(vram, !continues || vram.generation() < generation_);
    hasUploaded_ = true;
    forceFull_ = false;
    vramSerial_ = vram.serial();
    generation_ = vram.generation();

    vramTexture_.upload(vram.pixels());
    if (keepChanges_) {
        edgesTexture_.upload(vram.edges());
        edgesReady_ = true;
    }
    return true;
}

void FVramMirror::NoteChangedCells(const Vram& vram, bool everything)
{
    if (everything)
        return changedCells_.fill(~u64{0});
    const ChangedCells cells = vram.changedCellsSince(generation_);
    for (size_t row = 0; row < cells.size(); ++row)
        changedCells_[row] |= cells[row];
}

void FVramMirror::NoteTexelChanges(const Vram& vram, bool everything) const
{
    if (!decodedTexels_)
        return;
    const std::span<const u16> pixels = vram.pixels();
    const size_t firstExtra = size_t{kVramHeight} * kVramWidth;
    const std::span<const u16> extraRows = pixels.subspan(firstExtra);
    // The first upload after the decoder was made finds no saved rows, so the sizes differ and
    // everything is marked.
    if (everything || uploadedExtraRows_.size() != extraRows.size()) {
        texelChanges_.fill(~u64{0});
    } else {
        const ChangedCells cells = vram.changedCellsSince(generation_);
        for (size_t row = 0; row < cells.size(); ++row)
            texelChanges_[row] |= cells[row];
        // Compares a whole row first, and searches only a row that differs cell by cell.
        for (int y = 0; y < kVramRows - kVramHeight; ++y) {
            const size_t start = static_cast<size_t>(y) * kVramWidth;
            const u16* now = extraRows.data() + start;
            const u16* before = uploadedExtraRows_.data() + start;
            if (std::memcmp(now, before, kVramWidth * sizeof(u16)) == 0)
                continue;
            for (int x = 0; x < kVramWidth; x += kCellWidth) {
                if (std::memcmp(now + x, before + x, kCellWidth * sizeof(u16)) != 0)
                    MarkVramChanges(texelChanges_, VramRect::of(x, kVramHeight + y, kCellWidth, 1));
            }
        }
    }
    // Saved even when everything was marked, so that the next upload has rows to compare with.
    uploadedExtraRows_.assign(extraRows.begin(), extraRows.end());
    // The upload also takes back what passes drew.
    NoteGpuDrawnAreas();
}

void FVramMirror::NoteGpuDrawnAreas() const
{
    if (!decodedTexels_)
        return;
    for (const VramRect& area : GpuDrawnAreas)
        MarkVramChanges(texelChanges_, area);
}

std::optional<FDecodedTexelTiles> FVramMirror::DecodeTexels(platform::Gpu& gpu, std::span<const FTexelUse> uses) const
{
    if (!decodedTexels_)
        decodedTexels_ = std::make_unique<FDecodedTexels>();
    decodedTexels_->NoteChanges(std::exchange(texelChanges_, {}));
    return decodedTexels_->Update(gpu, vramTexture_, uses);
}

void FVramMirror::SetKeepChanges(bool on)
{
    if (on == keepChanges_)
        return;
    // Turning this on forces the next `FollowVram` to upload even an unchanged VRAM, as its edge
    // bytes are not on the GPU yet.
    keepChanges_ = forceFull_ = on;
    if (!on) {
        edgesReady_ = false;
        doubledTexels_ = {};
        upscaledTexels_ = {};
    }
}

void FVramMirror::EnqueueDraw(std::function<void(platform::Gpu& gpu, platform::Texture& vram)> draw)
{
    // The queue stores the texture's address, so the mirror must not move while draws wait.
    enqueuedDraws_.push_back([draw = std::move(draw), vram = &vramTexture_](platform::Gpu& gpu) { draw(gpu, *vram); });
}

void FVramMirror::RunEnqueuedDraws(platform::Gpu& gpu) const
{
    if (enqueuedDraws_.empty())
        return;
    // The queue is emptied before the first draw runs, so a draw that enqueues another leaves it
    // for the next call.
    for (const std::function<void(platform::Gpu&)>& draw : std::exchange(enqueuedDraws_, {}))
        draw(gpu);
    // With no areas listed, nothing tells where the draws went, so all texels count as changed.
    if (GpuDrawnAreas.empty() && decodedTexels_)
        texelChanges_.fill(~u64{0});
    NoteGpuDrawnAreas();
}

} // namespace corvath
