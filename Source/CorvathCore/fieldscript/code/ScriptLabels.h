// A bytecode as a graph of its reached instructions, for comparing a map's changed scripts with the disc's.
// A node's number is its label number in listings.
#pragma once

#include "base/Types.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

namespace corvath {

class EventScriptImage;

constexpr s32 kNoNode = -1;

/// Numbers the instructions that are alike: the same but for where they jump and how their message is numbered.
/// Graphs that are to be compared share one.
using InstructionFingerprints = std::unordered_map<std::string, u32>;

/// Gives equal values for message numbers, of either script, that show the same message.
using MessageMapping = std::function<u32(u16 message)>;

struct ScriptNode {
    u16 offset = 0;
    u16 length = 0;
    bool isJump = false;
    /// The next offset unless the flow ends here, then the jump operands, then a jump table's entries.
    std::vector<u32> successors;
    u16 jumpTableEntries = 0;
    u32 fingerprint = 0;
};

class ScriptLabels {
public:
    /// The image must outlive the graph.
    static ScriptLabels build(const EventScriptImage& image, InstructionFingerprints& fingerprints,
                              const MessageMapping& mapMessage);

    const EventScriptImage& image() const { return *image_; }

    /// In ascending offset order.
    const std::vector<ScriptNode>& nodes() const { return nodes_; }

    /// The node that starts at the offset, or `kNoNode`.
    s32 labelAt(u32 offset) const;

    /// As `labelAt`, but through `Jump` instructions, of which it passes a limited number.
    s32 resolveJumps(u32 offset) const;

private:
    const EventScriptImage* image_ = nullptr;
    std::vector<ScriptNode> nodes_;
    std::unordered_map<u32, s32> nodeByOffset_;
};

/// Walks both flows side by side, and gives an offset in `a` where they part; none when they do the same.
std::optional<u32> firstFlowDifference(const ScriptLabels& a, u32 offsetInA, const ScriptLabels& b, u32 offsetInB);

} // namespace corvath
