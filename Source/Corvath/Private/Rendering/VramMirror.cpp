#include "Rendering/VramMirror.h"

#include "graphics/vram/Vram.h"

namespace corvath {

FVramMirror::FVramMirror()
    : vramTexture_({"PlayStationVram", {kVramWidth, kVramRows}, platform::PixelFormat::R16Uint}),
      edgesTexture_({"PlayStationVramEdges", {kVramWidth, kVramRows}, platform::PixelFormat::R8Uint})
{
}

bool FVramMirror::FollowVram(const Vram& vram)
{
    const bool continues = hasUploaded_ && vram.serial() == vramSerial_ && !forceFull_;
    if (continues && vram.generation() == generation_)
        return false;

    // A copy of a `Vram` keeps its serial, so an older generation may come back.
    NoteChangedCells(vram, !continues || vram.generation() < generation_);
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

void FVramMirror::SetKeepChanges(bool on)
{
    if (on == keepChanges_)
        return;
    keepChanges_ = forceFull_ = on;
    if (!on) {
        edgesReady_ = false;
        doubledTexels_ = {};
        upscaledTexels_ = {};
    }
}

void FVramMirror::EnqueueDraw(std::function<void(platform::Gpu& gpu, platform::Texture& vram)> draw)
{
    enqueuedDraws_.push_back([draw = std::move(draw), vram = &vramTexture_](platform::Gpu& gpu) { draw(gpu, *vram); });
}

void FVramMirror::RunEnqueuedDraws(platform::Gpu& gpu) const
{
    for (const std::function<void(platform::Gpu&)>& draw : std::exchange(enqueuedDraws_, {}))
        draw(gpu);
}

} // namespace corvath
