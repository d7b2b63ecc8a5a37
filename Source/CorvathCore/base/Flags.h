// A word of named bits. The enumerators are masks, and the enumeration's underlying type is the word.
#pragma once

#include <initializer_list>
#include <type_traits>

namespace corvath {

/// `Flags<ActorFlag> flags{ActorFlag::Hidden, ActorFlag::Solid};` Bits without a name are kept, since scripts
/// and saved games read and write whole words.
template <typename Flag>
class Flags {
public:
    using Word = std::underlying_type_t<Flag>;

    constexpr Flags() = default;
    constexpr Flags(Flag flag) : bits_(static_cast<Word>(flag)) {}
    constexpr Flags(std::initializer_list<Flag> flags)
    {
        for (const Flag flag : flags)
            set(flag);
    }

    static constexpr Flags fromBits(Word bits) { return Flags(static_cast<Flag>(bits)); }
    constexpr Word bits() const { return bits_; }

    constexpr bool any() const { return bits_ != 0; }
    constexpr bool none() const { return bits_ == 0; }
    constexpr bool has(Flag flag) const { return hasAny(flag); }
    constexpr bool hasAny(Flags flags) const { return (bits_ & flags.bits_) != 0; }
    constexpr bool hasAll(Flags flags) const { return (bits_ & flags.bits_) == flags.bits_; }

    constexpr void set(Flags flags, bool on = true) { *this = on ? *this | flags : without(flags); }
    constexpr void clear(Flags flags) { set(flags, false); }
    constexpr void toggle(Flags flags) { bits_ ^= flags.bits_; }
    constexpr Flags without(Flags flags) const { return fromBits(static_cast<Word>(bits_ & ~flags.bits_)); }

    friend constexpr Flags operator|(Flags a, Flags b) { return fromBits(static_cast<Word>(a.bits_ | b.bits_)); }
    friend constexpr Flags operator&(Flags a, Flags b) { return fromBits(static_cast<Word>(a.bits_ & b.bits_)); }
    friend constexpr bool operator==(Flags, Flags) = default;

private:
    Word bits_ = 0;
};

} // namespace corvath
