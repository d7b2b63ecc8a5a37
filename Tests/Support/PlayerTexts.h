// A disc's outside assets that hold the player's texts and nothing else of theirs.
#pragma once

#include "disc/overlays/ExternalAssets.h"
#include "text/overrides/TextOverrides.h"

#include <memory>

namespace corvath::test {

struct PlayerTexts : ExternalAssets {
    Result<std::optional<Bytes>> readFile(const DiscFileRecord&) const override { return std::optional<Bytes>(); }
    Result<bool> readMovieReplacement(u32, std::span<u8>) override { return false; }
    Result<std::optional<Bytes>> readMusicReplacement(u64) const override { return std::nullopt; }
    std::shared_ptr<const TextOverrides> textOverrides() const override { return text; }
    std::shared_ptr<const FontOverride> fontOverride() const override { return nullptr; }

    std::shared_ptr<const TextOverrides> text = std::make_shared<TextOverrides>();
};

} // namespace corvath::test
