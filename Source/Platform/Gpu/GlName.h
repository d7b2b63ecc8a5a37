// Ownership of one OpenGL object, in a form that needs no OpenGL header.
#pragma once

#include <utility>

namespace platform {

class GlName {
public:
    using Release = void (*)(unsigned);

    GlName() = default;
    GlName(unsigned name, Release release) : name_(name), release_(release) {}
    GlName(GlName&& other) noexcept { *this = std::move(other); }
    GlName& operator=(GlName&& other) noexcept
    {
        std::swap(name_, other.name_);
        std::swap(release_, other.release_);
        return *this;
    }
    ~GlName()
    {
        if (name_)
            release_(name_);
    }

    unsigned get() const { return name_; }

private:
    unsigned name_ = 0;
    Release release_ = nullptr;
};

} // namespace platform
