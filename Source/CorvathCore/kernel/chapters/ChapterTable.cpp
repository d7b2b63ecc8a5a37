/*
 * Turns the disc's file of story steps into a table of chapters, after writing the player's titles
 * into the file's bytes. Both the parsing and the overriding go through `listTitleLines`, so they
 * number chapters alike. Titles are replaced in place at their full width, which keeps every
 * offset and the file's size unchanged.
 */
#include "kernel/chapters/ChapterTable.h"

#include "disc/files/DiscFileIndex.h"
#include "disc/files/GameDirectories.h"
#include "disc/image/DiscImage.h"
#include "text/codec/AsciiGlyphs.h"
#include "text/overrides/TextOverrides.h"

#include <algorithm>

namespace corvath {
namespace {

constexpr std::string_view kOverrideTable = "chapters";
constexpr size_t kPairSize = 2;
constexpr u8 kLeadBit = 0x80;

/// The title of one story step.
struct TitleLine {
    size_t offset = 0;
    size_t room = 0; ///< In characters, the trailing spaces included.
    std::string title;
    s32 chapter = 0;
};

/// A line of the file, which ends at a line feed that is no second byte of a two-byte character.
struct FileLine {
    size_t offset = 0;
    size_t length = 0;
};

/// Where a character that starts at `at` ends, or `at` itself at the end of the file.
size_t nextCharacter(ByteSpan file, size_t at)
{
    // The second byte may equal a line feed, so pairs are stepped over whole. The minimum keeps a
    // lead byte that ends the file from carrying the position past it.
    return (file[at] & kLeadBit) ? std::min(at + kPairSize, file.size()) : at + 1;
}

std::vector<FileLine> splitFileLines(ByteSpan file)
{
    std::vector<FileLine> lines;
    size_t start = 0;
    for (size_t at = 0; at < file.size(); at = nextCharacter(file, at)) {
        if (file[at] == '\n') {
            lines.push_back({start, at - start});
            start = at + 1;
        }
    }
    // The last line may lack its line feed.
    if (start < file.size())
        lines.push_back({start, file.size() - start});
    return lines;
}

std::string readFullWidthRun(ByteSpan line)
{
    std::string run;
    // The run ends at the first byte without the lead bit. A pair with no ASCII form becomes a
    // space, so the run still has one character for each pair, and its size is the room in the
    // file.
    for (; line.size() >= kPairSize && (line[0] & kLeadBit); line = line.subspan(kPairSize))
        run += fullWidthToAscii(line[0], line[1]).value_or(' ');
    return run;
}

/// Lines without a title are no step. A title that differs from the one before opens a chapter.
std::vector<TitleLine> listTitleLines(ByteSpan file)
{
    std::vector<TitleLine> lines;
    s32 chapter = 0;
    for (const auto& [offset, length] : splitFileLines(file)) {
        const std::string run = readFullWidthRun(file.subspan(offset, length));
        // For a run of spaces alone the search gives `npos`, and adding 1 wraps to 0, which leaves
        // the title empty.
        if (const std::string title = run.substr(0, run.find_last_not_of(' ') + 1); !title.empty()) {
            // Titles A, A, B get the chapters 1, 1, 2. Only neighbours are compared, so an A after
            // the B would open chapter 3.
            chapter += lines.empty() || title != lines.back().title;
            lines.push_back({offset, run.size(), title, chapter});
        }
    }
    return lines;
}

std::optional<Bytes> encodeTitle(std::string title, size_t room)
{
    if (title.size() > room)
        return std::nullopt;
    // The padding wipes what is left of a longer old title, and makes the run exactly two bytes
    // for each character of room.
    title.resize(room, ' ');
    Bytes run;
    for (const char character : title) {
        const std::optional<ShiftJisPair> pair = asciiToFullWidth(character);
        if (!pair)
            return std::nullopt;
        run.insert(run.end(), {pair->lead, pair->trail});
    }
    return run;
}

} // namespace

const ChapterEntry* ChapterTable::findByProgress(u16 step) const
{
    // Entries are in rising order of `firstStep`. With first steps 0, 4 and 9, step 5 finds the 9,
    // and the entry before it is the answer.
    const auto later = std::ranges::upper_bound(entries, step, {}, &ChapterEntry::firstStep);
    return later == entries.begin() ? nullptr : &later[-1];
}

s32 ChapterTable::chapterAt(u16 step) const
{
    const ChapterEntry* entry = findByProgress(step);
    return entry ? entry->chapter : 0;
}

ChapterTable parseChapterTitles(ByteSpan file)
{
    ChapterTable table;
    for (const TitleLine& line : listTitleLines(file)) {
        // Only a chapter's first line has a number above the count of entries. `stepCount` is
        // still that line's own step, counted from 0, because it is raised afterwards.
        if (line.chapter > std::ssize(table.entries))
            table.entries.push_back({line.chapter, static_cast<u16>(table.stepCount), line.title});
        ++table.stepCount;
    }
    return table;
}

void overrideChapterTitles(std::span<u8> file, const TextOverrides& overrides)
{
    // Listed before anything is written, so new titles cannot shift the numbers that the overrides
    // are looked up by.
    const std::vector<TitleLine> lines = listTitleLines(file);
    // Each step of a chapter repeats its title, so each line is rewritten; a line left with the
    // old title would start another chapter when parsed.
    for (const TitleLine& line : lines) {
        const std::string* title = overrides.findText(kOverrideTable, line.chapter);
        if (!title)
            continue;
        if (const std::optional<Bytes> run = encodeTitle(*title, line.room))
            std::ranges::copy(*run, &file[line.offset]);
        else
            overrides.warn(kOverrideTable, line.chapter,
                           "a chapter's title is one line of at most 15 letters, digits, spaces and the marks "
                           "+ , - . / ! \" # % & ' ( ) : ? [ ] =: the disc's title is kept");
    }

    // Numbers never fall from line to line, so the last line has the highest.
    const s32 lastChapter = lines.empty() ? 0 : lines.back().chapter;
    for (const s32 number : overrides.listNumbers(kOverrideTable)) {
        if (number < 1 || number > lastChapter)
            overrides.warn(kOverrideTable, number, concat("names no chapter: they are numbered 1 to ", lastChapter));
    }
}

Result<ChapterTable> readChapterTitles(const DiscImage& image, const DiscFileIndex& fileIndex)
{
    const DiscFileRecord* record = fileIndex.find(kChaptersDirectory, kChaptersFile);
    if (!record)
        return failure("the disc lacks the chapters' titles");
    // The overrides must go in before parsing, which copies the titles into the table.
    CORVATH_TRY(file, image.readFileExact(*record));
    if (const auto overrides = image.textOverrides())
        overrideChapterTitles(file, *overrides);
    return parseChapterTitles(file);
}

} // namespace corvath
