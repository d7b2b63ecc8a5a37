// Writes message tables and the kernel's name tables from UTF-8 texts with marks (Docs/Modding.md lists them).
#pragma once

#include "Formats/BuildError.h"
#include "text/codec/GlyphCode.h"

#include <map>

namespace sample {

/// With its terminator. A text that does not encode is refused.
Bytes gameText(std::string_view text);

struct Message {
    Message(const char* text) : text(text) {}
    Message(std::string text, u8 width = 0, u8 lines = 0) : text(std::move(text)), width(width), lines(lines) {}

    std::string text;
    /// Of its window; 0 for what just holds the text. A text that inserts a name must ask for the room.
    u8 width = 0;
    u8 lines = 0;
};

Bytes writeMessageTable(const std::vector<Message>& messages);

/// The tables that are not given are empty. `glyphMap` is filled up with zeros.
Bytes writeNameTables(const std::map<s32, std::vector<Message>>& tables, const std::vector<GlyphCode>& glyphMap);

} // namespace sample
