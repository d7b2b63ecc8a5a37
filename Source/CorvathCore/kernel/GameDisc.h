// A disc that the application owns and the kernel reads from: its image and the game's file index on it.
#pragma once

namespace corvath {

struct DiscImage;
struct DiscFileIndex;

/// Owned by the application, which keeps it for longer than the kernel. Empty when it was not given.
struct GameDisc {
    const DiscImage* image = nullptr;
    const DiscFileIndex* fileIndex = nullptr;

    explicit operator bool() const { return image != nullptr; }
    bool operator==(const GameDisc&) const = default;
};

} // namespace corvath
