/*
 * Writes an image's bytecode as text in two steps. PieceCutter first cuts it into pieces that lie
 * end to end: the entrance table, the instructions that the flow check reaches, and whatever lies
 * between them. Listing then turns the pieces into lines, after it has gathered script starts and
 * jump targets, because data lines break at those. Headings go in front of the lines at those
 * offsets; an offset inside a line is written as a number.
 */
#include "fieldscript/text/Disassembler.h"

#include "field/map/EventScriptImage.h"
#include "fieldscript/code/ScriptFlow.h"
#include "fieldscript/text/InstructionText.h"
#include "fieldscript/text/OperandText.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace corvath {

namespace {

constexpr size_t kCommentColumn = 64;
constexpr u32 kDataBytesPerLine = 16;
constexpr size_t kUnsignedRunsPerLine = 12;

// Reached instructions come from the flow check. Unreached ones merely decode and fit in a gap,
// and Data is what is left.
enum class PieceKind { EntranceMark, Entrance, Reached, Unreached, Data };

/// A stretch of the bytecode that is all of one kind.
struct Piece {
    PieceKind kind;
    u32 offset;
    u32 length;

    u32 end() const { return offset + length; }
    bool isInstruction() const { return kind == PieceKind::Reached || kind == PieceKind::Unreached; }
};

/// The entrance table has no count, so it is taken to end where its records stop making sense.
bool isPlausible(const Entrance& entrance)
{
    constexpr int kFurthest = 0x2FFF;
    constexpr u8 kLastLayer = 3;
    return std::abs(entrance.x) <= kFurthest && std::abs(entrance.z) <= kFurthest && entrance.layer <= kLastLayer;
}

/// Cuts the whole bytecode into pieces, in offset order.
class PieceCutter {
public:
    explicit PieceCutter(const EventScriptImage& image) : image_(image) {}

    std::vector<Piece> cut()
    {
        const std::vector<u16> starts = checkScriptFlow(image_).instructionStarts;
        const u32 size = static_cast<u32>(image_.bytecodeLength());
        // The table may not run into the first reached instruction, or past the end of the
        // bytecode when there is none.
        if (image_.hasEntranceTable())
            cutEntrances(starts.empty() ? size : starts.front());
        for (const u16 start : starts) {
            // Instructions may overlap: after one at 10 of length 4, a start at 12 is skipped,
            // since its bytes are already in a piece.
            if (start < position())
                continue;
            cutGap(start);
            add(PieceKind::Reached, decodeInstruction(image_.bytecode(), start)->length);
        }
        cutGap(size);
        return std::move(pieces_);
    }

private:
    // Where the next piece goes. Since add() takes its offset from here, pieces can't overlap or
    // leave holes.
    u32 position() const { return pieces_.empty() ? 0 : pieces_.back().end(); }
    void add(PieceKind kind, u32 length) { pieces_.push_back({kind, position(), length}); }

    void cutEntrances(u32 room)
    {
        add(PieceKind::EntranceMark, 1);
        // Index and position move together, and the room is tested first, because the second test
        // dereferences the record.
        for (s32 index = 0; position() + Entrance::kSize <= room && isPlausible(*image_.entrance(index)); ++index)
            add(PieceKind::Entrance, Entrance::kSize);
    }

    void cutGap(u32 end)
    {
        while (position() < end) {
            const std::optional<DecodedInstruction> instruction = decodeInstruction(image_.bytecode(), position());
            // In a gap from 20 to 25, a three-byte instruction at 20 fits, but a four-byte one at
            // 23 would end at 27, so the last two bytes become data and the loop ends.
            if (instruction && instruction->end() <= end)
                add(PieceKind::Unreached, instruction->length);
            else
                add(PieceKind::Data, end - position());
        }
    }

    const EventScriptImage& image_;
    std::vector<Piece> pieces_;
};

std::string listUnsignedVariables(const EventScriptImage& image)
{
    std::string text;
    size_t runs = 0;
    for (u32 address = 0; address < kVariableAddressLimit; address += 2) {
        if (!image.isUnsignedVariable(address))
            continue;
        // Counts runs, not addresses, so the 13th run opens a new line.
        if (runs++ % kUnsignedRunsPerLine == 0)
            text += text.empty() ? "unsigned" : "\nunsigned";
        text += ' ' + hexUpper(address, 3);
        const u32 first = address;
        // Leaves address on the run's last member: 010, 012 and 014 become 010-014.
        while (address + 2 < kVariableAddressLimit && image.isUnsignedVariable(address + 2))
            address += 2;
        if (address != first)
            text += '-' + hexUpper(address, 3);
    }
    return text.empty() ? text : text + '\n';
}

std::string entranceLine(const Entrance& entrance)
{
    const auto octant = [](u8 value) { return value == Entrance::kKeep ? std::string("keep") : concat(value); };
    return concat("entrance x ", entrance.x, " z ", entrance.z, " layer ", entrance.layer, " camera ",
                  octant(entrance.cameraOctant), " facing ", octant(entrance.facingOctant));
}

std::string commented(std::string line, const Piece& piece)
{
    line.resize(line.size() > kCommentColumn ? line.size() + 1 : kCommentColumn, ' ');
    return concat(line, "; ", hexUpper(piece.offset, 4), piece.kind == PieceKind::Unreached ? " unreached" : "");
}

std::string labelName(u32 offset)
{
    return 'L' + hexUpper(offset, 4);
}

class Listing {
public:
    explicit Listing(const EventScriptImage& image) : image_(image)
    {
        const std::vector<Piece> pieces = PieceCutter(image).cut();
        findScriptStarts();
        findJumpTargets(pieces);
        for (const Piece& piece : pieces)
            addLines(piece);
    }

    std::string write() const
    {
        std::string text = concat("actors ", image_.actorCount(), '\n', listUnsignedVariables(image_));
        for (const auto& [offset, script] : scriptStarts_) {
            // A heading can't stand in the middle of a line, so such a script gets an `entry` line
            // with a bare offset.
            if (!isLineStart(offset))
                text += concat("entry ", script.first, ' ', script.second, ' ', offsetWord(offset), '\n');
        }
        for (const Piece& line : lines_)
            text += concat(headingsAt(line.offset), lineText(line), '\n');
        // A script or jump may arrive just behind the last byte, where no line stands.
        return text + headingsAt(static_cast<u32>(image_.bytecodeLength()));
    }

private:
    void findScriptStarts()
    {
        // Scripts that share an offset stay in actor and entry order, since a multimap keeps equal
        // keys as inserted.
        for (size_t actor = 0; actor < image_.actorCount(); ++actor) {
            for (size_t entry = 0; entry < kEntriesPerActor; ++entry) {
                if (image_.hasEntry(actor, entry))
                    scriptStarts_.emplace(image_.entries[actor][entry], std::pair(actor, entry));
            }
        }
    }

    void findJumpTargets(const std::vector<Piece>& pieces)
    {
        // Unreached instructions count too, because their jumps are also written as labels.
        for (const Piece& piece : pieces) {
            if (piece.isInstruction())
                decode(piece).forEachOperand(OperandKind::Jump, [&](u32 target) { jumpTargets_.insert(target); });
        }
    }

    /// Data is broken into short lines, and wherever a jump or a script arrives.
    void addLines(const Piece& piece)
    {
        if (piece.kind != PieceKind::Data)
            return lines_.push_back(piece);
        for (u32 at = piece.offset; at < piece.end(); ++at) {
            // The test for the piece's start comes first because lines_.back() may be missing or
            // belong to another piece. Forty bytes with a jump to byte 20 give lines of 16, 4, 16
            // and 4.
            if (at == piece.offset || lines_.back().length == kDataBytesPerLine || jumpTargets_.contains(at) ||
                scriptStarts_.contains(at))
                lines_.push_back({PieceKind::Data, at, 0});
            ++lines_.back().length;
        }
    }

    DecodedInstruction decode(const Piece& piece) const { return *decodeInstruction(image_.bytecode(), piece.offset); }

    bool isLineStart(u32 offset) const
    {
        // The search needs lines_ complete and in offset order, so this can't be asked before the
        // constructor is done. The end counts because write() puts headings there.
        return offset == image_.bytecodeLength() || std::ranges::binary_search(lines_, offset, {}, &Piece::offset);
    }

    /// A label where one can stand, else the bare offset.
    std::string offsetWord(u32 offset) const
    {
        return isLineStart(offset) ? labelName(offset) : formatOperand(OperandKind::Jump, {offset});
    }

    std::string headingsAt(u32 offset) const
    {
        std::string text;
        for (auto [start, end] = scriptStarts_.equal_range(offset); start != end; ++start)
            text += concat("actor ", start->second.first, " script ", start->second.second, ":\n");
        if (jumpTargets_.contains(offset))
            text += labelName(offset) + ":\n";
        return text;
    }

    std::string lineText(const Piece& line) const
    {
        if (line.kind == PieceKind::EntranceMark)
            return "entrances";
        // The mark takes offset 0, so record n begins at 1 + n * kSize and the division gives n.
        if (line.kind == PieceKind::Entrance)
            return entranceLine(*image_.entrance(static_cast<s32>(line.offset / Entrance::kSize)));

        std::string text;
        if (line.isInstruction()) {
            formatInstruction(text, decode(line), [this](u16 target) { return offsetWord(target); });
        } else {
            text = "    data";
            for (const u8 byte : image_.bytecode().subspan(line.offset, line.length))
                text += ' ' + hexUpper(byte, 2);
        }
        return commented(std::move(text), line);
    }

    const EventScriptImage& image_;
    /// Actor and entry, by offset.
    std::multimap<u32, std::pair<size_t, size_t>> scriptStarts_;
    std::set<u32> jumpTargets_;
    std::vector<Piece> lines_;
};

} // namespace

std::string disassembleFieldScript(const EventScriptImage& image)
{
    return Listing(image).write();
}

} // namespace corvath
