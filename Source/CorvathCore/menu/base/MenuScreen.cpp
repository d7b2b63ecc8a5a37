/*
 * Stores the arena's address in each block's header, so the static release finds its arena from
 * the frame alone; release only lowers the used count, which is why frames must leave in reverse
 * order.
 */
#include "menu/base/MenuScreen.h"

#include <cstring>

namespace corvath {

MenuArena::MenuArena() : bytes_(std::make_unique<std::byte[]>(kSize))
{
    std::memset(bytes_.get(), 0, kSize);
}

void* MenuArena::take(size_t frameSize) noexcept
{
    // A 100-byte frame takes 128 bytes: header plus frame, rounded up to 16.
    const size_t size = blockSize(frameSize);
    if (size > kSize - used_)
        return nullptr;
    std::byte* block = bytes_.get() + used_;
    used_ += size;
    MenuArena* self = this;
    std::memcpy(block, &self, sizeof self);
    return block + kBlockHeader;
}

void MenuArena::giveBack(void* frame, size_t frameSize) noexcept
{
    MenuArena* arena = nullptr;
    std::memcpy(&arena, static_cast<std::byte*>(frame) - kBlockHeader, sizeof arena);
    arena->used_ -= blockSize(frameSize);
}

MenuScreen& MenuScreen::operator=(MenuScreen&& other) noexcept
{
    if (this != &other) {
        if (handle_)
            handle_.destroy();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

MenuScreen::~MenuScreen()
{
    if (handle_)
        handle_.destroy();
}

} // namespace corvath
