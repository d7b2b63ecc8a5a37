/*
 * Answers texture lookups with replacement pictures and writes captured textures to files. A
 * lookup asks the cache, and on a miss submits a job and reports the picture as pending;
 * CollectTexturePackLoads later moves finished results into the cache, so pending pictures arrive
 * only when it is called. Configure drains the running loads and writes, empties the cache and the
 * index, and submits a new listing, which TakeListedIndex puts in place. No lock guards the
 * members here, so calls to these methods must not overlap.
 */
#include "Rendering/TexturePacks/TexturePacks.h"

#include "CorvathLog.h"
#include "Rendering/TexturePacks/TexturePaths.h"
#include "Rendering/TexturePacks/TexturePngFiles.h"
#include "base/Sha1.h"
#include "base/Strings.h"
#include "graphics/texture/TextureDecoding.h"

#include <chrono>
#include <utility>

namespace corvath {
namespace fs = std::filesystem;
namespace {

bool IsReady(const auto& future)
{
    return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

bool SameSettings(const FTexturePackSettings& a, const FTexturePackSettings& b)
{
    return equalsIgnoringCase(a.TexturesFolder.string(), b.TexturesFolder.string()) &&
           a.bReplacementsOn == b.bReplacementsOn && a.bCaptureOn == b.bCaptureOn && a.CategoryMask == b.CategoryMask;
}

/// Captures are written below the textures folder, which the write is checked against once its links are resolved;
/// so neither it nor the Assets folder that holds it may be a link, or the pictures would land wherever it leads.
bool IsLinkedAssetFolder(fs::path texturesFolder)
{
    // A trailing separator leaves an empty file name, and the parent of "Assets/Textures/" is then
    // "Assets/Textures" itself; without this step the second test would look at the same folder
    // again and not at the one above.
    if (!texturesFolder.has_filename())
        texturesFolder = texturesFolder.parent_path();
    std::error_code error;
    return fs::is_symlink(fs::symlink_status(texturesFolder, error)) ||
           fs::is_symlink(fs::symlink_status(texturesFolder.parent_path(), error));
}

} // namespace

FTexturePacks::FTexturePacks() = default;

FTexturePacks::~FTexturePacks()
{
    WaitForTextureCaptureWrites();
    WaitForTexturePackLoads(-1);
}

void FTexturePacks::Configure(const FTexturePackSettings& settings)
{
    // configured_ lets the first call through even when its settings equal the initial ones.
    if (configured_ && SameSettings(settings, settings_))
        return;
    WaitForTextureCaptureWrites();
    // Must come before the clearing below: a load from the old folder that was collected later
    // would put its picture into the new cache.
    WaitForTexturePackLoads(-1);
    configured_ = true;
    settings_ = settings;
    canonicalFolder_ = WeaklyCanonicalPath(settings.TexturesFolder);
    ++packGeneration_;
    toldOfLinkedFolder_ = false;
    cache_.Clear();
    index_.Reset();
    // Set here for the empty index and again on the listed one, since taking the listing replaces
    // the whole object.
    index_.BeetlePack.CategoryMask = settings.CategoryMask;
    // A listing of earlier settings that is still under way is dropped: its index is nobody's.
    listedIndex_ = {};
    if (settings.bReplacementsOn) {
        listedIndex_ = listings_.submit([settings, canonical = canonicalFolder_] {
            FTexturePackIndex index;
            index.Load(settings.TexturesFolder, canonical, kOriginalFolder);
            index.BeetlePack.CategoryMask = settings.CategoryMask;
            return index;
        });
    }
    RefreshCapturedKeys();
}

void FTexturePacks::WaitForTexturePackIndex()
{
    // Once the listing has been taken its future is empty, and waiting on that would be undefined.
    if (listedIndex_.valid())
        listedIndex_.wait();
    TakeListedIndex();
}

void FTexturePacks::TakeListedIndex()
{
    if (!platform::isReady(listedIndex_))
        return;
    // Nothing was loaded from the empty index that this replaces, so the cache holds nothing of it.
    index_ = listedIndex_.get();
    ++packGeneration_;
}

FTexturePackLookup FTexturePacks::FindTexturePackPicture(TextureKey key, u32 drawnWidth, u32 drawnHeight,
                                                         u64 pixelBudget)
{
    FTexturePackLookup lookup;
    if (!settings_.bReplacementsOn || !index_.Holds(key) || cache_.LookUpLoadedPicture(key, pixelBudget, lookup))
        return lookup;
    cache_.PruneTexturePictureCache();
    // The dereference holds because Holds and MakeLoader look in the same two maps.
    StartTexturePackLoad(key, index_.SheetOf(key), *index_.MakeLoader(key, drawnWidth, drawnHeight, pixelBudget));
    lookup.bPending = true;
    return lookup;
}

FTexturePackLookup FTexturePacks::FindBeetlePackPicture(const Vram& vram, const TextureRef& texture, TextureKey key,
                                                        u64 pixelBudget)
{
    FTexturePackLookup lookup;
    if (!settings_.bReplacementsOn || index_.BeetlePack.Empty())
        return lookup;
    std::optional<FBeetleMatches> matched = index_.BeetlePack.Match(vram, texture, key);
    if (!matched || cache_.LookUpLoadedPicture(matched->CompositeKey, pixelBudget, lookup))
        return lookup;
    cache_.PruneTexturePictureCache();
    const TextureKey composite = matched->CompositeKey;
    // MakeBeetleLoader runs now, while the closure is built, so it is given VRAM on the calling
    // thread and only the composing is left to the task. The result is cached under the composite
    // key, not the texture's own, and the -1 keeps the load from being shared as a sheet's.
    StartTexturePackLoad(composite, -1,
                         [composite, job = MakeBeetleLoader(index_.BeetlePack, vram, texture,
                                                            std::move(matched->Matches), pixelBudget)] {
                             FTexturePackLoadResult result{.Key = composite, .Picture = ComposeBeetlePicture(job)};
                             result.bFailed = !result.Picture;
                             result.Width = result.Picture ? result.Picture->Width : 0;
                             result.Height = result.Picture ? result.Picture->Height : 0;
                             return result;
                         });
    lookup.bPending = true;
    return lookup;
}

void FTexturePacks::StartTexturePackLoad(TextureKey key, s32 sheetIndex, FTexturePackLoadJob job)
{
    cache_.Touch(key).bPending = true;

    // One decode of a sheet serves every key of it that is asked for meanwhile.
    if (sheetIndex != -1) {
        const auto sameSheet = std::ranges::find(inFlightLoads_, sheetIndex, &FInFlightLoad::SheetIndex);
        // The new job is dropped without being run, and the key waits for the load under way,
        // which can bring it among its ExtraPictures. It must be in Keys, or TakeLoadResult would
        // not clear its bPending.
        if (sameSheet != inFlightLoads_.end())
            return sameSheet->Keys.push_back(key);
    }
    inFlightLoads_.push_back({loads_.submit(std::move(job)), {key}, sheetIndex});
    ++packLoadsStarted_;
}

int FTexturePacks::CollectTexturePackLoads()
{
    TakeListedIndex();
    for (auto load = inFlightLoads_.begin(); load != inFlightLoads_.end();) {
        if (!IsReady(load->Result)) {
            ++load;
            continue;
        }
        FInFlightLoad done = std::move(*load);
        load = inFlightLoads_.erase(load);
        TakeLoadResult(done);
    }
    return static_cast<int>(inFlightLoads_.size());
}

void FTexturePacks::TakeLoadResult(FInFlightLoad& load)
{
    const FTexturePackLoadResult result = load.Result.get();
    for (const auto& [key, picture] : result.ExtraPictures) {
        // Only the keys that the index gives to this sheet: a lone picture or an earlier sheet keeps its own.
        if (index_.SheetOf(key) != load.SheetIndex)
            continue;
        const FTexturePictureCache::FEntry* entry = cache_.Find(key);
        if (!entry || !entry->HoldsPicture())
            cache_.StoreLoadedPicture(key, picture);
    }
    if (result.Picture)
        cache_.StoreLoadedPicture(result.Key, result.Picture);
    for (const TextureKey key : load.Keys) {
        FTexturePictureCache::FEntry& entry = cache_.Entry(key);
        entry.bPending = false;
        if (entry.HoldsPicture())
            continue;
        // A result's size and failure describe only the key it was loaded for. A lone picture over
        // the budget thus leaves its size here, while a key that joined a sheet's load and got no
        // picture is marked failed at 0 x 0.
        const bool own = key == result.Key;
        entry.bFailed = own ? result.bFailed : true;
        entry.Width = own ? result.Width : 0;
        entry.Height = own ? result.Height : 0;
    }
}

bool FTexturePacks::WaitForTexturePackLoads(double seconds)
{
    if (seconds < 0) {
        for (FInFlightLoad& load : inFlightLoads_)
            load.Result.wait();
    } else {
        // One deadline covers all loads together: with 0.1 seconds, a first load that takes 0.08
        // leaves 0.02 for the rest. With 0 the loop ends at once, and only what has already
        // finished is collected.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (FInFlightLoad& load : inFlightLoads_) {
            if (std::chrono::steady_clock::now() >= deadline ||
                load.Result.wait_until(deadline) == std::future_status::timeout)
                break;
        }
    }
    return CollectTexturePackLoads() == 0;
}

// CaptureTexture does not ask this itself, so its caller has to, or the limit is not kept.
// Finished writes leave the list here or in WaitForTextureCaptureWrites.
bool FTexturePacks::HasRoomForTextureCapture()
{
    std::erase_if(captureWrites_, [](const std::future<bool>& write) { return IsReady(write); });
    return captureWrites_.size() < kCaptureWritesAtOnce;
}

fs::path FTexturePacks::CapturedPath(TextureKey key) const
{
    // The listing leaves out kOriginalFolder, so captures are not taken for replacements. The key
    // in the file name is what RefreshCapturedKeys reads back.
    return settings_.TexturesFolder / kOriginalFolder / "captured" / (formatHexKey(key) + ".png");
}

void FTexturePacks::CaptureTexture(TextureKey key, const RgbaImage& image)
{
    // The key is marked before its write is queued, so a texture met again meanwhile is not queued
    // twice.
    if (!settings_.bCaptureOn || !capturedKeys_.insert(key).second)
        return;
    // The folder is asked at every capture, since it is not watched; a linked one is told of once.
    if (IsLinkedAssetFolder(settings_.TexturesFolder)) {
        if (!std::exchange(toldOfLinkedFolder_, true))
            LogCorvath.warning("Texture path contains a link or leaves its assets folder: %s",
                               settings_.TexturesFolder.string().c_str());
        return;
    }
    captureWrites_.push_back(
        captures_.submit([path = CapturedPath(key), folder = canonicalFolder_, rgba = image.texels,
                          size = platform::Size{static_cast<int>(image.width), static_cast<int>(image.height)}] {
            return WriteTexturePng(path, folder, rgba, size, false);
        }));
}

void FTexturePacks::WaitForTextureCaptureWrites()
{
    for (std::future<bool>& write : captureWrites_)
        write.wait();
    captureWrites_.clear();
}

// The keys found on disk seed the set, so that textures captured in an earlier run are not queued
// again.
void FTexturePacks::RefreshCapturedKeys()
{
    capturedKeys_.clear();
    if (!settings_.bCaptureOn)
        return;
    const fs::path original = settings_.TexturesFolder / kOriginalFolder;
    // What a walk that fails finds is kept: a capture never replaces a file, so a key missed is only written once more.
    (void)WalkTextureFolder(original, [&](const fs::directory_entry& entry) {
        std::error_code error;
        if (!entry.is_regular_file(error) || !HasExtension(entry.path(), "png"))
            return;
        if (const std::optional<u64> key = parseHexKeySuffix(entry.path().stem().string()))
            capturedKeys_.insert(*key);
    });
}

} // namespace corvath
