/*
 * Holds each decoded picture strongly until the byte budget pushes it out, and then only weakly,
 * together with its size. Storing frees room first and then fills the entry; a lookup tries the
 * strong picture, then the weak one, then the size. `useCount_` orders entries by use, and
 * `strongBytes_` must equal the bytes of all strong pictures.
 */
#include "Rendering/TexturePacks/TexturePictureCache.h"

namespace corvath {

bool FTexturePictureCache::LookUpLoadedPicture(TextureKey key, u64 pixelBudget, FTexturePackLookup& lookup)
{
    const auto found = entries_.find(key);
    if (found == entries_.end())
        return false;
    FEntry& entry = found->second;
    entry.LastUse = ++useCount_;
    lookup.bPending = entry.bPending;
    if (entry.bPending || entry.bFailed)
        return true;
    if (entry.Picture) {
        lookup.Picture = entry.Picture;
        return true;
    }
    if (FTexturePicturePtr alive = entry.WeakPicture.lock()) {
        lookup.Picture = std::move(alive);
        return true;
    }
    if (entry.Width == 0)
        return false;
    // False lets the caller decode again. The widening keeps the product from overflowing, and an
    // exact fit is accepted: 8192 x 8192 is 67108864, which is not over a budget of 0x4000000.
    lookup.bOverBudget = pixelBudget < u64(entry.Width) * u64(entry.Height);
    return lookup.bOverBudget;
}

FTexturePictureCache::FEntry& FTexturePictureCache::Touch(TextureKey key)
{
    FEntry& entry = entries_[key];
    entry.LastUse = ++useCount_;
    return entry;
}

const FTexturePictureCache::FEntry* FTexturePictureCache::Find(TextureKey key) const
{
    const auto found = entries_.find(key);
    return found == entries_.end() ? nullptr : &found->second;
}

void FTexturePictureCache::DropStrongUntil(s64 bytes)
{
    while (strongBytes_ + bytes > kStrongByteLimit) {
        FEntry* oldest = nullptr;
        for (auto& [key, entry] : entries_) {
            if (entry.Picture && (!oldest || entry.LastUse < oldest->LastUse))
                oldest = &entry;
        }
        // Nothing is left to drop, so a picture above the whole limit is still stored.
        if (!oldest)
            return;
        strongBytes_ -= static_cast<s64>(oldest->Picture->Bytes());
        oldest->Picture.reset();
    }
}

void FTexturePictureCache::StoreLoadedPicture(TextureKey key, FTexturePicturePtr picture)
{
    const auto bytes = static_cast<s64>(picture->Bytes());
    DropStrongUntil(bytes);
    FEntry& entry = entries_[key];
    // Looked at after the dropping, which may have released this key's old picture and taken off
    // its bytes already.
    if (entry.Picture)
        strongBytes_ -= static_cast<s64>(entry.Picture->Bytes());
    strongBytes_ += bytes;
    entry.Width = picture->Width;
    entry.Height = picture->Height;
    entry.WeakPicture = picture;
    entry.Picture = std::move(picture);
    entry.bFailed = false;
    entry.LastUse = ++useCount_;
}

void FTexturePictureCache::PruneTexturePictureCache()
{
    if (entries_.size() < kPruneFrom)
        return;
    // Failures and remembered sizes go too, so a later lookup of those keys finds nothing.
    std::erase_if(entries_, [](const auto& item) { return !item.second.HoldsPicture() && !item.second.bPending; });
}

void FTexturePictureCache::Clear()
{
    entries_.clear();
    strongBytes_ = 0;
}

} // namespace corvath
