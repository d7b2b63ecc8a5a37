/*
 * Places a made table in an executable image and checks that the reader returns it whole or
 * reports an error, and reads damaged copies of the image too.
 */
#include "Formats/ArctangentMaker.h"
#include "Formats/MemoryImage.h"
#include "disc/files/ExeImage.h"
#include "kernel/geometry/ArctangentReader.h"

#include "Support/Mutation.h"

#include <gtest/gtest.h>

namespace corvath {
namespace {

TEST(ArctangentReader, TakesTheTableOnlyWhenTheExecutableHoldsAllOfIt)
{
    sample::MemoryImage text(0x80057000);
    text.place("the arctangent table", 0x80057030, sample::makeArctangentTable());
    ExeImage executable = makeExeImage(sample::writeExecutable(text)).value();

    // The table starts 0x30 bytes into the text and takes 2050 bytes, so this size ends exactly on
    // its last byte and one less cuts it.
    executable.textSize = 0x30 + 2050;
    EXPECT_EQ(readArctangentTable(executable).value(), sample::makeArctangentTable());
    --executable.textSize;
    EXPECT_EQ(readArctangentTable(executable).error(), "the executable holds no arctangent table");

    const auto read = [](const Bytes& damaged) {
        const Result<ExeImage> image = makeExeImage(damaged);
        return image.ok() && readArctangentTable(*image).ok();
    };
    EXPECT_GT(test::forEachMutation(executable.bytes, read, {.focusLength = 32}), 0);
}

} // namespace
} // namespace corvath
