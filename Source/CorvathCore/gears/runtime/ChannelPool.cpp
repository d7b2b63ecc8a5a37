/*
 * Hands out channels by index, lowest free one first, by keeping a hint that moves past channels
 * in use and back on release.
 */
#include "gears/runtime/ChannelPool.h"

#include <algorithm>

namespace corvath {

void ChannelPool::reset(u16 count, bool mayGrow)
{
    channels_.assign(count, {});
    freeHint_ = 0;
    mayGrow_ = mayGrow;
}

s32 ChannelPool::take()
{
    if (freeHint_ == size()) {
        // An emptied pool must not grow, which is what makes clear last until the next reset.
        if (!mayGrow_ || channels_.empty() || size() >= UINT16_MAX)
            return kNoChannel;
        channels_.emplace_back();
    }
    const size_t taken = freeHint_++;
    while (freeHint_ < size() && channels_[freeHint_].inUse)
        ++freeHint_;
    return static_cast<s32>(taken);
}

void ChannelPool::release(s32 channel)
{
    if (channel < 0 || channel >= std::ssize(channels_))
        return;
    freeHint_ = std::min<size_t>(freeHint_, channel);
    channels_[channel].inUse = false;
}

void ChannelPool::clear()
{
    channels_ = {};
    freeHint_ = 0;
}

} // namespace corvath
