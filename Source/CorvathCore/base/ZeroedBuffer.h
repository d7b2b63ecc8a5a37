// A buffer of numbers of a size fixed when it is made, all zero at first. A large one comes from the system already
// zeroed, and its pages are only touched, and only take memory, once something is written there.
#pragma once

#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <type_traits>
#include <utility>

namespace corvath {

template <typename Value>
class ZeroedBuffer {
    static_assert(std::is_integral_v<Value>, "zero bytes must make a zero");

public:
    explicit ZeroedBuffer(size_t size) : values_(allocate(size)), size_(size) {}
    ZeroedBuffer(const ZeroedBuffer& other) : values_(allocate(other.size_)), size_(other.size_)
    {
        if (size_ > 0)
            std::memcpy(values_.get(), other.values_.get(), size_ * sizeof(Value));
    }
    ZeroedBuffer(ZeroedBuffer&& other) noexcept
        : values_(std::move(other.values_)), size_(std::exchange(other.size_, 0))
    {
    }
    ZeroedBuffer& operator=(const ZeroedBuffer& other)
    {
        if (this != &other)
            *this = ZeroedBuffer(other);
        return *this;
    }
    ZeroedBuffer& operator=(ZeroedBuffer&& other) noexcept
    {
        values_ = std::move(other.values_);
        size_ = std::exchange(other.size_, 0);
        return *this;
    }

    size_t size() const { return size_; }
    Value* data() { return values_.get(); }
    const Value* data() const { return values_.get(); }
    Value* begin() { return data(); }
    Value* end() { return data() + size_; }
    const Value* begin() const { return data(); }
    const Value* end() const { return data() + size_; }
    Value& operator[](size_t index) { return values_[index]; }
    const Value& operator[](size_t index) const { return values_[index]; }

private:
    struct Free {
        void operator()(Value* values) const { std::free(values); }
    };

    /// One value more than asked for, so that an empty buffer has storage too.
    static Value* allocate(size_t size)
    {
        void* values = std::calloc(size + 1, sizeof(Value));
        if (!values)
            std::abort();
        return static_cast<Value*>(values);
    }

    std::unique_ptr<Value[], Free> values_;
    size_t size_;
};

} // namespace corvath
