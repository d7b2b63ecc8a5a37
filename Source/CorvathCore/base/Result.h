// How the core reports failure: as a value that carries one English sentence, lower case and without a full stop.
#pragma once

#include "base/Strings.h"

#include <optional>
#include <string>
#include <type_traits>
#include <utility>

namespace corvath {

/// A sentence on its way into a `Result` or an `Outcome`.
struct Failure {
    std::string sentence;
};

/// `return failure("the file lacks section ", index);` The pieces are joined as by `concat`.
template <typename... Pieces>
[[gnu::cold]] Failure failure(const Pieces&... pieces)
{
    return Failure{concat(pieces...)};
}

namespace detail {

/// Asking for what a result does not hold is a fault of the program, and ends it.
[[noreturn]] void abortOnMissingValue(const std::string& sentence);

} // namespace detail

/// The end of an operation that has no value. `return {};` is success.
class [[nodiscard]] Outcome {
public:
    Outcome() = default;
    Outcome(Failure failed) : error_(std::move(failed.sentence)) {}

    bool ok() const { return !error_.has_value(); }
    bool failed() const { return error_.has_value(); }

    /// The sentence; empty after a success.
    const std::string& error() const;

    /// The same outcome, with `context` and ": " in front of its sentence.
    Outcome withContext(std::string_view context) const { return ok() ? Outcome() : failure(context, ": ", *error_); }

private:
    std::optional<std::string> error_;
};

/// A value, or the sentence that says why there is none.
template <typename T>
class [[nodiscard]] Result {
public:
    template <typename From = T, typename = std::enable_if_t<std::is_convertible_v<From, T> &&
                                                             !std::is_same_v<std::decay_t<From>, Failure> &&
                                                             !std::is_same_v<std::decay_t<From>, Result>>>
    Result(From&& value) : value_(std::in_place, std::forward<From>(value))
    {
    }
    Result(Failure failed) : error_(std::move(failed.sentence)) {}

    bool ok() const { return value_.has_value(); }
    bool failed() const { return !value_.has_value(); }

    /// The sentence; empty after a success.
    const std::string& error() const { return error_; }

    T& value() & { return requireValue(), *value_; }
    const T& value() const& { return requireValue(), *value_; }
    T value() && { return requireValue(), std::move(*value_); }

    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T operator*() && { return std::move(*this).value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    /// The same result, with `context` and ": " in front of its sentence.
    Result withContext(std::string_view context) &&
    {
        if (failed())
            error_ = concat(context, ": ", error_);
        return std::move(*this);
    }

private:
    void requireValue() const
    {
        if (failed())
            detail::abortOnMissingValue(error_);
    }

    std::optional<T> value_;
    std::string error_;
};

} // namespace corvath

/// Returns the sentence of a failed `Outcome` or `Result` from the calling function.
#define CORVATH_CHECK(...)                                                                                             \
    do {                                                                                                               \
        if (const auto& checked_ = (__VA_ARGS__); checked_.failed())                                                   \
            return ::corvath::Failure{checked_.error()};                                                               \
    } while (false)

/// Declares `name` as the value of a `Result`, or returns its sentence from the calling function.
#define CORVATH_TRY(name, ...)                                                                                         \
    auto name##Tried_ = (__VA_ARGS__);                                                                                 \
    if (name##Tried_.failed())                                                                                         \
        return ::corvath::Failure{name##Tried_.error()};                                                               \
    auto& name = name##Tried_.value()

/// Moves the value of a `Result` into something that exists, or returns its sentence from the calling function.
#define CORVATH_ASSIGN(target, ...)                                                                                    \
    do {                                                                                                               \
        CORVATH_TRY(assigned, __VA_ARGS__);                                                                            \
        (target) = std::move(assigned);                                                                                \
    } while (false)
