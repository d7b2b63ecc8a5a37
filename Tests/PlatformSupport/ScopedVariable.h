// An environment variable that has another value for a while.
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace corvath::test {

class ScopedVariable {
public:
    /// No value unsets the variable.
    ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name)
    {
        if (const char* earlier = std::getenv(name))
            earlier_ = earlier;
        set(value);
    }
    ~ScopedVariable() { set(earlier_); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    void set(const std::optional<std::string>& value) { value ? setenv(name_, value->c_str(), 1) : unsetenv(name_); }

    const char* name_;
    std::optional<std::string> earlier_;
};

} // namespace corvath::test
