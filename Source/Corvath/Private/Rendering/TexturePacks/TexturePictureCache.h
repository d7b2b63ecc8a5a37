// The decoded replacement pictures, by key, within a budget of memory. A picture dropped for the budget stays
// usable for as long as the GPU side still holds it, and its size keeps it from being decoded again while it is
// larger than the lookups accept.
#pragma once

#include "Rendering/TexturePacks/TexturePicture.h"

#include <unordered_map>

namespace corvath {

class FTexturePictureCache {
public:
    static constexpr s64 kStrongByteLimit = 256 << 20;
    /// From here on, dead entries are pruned before each new load.
    static constexpr size_t kPruneFrom = 16384;

    struct FEntry {
        FTexturePicturePtr Picture;
        std::weak_ptr<const FTexturePicture> WeakPicture;
        s32 Width = 0;
        s32 Height = 0;
        bool bFailed = false;
        bool bPending = false;
        u64 LastUse = 0;

        bool HoldsPicture() const { return Picture || !WeakPicture.expired(); }
    };

    /// Fills `lookup` and says whether the key is handled, so that the caller starts no load.
    bool LookUpLoadedPicture(TextureKey key, u64 pixelBudget, FTexturePackLookup& lookup);

    /// Drops the least recently used strong pictures until `picture` fits.
    void StoreLoadedPicture(TextureKey key, FTexturePicturePtr picture);

    FEntry& Entry(TextureKey key) { return entries_[key]; }
    /// The key's entry, made if need be, as used now.
    FEntry& Touch(TextureKey key);
    const FEntry* Find(TextureKey key) const;

    void PruneTexturePictureCache();
    void Clear();

    size_t Size() const { return entries_.size(); }
    s64 StrongBytes() const { return strongBytes_; }

private:
    void DropStrongUntil(s64 bytes);

    std::unordered_map<TextureKey, FEntry> entries_;
    u64 useCount_ = 0;
    s64 strongBytes_ = 0;
};

} // namespace corvath
