/*
 * Finds the boot executable through SYSTEM.CNF and wraps it so that its text can be read by
 * console address. loadBootExecutable gets the name, reads that file from the disc's ISO tree and
 * passes the bytes to makeExeImage, which checks and parses the header. The tree must therefore
 * have been indexed first.
 */
#include "disc/files/ExeImage.h"

#include "base/ByteReader.h"
#include "disc/files/Iso9660.h"

#include <algorithm>

namespace corvath {

namespace {

/// "cdrom:\FOLDER\NAME;1" gives "FOLDER/NAME".
std::string pathOfBootValue(std::string_view value)
{
    if (const size_t colon = value.find(':'); colon != value.npos)
        value.remove_prefix(colon + 1);
    std::string path(value.substr(0, value.find(';')));
    std::ranges::replace(path, '\\', '/');
    // If nothing but separators is left, the search gives npos and the whole string is erased,
    // which the caller takes as no path.
    return path.erase(0, path.find_first_not_of('/'));
}

} // namespace

Result<ExeImage> makeExeImage(Bytes bytes)
{
    if (bytes.size() < kExeHeaderSize || !asText(bytes).starts_with(kExeMagic))
        return failure("not a PS-X EXE");
    ByteReader header(bytes, kExeEntryPointOffset);
    ExeImage executable;
    executable.entryPoint = header.read<u32>();
    executable.globalPointer = header.read<u32>();
    executable.textAddress = header.read<u32>();
    // With 10240 bytes of file and 16384 claimed, the size becomes 8192. ExeImage::bytesAt depends
    // on this limit to stay within the file.
    executable.textSize = std::min(header.read<u32>(), static_cast<u32>(bytes.size() - kExeHeaderSize));
    executable.bytes = std::move(bytes);
    return executable;
}

Result<std::string> parseBootExecutableName(std::string_view text)
{
    for (const std::string_view line : split(text, '\n')) {
        const size_t equals = line.find('=');
        // The whole key must match, so a BOOT2 line is passed over.
        if (equals == line.npos || trim(line.substr(0, equals)) != "BOOT")
            continue;
        if (std::string path = pathOfBootValue(trim(line.substr(equals + 1))); !path.empty())
            return path;
    }
    return failure("SYSTEM.CNF names no boot executable");
}

Result<std::string> readBootExecutableName(const DiscImage& disc)
{
    CORVATH_TRY(text, readDiscFileByName(disc, "SYSTEM.CNF").withContext("not a PlayStation disc"));
    return parseBootExecutableName(asText(text));
}

Result<ExeImage> loadBootExecutable(const DiscImage& disc)
{
    CORVATH_TRY(name, readBootExecutableName(disc));
    CORVATH_TRY(bytes, readDiscFileByName(disc, name));
    return makeExeImage(std::move(bytes));
}

} // namespace corvath
