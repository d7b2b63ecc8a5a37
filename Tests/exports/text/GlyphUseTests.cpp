// The font table of the text export counts, for each glyph, the messages that use it: once a message, however often
// the glyph appears in it.
#include "Support/Results.h"
#include "Support/SampleDiscs.h"
#include "base/Strings.h"
#include "exports/text/TextExport.h"

#include <gmock/gmock.h>

namespace corvath::test {
namespace {

/// The messages of the written text files that hold the character outside their marks, counted by awk.
constexpr std::string_view kCountMessages =
    R"('$0 == "{" { inside = 1; body = ""; next }
       inside && $0 == "}" { inside = 0; gsub(/\{[^}]*\}/, "", body); if (index(body, ch)) n++; next }
       inside { body = body "\n" $0 }
       END { print n + 0 }' $(find text/original -name '*.txt'))";

TEST(GlyphUses, EachGlyphCountsTheMessagesThatUseIt)
{
    const sample::OpenedDisc disc = openSampleDisc();
    TemporaryFolder folder;
    const auto job = startTextExport(disc.image, disc.index, folder / "text", folder / "font").value();
    for (int call = 0; call < 100 && !job->exportNext().value(); ++call) {
    }
    for (const char* character : {"e", "z", "Q"}) {
        const std::string uses =
            folder.run(concat("awk -F'\\t' -v ch=", character, " '$4 == ch { print $5 }' font/original/font.tsv"));
        EXPECT_EQ(uses, folder.run(concat("awk -v ch=", character, " ", kCountMessages))) << character;
        EXPECT_NE(uses, "0\n") << character;
    }
}

} // namespace
} // namespace corvath::test
