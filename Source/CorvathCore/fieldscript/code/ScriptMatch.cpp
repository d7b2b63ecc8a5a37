/*
 * Pairs the nodes of the edited script with those of the disc's by their fingerprints, then keeps
 * only pairs whose successors also correspond. Where a successor has no fitting partner, a detour
 * is planned at the disc's node, if its bytes are free for a jump. Undoing one pair can take the
 * ground from another, so the check repeats until nothing changes, and only then are the detours
 * still needed collected.
 */
#include "fieldscript/code/ScriptMatch.h"

#include "field/map/EventScriptImage.h"
#include "fieldscript/code/InstructionSet.h"
#include "fieldscript/code/SequenceMatch.h"

#include <unordered_set>

namespace corvath {

namespace {

// The search stores every pass, so this bounds memory as well as time: 2000 edits mean 2001 passes
// with 2,003,001 numbers together.
constexpr s32 kMaxEdits = 2000;

std::vector<u32> fingerprintsOf(const ScriptLabels& graph)
{
    std::vector<u32> fingerprints;
    for (const ScriptNode& node : graph.nodes())
        fingerprints.push_back(node.fingerprint);
    return fingerprints;
}

/// Every offset that control can arrive at.
std::unordered_set<u32> arrivalsOf(const ScriptLabels& graph)
{
    // Holds offsets, not nodes, so it also covers places where no decoded instruction starts.
    std::unordered_set<u32> offsets;
    for (const EventScriptImage::ActorEntries& entries : graph.image().entries)
        offsets.insert(entries.begin(), entries.end());
    for (const ScriptNode& node : graph.nodes())
        offsets.insert(node.successors.begin(), node.successors.end());
    return offsets;
}

class Matcher {
public:
    Matcher(const ScriptLabels& edited, const ScriptLabels& disc, const std::vector<bool>& changed)
        : edited_(edited), disc_(disc), changed_(changed), arrivals_(arrivalsOf(disc)),
          matchOf_(edited.nodes().size(), kNoNode), detourOf_(disc.nodes().size(), kNoNode),
          hasPartner_(disc.nodes().size())
    {
    }

    ScriptMatch match()
    {
        for (const auto& [node, partner] : matchSequences(fingerprintsOf(edited_), fingerprintsOf(disc_), kMaxEdits)) {
            matchOf_[node] = partner;
            hasPartner_[partner] = true;
        }
        // Pairs are only ever removed here, and each repeat needs at least one removal, so the
        // loop ends.
        while (undoPairsWhoseFlowParts()) {
        }
        return {matchOf_, detoursInUse()};
    }

private:
    /// Calls `holds(node of the edited script, node of the disc's)` for each pair of successors, until one fails.
    template <typename Holds>
    bool allEdges(size_t node, Holds holds) const
    {
        const std::vector<u32>& ours = edited_.nodes()[node].successors;
        const std::vector<u32>& theirs = disc_.nodes()[matchOf_[node]].successors;
        if (ours.size() != theirs.size())
            return false;
        for (size_t i = 0; i < ours.size(); ++i) {
            if (!holds(edited_.labelAt(ours[i]), disc_.labelAt(theirs[i])))
                return false;
        }
        return true;
    }

    bool undoPairsWhoseFlowParts()
    {
        bool undone = false;
        for (size_t node = 0; node < matchOf_.size(); ++node) {
            if (matchOf_[node] == kNoNode || allEdges(node, [this](s32 to, s32 site) { return serveEdge(to, site); }))
                continue;
            // Freeing the disc's node lets a later check use it as a detour site.
            hasPartner_[matchOf_[node]] = false;
            matchOf_[node] = kNoNode;
            undone = true;
        }
        return undone;
    }

    /// Whether control that arrives at the disc's `site` does what `wanted` does, if need be by a new detour.
    bool serveEdge(s32 wanted, s32 site)
    {
        // Two edges that both lead to no node agree; with only one such edge there is nothing to
        // pair or to detour to.
        if (wanted == kNoNode || site == kNoNode)
            return wanted == site;
        // A site holds a single detour, so edges to it can share one only if they want the same
        // node. Another wanted node fails below, as the site is then taken.
        if (matchOf_[wanted] == site || detourOf_[site] == wanted)
            return true;
        if (!canHostDetour(site))
            return false;
        detourOf_[site] = wanted;
        return true;
    }

    bool canHostDetour(s32 site) const
    {
        const ScriptNode& node = disc_.nodes()[site];
        // The jump is written over this one instruction, so it must be at least three bytes long
        // and have no partner that still needs it.
        if (isTaken(site) || node.length < kJumpLength)
            return false;
        for (u32 at = node.offset; at < u32{node.offset} + node.length; ++at) {
            if (at < changed_.size() && changed_[at])
                return false;
        }
        // Instructions can overlap: the jump's operand must spoil no other, and lie under no other detour.
        for (u32 distance = 1; distance < kJumpLength; ++distance) {
            // A jump at 0020 fills 0020 to 0022. An arrival at 0021 would land in its operand, and
            // a detour at 001E would reach up to 0020. Near offset 0 the subtraction wraps to a
            // huge offset, where `labelAt` finds no node.
            if (arrivals_.contains(node.offset + distance) || isTaken(disc_.labelAt(node.offset + distance)) ||
                hasDetour(disc_.labelAt(node.offset - distance)))
                return false;
        }
        return true;
    }

    bool hasDetour(s32 site) const { return site != kNoNode && detourOf_[site] != kNoNode; }
    // The test for `kNoNode` must come first, because both vectors are indexed by the node.
    bool isTaken(s32 site) const { return site != kNoNode && (hasPartner_[site] || hasDetour(site)); }

    /// Leaves out the detours that only served pairs which were undone later.
    std::vector<s32> detoursInUse() const
    {
        std::vector<s32> kept(detourOf_.size(), kNoNode);
        for (size_t node = 0; node < matchOf_.size(); ++node) {
            if (matchOf_[node] == kNoNode)
                continue;
            allEdges(node, [&](s32 to, s32 site) {
                // `hasDetour` and the equality together rule out `kNoNode` for `to`, so
                // `matchOf_[to]` may be read. An edge already served by a pair needs no detour.
                if (hasDetour(site) && detourOf_[site] == to && matchOf_[to] != site)
                    kept[site] = to;
                // Returning true keeps `allEdges` going, so that every successor is looked at.
                return true;
            });
        }
        return kept;
    }

    const ScriptLabels& edited_;
    const ScriptLabels& disc_;
    const std::vector<bool>& changed_;
    const std::unordered_set<u32> arrivals_;
    std::vector<s32> matchOf_;
    std::vector<s32> detourOf_;
    std::vector<bool> hasPartner_;
};

} // namespace

ScriptMatch matchScriptLabels(const ScriptLabels& edited, const ScriptLabels& disc, const std::vector<bool>& changed)
{
    return Matcher(edited, disc, changed).match();
}

} // namespace corvath
