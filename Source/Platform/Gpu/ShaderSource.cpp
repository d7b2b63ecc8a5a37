/*
 * Builds the one GLSL text that the driver compiles for an entry point, and turns the driver's
 * messages about that text back into places in the shader files. `assemble` writes a few opening
 * lines, then `addFile` appends the shader's file and, by recursion, those it includes. Lines
 * enter through `addLine`, which grows `text_` and `origins_` together, so line n of the text has
 * its origin at index n - 1. `locateMessages` relies on that pairing.
 */
#include "Platform/Gpu/ShaderSource.h"

#include "Platform/System/Folders.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <ranges>
#include <sstream>

namespace platform {
namespace {

// Vertices 0, 1 and 2 get the coordinates (0, 0), (2, 0) and (0, 2), hence the positions (-1, -1),
// (3, -1) and (-1, 3). The part beyond the viewport is clipped away.
constexpr const char* kFullScreenText = R"(
out vec2 ViewportUv;

void MainVS()
{
    ViewportUv = vec2(gl_VertexID & 1, gl_VertexID >> 1) * 2.0;
    gl_Position = vec4(ViewportUv * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The window's first row is its bottom one, and the picture's its top one. A picture of another size is stretched,
// each pixel taking the texel under its centre.
constexpr const char* kPresentText = R"(
uniform sampler2D Picture;
uniform vec2 WindowSize;

out vec4 OutColor;

void MainPS()
{
    const vec2 fromTop = vec2(gl_FragCoord.x, WindowSize.y - gl_FragCoord.y);
    OutColor = texelFetch(Picture, ivec2(floor(fromTop * vec2(textureSize(Picture, 0)) / WindowSize)), 0);
}
)";

// Knows the directive only at the very start of a line, with one space and a double quote. Other
// spellings stay in the text for the driver.
std::optional<std::string> includedName(std::string_view line)
{
    constexpr std::string_view kOpening = "#include \"";
    if (!line.starts_with(kOpening))
        return std::nullopt;
    line.remove_prefix(kOpening.size());
    return std::string(line.substr(0, line.find('"')));
}

struct DriverMessage {
    int line = 0; ///< 0 when the message names none.
    std::string text;
};

/// Each family of drivers has its own way to open a message.
DriverMessage parseDriverMessage(const std::string& message)
{
    int line = 0;
    int length = 0;
    const char* text = message.c_str();
    const auto opensWith = [&](const char* pattern) { return std::sscanf(text, pattern, &line, &length) && length; };
    if (opensWith("%*d:%d(%*d): %n") || opensWith("%*d(%d) : %n") || opensWith("%*[A-Z]: %*d:%d: %n"))
        return {line, message.substr(length)};
    return {0, message};
}

} // namespace

void ShaderFolders::map(std::string virtualFolder, std::string folder)
{
    // The added slash makes a prefix match whole folder names: "/A" does not claim "/AB/x.glsl".
    folders_.emplace_back(std::move(virtualFolder) + '/', std::move(folder));
}

Expected<std::string> ShaderFolders::read(std::string_view virtualPath) const
{
    if (virtualPath == kFullScreenVS.path)
        return std::string(kFullScreenText);
    if (virtualPath == kPresentPS.path)
        return std::string(kPresentText);
    // The first mapping whose prefix fits decides. When its file cannot be read, later mappings
    // are not tried.
    for (const auto& [prefix, folder] : folders_) {
        if (!virtualPath.starts_with(prefix))
            continue;
        const std::string path = joinPath(folder, virtualPath.substr(prefix.size()));
        std::ifstream file(path);
        std::ostringstream text;
        // Inserting a stream buffer that yields no characters sets the fail bit, so an empty file
        // ends here just as an absent one does.
        if (!(text << file.rdbuf()))
            return Error{"the shader file " + path + " cannot be read"};
        return text.str();
    }
    return Error{"no shader folder holds " + std::string(virtualPath)};
}

Expected<ShaderSource> ShaderSource::assemble(const ShaderFolders& folders, const Shader& shader, ShaderStage stage)
{
    constexpr Origin kTopOfFile{0, 1};
    ShaderSource source;
    source.addLine("#version 450 core", kTopOfFile);
    source.addLine(stage == ShaderStage::Vertex ? "#define VERTEX_SHADER 1" : "#define PIXEL_SHADER 1", kTopOfFile);
    source.addLine("#define " + std::string(shader.entryPoint) + " main", kTopOfFile);
    for (const auto macro : std::views::split(shader.permutation, ' ')) {
        // Two spaces in a row yield an empty piece, which would otherwise define a macro without a
        // name.
        if (!macro.empty())
            source.addLine("#define " + std::string(macro.begin(), macro.end()) + " 1", kTopOfFile);
    }
    if (std::optional<Error> error = source.addFile(folders, std::string(shader.path)))
        return *error;
    return source;
}

void ShaderSource::addLine(std::string_view line, Origin origin)
{
    text_.append(line) += '\n';
    origins_.push_back(origin);
}

std::optional<Error> ShaderSource::addFile(const ShaderFolders& folders, const std::string& path)
{
    // A file already listed adds nothing. As it is listed before its lines are read, two files
    // that include each other do not recurse for ever.
    if (std::ranges::find(files_, path) != files_.end())
        return std::nullopt;
    const Expected<std::string> text = folders.read(path);
    if (!text)
        return Error{text.error()};

    // The size before the push is the index that this file is about to get.
    Origin origin{files_.size(), 1};
    files_.push_back(path);
    std::istringstream lines(*text);
    for (std::string line; std::getline(lines, line); ++origin.line) {
        // An include line adds no line of its own, yet `origin.line` still counts it, so the lines
        // after it keep their numbers in the file.
        const std::optional<std::string> included = includedName(line);
        if (!included)
            addLine(line, origin);
        else if (std::optional<Error> error = addFile(folders, absolutePath(*included, parentPath(path))))
            return error;
    }
    return std::nullopt;
}

// `#line` would be simpler, but drivers do not all heed its file number.
std::string ShaderSource::locateMessages(std::string_view driverLog) const
{
    std::string located;
    std::istringstream lines{std::string(driverLog)};
    for (std::string line; std::getline(lines, line);) {
        const DriverMessage message = parseDriverMessage(line);
        if (!located.empty())
            located += '\n';
        if (message.line > 0) {
            // Driver lines count from 1. A number past the end is held to the last line, so the
            // index stays within `origins_`.
            const Origin origin = origins_[std::min<std::size_t>(message.line, origins_.size()) - 1];
            located += files_[origin.file] + ':' + std::to_string(origin.line) + ": ";
        }
        located += message.text;
    }
    return located;
}

} // namespace platform
