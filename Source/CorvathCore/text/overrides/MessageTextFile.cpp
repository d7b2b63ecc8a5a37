/*
 * Writes and reads messages as plain text: a header line with the id, then the text between two
 * braces on lines of their own. MessageTextReader takes the file line by line and moves between
 * three states, collecting finished messages and errors side by side, so one bad message does not
 * stop the rest.
 */
#include "text/overrides/MessageTextFile.h"

#include "base/Strings.h"

namespace corvath {
namespace {

constexpr std::string_view kHeaderWord = "message";
constexpr std::string_view kBlanks = " \t";

std::optional<std::string_view> parseHeader(std::string_view line)
{
    // The first blank must come right after the word, so "messages 5" and a bare "message" are no
    // headers.
    if (!line.starts_with(kHeaderWord) || line.find_first_of(kBlanks) != kHeaderWord.size())
        return std::nullopt;
    line.remove_prefix(kHeaderWord.size());
    const std::string_view id = trim(line.substr(0, line.find(';')), kBlanks);
    if (id.empty() || id.find_first_of(kBlanks) != std::string_view::npos)
        return std::nullopt;
    return id;
}

class MessageTextReader {
public:
    explicit MessageTextReader(std::vector<MessageTextError>& errors) : errors_(errors) {}

    void read(std::string_view line)
    {
        ++lineNumber_;
        const std::string_view trimmed = trim(line, kBlanks);
        // Tested first, so that a header, a comment or an opening brace inside a text stays text.
        // The line goes in untrimmed to keep its blanks.
        if (state_ == State::InText)
            readText(line, trimmed);
        else if (state_ == State::AfterHeader && trimmed == "{")
            state_ = State::InText;
        else if (!trimmed.empty())
            readOutside(trimmed);
    }

    std::vector<MessageTextEntry> finish()
    {
        // Also reached when the file ends between a header and its brace.
        if (state_ != State::Outside)
            abandonMessage(" never ends: a brace on its own line ends it");
        return std::move(entries_);
    }

private:
    enum class State { Outside, AfterHeader, InText };

    void readOutside(std::string_view trimmed)
    {
        // Any line but a blank or the brace drops the waiting message, even a comment. The line is
        // then read on its own, so a new header still counts.
        if (state_ == State::AfterHeader)
            abandonMessage(" has no text: a brace on its own line begins it");
        if (const std::optional<std::string_view> id = parseHeader(trimmed)) {
            current_ = {std::string(*id), {}, lineNumber_};
            state_ = State::AfterHeader;
        } else if (!trimmed.starts_with(';')) {
            errors_.push_back({lineNumber_, concat("a line outside the messages: \"", trimmed, '"')});
        }
    }

    void readText(std::string_view line, std::string_view trimmed)
    {
        // A text therefore cannot hold a line that is just a closing brace.
        if (trimmed != "}") {
            current_.text += concat(line, '\n');
            return;
        }
        // Each line added its own break, and the last one belongs to the file's layout: lines a
        // and b give "a\nb".
        if (!current_.text.empty())
            current_.text.pop_back();
        entries_.push_back(std::move(current_));
        state_ = State::Outside;
    }

    void abandonMessage(std::string_view why)
    {
        errors_.push_back({current_.line, concat("the message ", current_.id, why)});
        state_ = State::Outside;
    }

    std::vector<MessageTextError>& errors_;
    std::vector<MessageTextEntry> entries_;
    MessageTextEntry current_;
    State state_ = State::Outside;
    s32 lineNumber_ = 0;
};

} // namespace

void writeMessageText(std::string& out, std::string_view id, std::string_view text, std::string_view comment)
{
    // An empty text writes no line between the braces, which reads back as empty.
    out += concat(kHeaderWord, ' ', id, comment.empty() ? "" : "  ; ", comment, "\n{\n", text, text.empty() ? "" : "\n",
                  "}\n");
}

std::vector<MessageTextEntry> readMessageText(std::string_view file, std::vector<MessageTextError>& errors)
{
    MessageTextReader reader(errors);
    // A byte order mark left in place would keep the first line from matching the header word.
    for (const std::string_view line : splitLines(withoutByteOrderMark(file)))
        reader.read(line);
    return reader.finish();
}

} // namespace corvath
