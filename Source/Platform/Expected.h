// The answer of a platform call that can fail: its value, or a sentence for the player or the log.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace platform {

struct Error {
    std::string sentence;
};

template <class T>
class [[nodiscard]] Expected {
public:
    Expected(T value) : value_(std::move(value)) {}
    Expected(Error error) : error_(std::move(error.sentence)) {}

    explicit operator bool() const { return value_.has_value(); }
    const std::string& error() const { return error_; }

    T& operator*() & { return *value_; }
    const T& operator*() const& { return *value_; }
    T operator*() && { return std::move(*value_); }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }

private:
    std::optional<T> value_;
    std::string error_;
};

} // namespace platform
