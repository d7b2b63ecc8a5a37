// A map's event scripts in memory: which variables are unsigned, where each actor's scripts begin, and the one
// block of bytecode that all actors share.
#pragma once

#include "base/Result.h"
#include "base/Types.h"

#include <array>

namespace corvath {

constexpr size_t kEntriesPerActor = 32;
constexpr size_t kMaxScriptActors = 256;
/// Offsets into the bytecode are 16 bits wide.
constexpr size_t kMaxBytecodeLength = 65536;

/// The byte that leads a two-byte opcode.
constexpr u8 kExtendedPrefix = 0xFE;

/// A bytecode that begins with this byte goes on with a table of entrances.
constexpr u8 kEntranceMark = 0xFF;

/// Where the party stands when it comes into the map by one of its ways in.
struct Entrance {
    static constexpr size_t kSize = 7;
    /// As an octant: leave the camera or the facing as it is.
    static constexpr u8 kKeep = 255;

    s16 x = 0;
    s16 z = 0;
    u8 layer = 0;
    u8 cameraOctant = 0;
    u8 facingOctant = 0;
};

class EventScriptImage {
public:
    using ActorEntries = std::array<u16, kEntriesPerActor>;

    /// Zero bytes kept behind the bytecode, so that a handler may read all the operands of a cut instruction.
    static constexpr size_t kPadding = 32;

    /// One bit for each variable, lowest first.
    std::array<u32, 32> unsignedVariables{};
    std::vector<ActorEntries> entries;

    size_t actorCount() const { return entries.size(); }
    size_t bytecodeLength() const { return padded_.size() - kPadding; }
    ByteSpan bytecode() const { return {padded_.data(), bytecodeLength()}; }
    ByteSpan paddedBytecode() const { return padded_; }

    /// By byte address, which must be that of a variable.
    bool isUnsignedVariable(u32 address) const { return unsignedVariables[address / 64] >> (address / 2 % 32) & 1; }
    void markUnsignedVariable(u32 address) { unsignedVariables[address / 64] |= u32{1} << (address / 2 % 32); }

    /// An offset of 0 means "no such script", except for the very first script, which may really begin there.
    bool hasEntry(size_t actor, size_t entry) const;

    bool hasEntranceTable() const { return padded_.front() == kEntranceMark; }

    /// The table has no count: every record that fits into the bytecode exists.
    std::optional<Entrance> entrance(s32 index) const;

    /// Changes nothing, and says so, unless `expected` stands at `offset` and `replacement` is as long.
    bool replaceExpectedBytes(size_t offset, ByteSpan expected, ByteSpan replacement);

    /// The offset of the first new byte; none, and no change, when the bytecode would outgrow its offsets.
    std::optional<u32> appendBytecode(ByteSpan bytes);

    bool operator==(const EventScriptImage&) const = default;

private:
    Bytes padded_ = Bytes(kPadding);
};

/// Reads the event script section of a map's archive.
Result<EventScriptImage> parseEventScriptSection(ByteSpan section);

} // namespace corvath
