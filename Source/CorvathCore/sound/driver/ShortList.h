// An ordered list with a fixed capacity, since the driver never allocates.
#pragma once

#include "base/Types.h"

#include <algorithm>
#include <array>

namespace corvath {

template <typename T, size_t Capacity>
class ShortList {
public:
    bool empty() const { return size_ == 0; }
    bool full() const { return size_ == Capacity; }
    const T* begin() const { return items_.data(); }
    const T* end() const { return begin() + size_; }
    const T& front() const { return items_[0]; }

    /// The list must not be full.
    void insert(const T* before, T item)
    {
        const auto place = items_.begin() + (before - begin());
        std::copy_backward(place, items_.begin() + size_, items_.begin() + size_ + 1);
        *place = item;
        ++size_;
    }

    void append(T item) { insert(end(), item); }

    void erase(const T* item)
    {
        std::copy(item + 1, end(), items_.begin() + (item - begin()));
        --size_;
    }

    /// Whether it was there.
    bool remove(const T& item)
    {
        const T* found = std::find(begin(), end(), item);
        if (found == end())
            return false;
        erase(found);
        return true;
    }

private:
    std::array<T, Capacity> items_{};
    size_t size_ = 0;
};

} // namespace corvath
