// The files in which people edit messages:
//
//     message field/12/3  ; a comment
//     {
//     The text, on as many lines as it takes.
//     }
//
// What an id names and what a text means is not this format's business.
#pragma once

#include "base/Types.h"

#include <string>
#include <string_view>

namespace corvath {

struct MessageTextEntry {
    std::string id;
    std::string text;
    /// Of the header, counted from 1.
    s32 line = 0;

    friend bool operator==(const MessageTextEntry&, const MessageTextEntry&) = default;
};

struct MessageTextError {
    s32 line = 0;
    std::string message;

    friend bool operator==(const MessageTextError&, const MessageTextError&) = default;
};

/// Appends one message. Nothing is escaped, so a text with a line of only "}" does not read back.
void writeMessageText(std::string& out, std::string_view id, std::string_view text, std::string_view comment = {});

/// Every message that is whole, in file order. Problems are appended to `errors`, and reading goes on.
std::vector<MessageTextEntry> readMessageText(std::string_view file, std::vector<MessageTextError>& errors);

} // namespace corvath
