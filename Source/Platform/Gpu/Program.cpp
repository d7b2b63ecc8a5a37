/*
 * Builds a shader program and hands it the values of a draw. `build` compiles and links two
 * shaders, then asks the linked program for its uniforms and storage blocks and lists them as
 * inputs with a name, a zero value and a slot. `bind` walks that list rather than the caller's.
 * The zero value is both the default for a missing parameter and, in `set`, the type that a given
 * one must have.
 */
#include "Platform/Gpu/Program.h"

#include "Platform/Gpu/StorageBuffer.h"
#include "Platform/Gpu/Texture.h"

#include <epoxy/gl.h>

namespace platform {
namespace {

constexpr GLsizei kLongestDriverText = 8192;

std::string describe(const Shader& shader)
{
    return std::string(shader.entryPoint) + " of " + std::string(shader.path);
}

Expected<GlName> compile(const ShaderFolders& folders, const Shader& shader, ShaderStage stage)
{
    const Expected<ShaderSource> source = ShaderSource::assemble(folders, shader, stage);
    if (!source)
        return Error{source.error()};
    GlName name(glCreateShader(stage == ShaderStage::Vertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER),
                [](GLuint released) { glDeleteShader(released); });
    const char* text = source->text().c_str();
    glShaderSource(name.get(), 1, &text, nullptr);
    glCompileShader(name.get());

    GLint compiled = GL_FALSE;
    glGetShaderiv(name.get(), GL_COMPILE_STATUS, &compiled);
    if (compiled)
        return name;
    char log[kLongestDriverText] = "";
    glGetShaderInfoLog(name.get(), sizeof log, nullptr, log);
    return Error{describe(shader) + " does not compile:\n" + source->locateMessages(log)};
}

GLint resourceCount(GLuint program, GLenum interface)
{
    GLint count = 0;
    glGetProgramInterfaceiv(program, interface, GL_ACTIVE_RESOURCES, &count);
    return count;
}

GLint resourceProperty(GLuint program, GLenum interface, GLint index, GLenum property)
{
    GLint value = 0;
    glGetProgramResourceiv(program, interface, index, 1, &property, 1, nullptr, &value);
    return value;
}

std::string resourceName(GLuint program, GLenum interface, GLint index)
{
    char name[kLongestDriverText] = "";
    glGetProgramResourceName(program, interface, index, sizeof name, nullptr, name);
    return name;
}

// The kinds of sampler listed all map to `SampledTexture`, so `set` cannot tell them apart. A type
// without a case, such as a matrix, makes `build` fail.
std::optional<ParameterValue> zeroOfType(GLenum type)
{
    switch (type) {
    case GL_FLOAT: return 0.0f;
    case GL_BOOL:
    case GL_INT: return 0;
    case GL_UNSIGNED_INT: return 0u;
    case GL_FLOAT_VEC2: return Vec2{};
    case GL_FLOAT_VEC3: return Vec3{};
    case GL_FLOAT_VEC4: return Vec4{};
    case GL_INT_VEC2: return Point{};
    case GL_SAMPLER_2D:
    case GL_SAMPLER_2D_ARRAY:
    case GL_SAMPLER_2D_MULTISAMPLE:
    case GL_INT_SAMPLER_2D:
    case GL_INT_SAMPLER_2D_ARRAY:
    case GL_UNSIGNED_INT_SAMPLER_2D:
    case GL_UNSIGNED_INT_SAMPLER_2D_ARRAY: return SampledTexture{};
    default: return std::nullopt;
    }
}

// Gives the first of several parameters with one name. The pointer leads into the caller's list
// and is valid only as long as that is.
const ParameterValue* findValue(std::span<const Parameter> parameters, std::string_view name)
{
    const auto found = std::ranges::find(parameters, name, &Parameter::name);
    return found == parameters.end() ? nullptr : &found->value;
}

// Sends a value to OpenGL by the type it holds. `slot` is a location for plain values, a texture
// unit for textures and a binding point for buffers. The glUniform calls write to the program in
// use, so glUseProgram must come first, as in `bind`.
struct InputSetter {
    int slot;
    const Samplers& samplers;

    void operator()(float value) const { glUniform1f(slot, value); }
    void operator()(int value) const { glUniform1i(slot, value); }
    void operator()(unsigned value) const { glUniform1ui(slot, value); }
    void operator()(Vec2 value) const { glUniform2f(slot, value.x, value.y); }
    void operator()(Vec3 value) const { glUniform3f(slot, value.x, value.y, value.z); }
    void operator()(Vec4 value) const { glUniform4f(slot, value.x, value.y, value.z, value.w); }
    void operator()(Point value) const { glUniform2i(slot, value.x, value.y); }
    void operator()(const Texture* texture) const { (*this)(SampledTexture{texture}); }

    void operator()(SampledTexture value) const
    {
        // Integer textures cannot be filtered: with a linear sampler they count as incomplete, so
        // the filter asked for is overruled.
        const Filter filter = value.texture && value.texture->holdsIntegers() ? Filter::Nearest : value.sampler.filter;
        glBindTextureUnit(slot, value.texture ? value.texture->glName() : 0);
        glBindSampler(slot, samplers[int(filter)].get());
    }

    void operator()(const StorageBuffer* buffer) const
    {
        glBindBufferBase(GL_SHADER_STORAGE_BUFFER, slot, buffer ? buffer->glName() : 0);
    }
};

} // namespace

Expected<Program> Program::build(const ShaderFolders& folders, const Shader& vertex, const Shader& pixel)
{
    // Owned before anything can fail, so each early return deletes it.
    Program program(GlName(glCreateProgram(), [](GLuint released) { glDeleteProgram(released); }));
    const GLuint name = program.name_.get();
    for (const auto& [shader, stage] : {std::pair(vertex, ShaderStage::Vertex), std::pair(pixel, ShaderStage::Pixel)}) {
        const Expected<GlName> compiled = compile(folders, shader, stage);
        if (!compiled)
            return Error{compiled.error()};
        // OpenGL only marks an attached shader for deletion, so `compiled` may end with each round
        // while the program keeps the shader for linking.
        glAttachShader(name, compiled->get());
    }

    glLinkProgram(name);
    GLint linked = GL_FALSE;
    glGetProgramiv(name, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[kLongestDriverText] = "";
        glGetProgramInfoLog(name, sizeof log, nullptr, log);
        return Error{describe(vertex) + " and " + describe(pixel) + " do not link:\n" + log};
    }

    if (const std::optional<Error> error = program.findUniforms())
        return Error{describe(pixel) + ": " + error->sentence};
    program.findStorageBlocks();
    return program;
}

std::optional<Error> Program::findUniforms()
{
    const GLuint program = name_.get();
    int nextTextureUnit = 0;
    for (GLint i = 0; i < resourceCount(program, GL_UNIFORM); ++i) {
        std::string name = resourceName(program, GL_UNIFORM, i);
        if (name.starts_with("gl_"))
            continue;
        const std::optional<ParameterValue> zero = zeroOfType(resourceProperty(program, GL_UNIFORM, i, GL_TYPE));
        if (!zero)
            return Error{"no parameter has the type of the uniform " + name};
        int slot = resourceProperty(program, GL_UNIFORM, i, GL_LOCATION);
        // A sampler's slot changes from its location to a texture unit, written into the program
        // once here. For a sampler, a vec2 and another sampler, in that order, the samplers get
        // units 0 and 1 and the vec2 keeps its location.
        if (std::holds_alternative<SampledTexture>(*zero)) {
            glProgramUniform1i(program, slot, nextTextureUnit);
            slot = nextTextureUnit++;
        }
        inputs_.push_back({std::move(name), *zero, slot});
    }
    return std::nullopt;
}

void Program::findStorageBlocks()
{
    const GLuint program = name_.get();
    for (GLint i = 0; i < resourceCount(program, GL_SHADER_STORAGE_BLOCK); ++i) {
        // An array of records tells its stride through their members, an array of numbers by itself.
        const GLint member = resourceProperty(program, GL_SHADER_STORAGE_BLOCK, i, GL_ACTIVE_VARIABLES);
        // For an array of 32-byte records this gives 32. For a std430 array of `float` it gives 0,
        // and the array's own stride then gives 4.
        GLint stride = resourceProperty(program, GL_BUFFER_VARIABLE, member, GL_TOP_LEVEL_ARRAY_STRIDE);
        if (stride == 0)
            stride = resourceProperty(program, GL_BUFFER_VARIABLE, member, GL_ARRAY_STRIDE);
        glShaderStorageBlockBinding(program, i, i);
        inputs_.push_back({resourceName(program, GL_SHADER_STORAGE_BLOCK, i),
                           static_cast<const StorageBuffer*>(nullptr), i, std::size_t(stride)});
    }
}

// Sets every input each time, because uniforms keep their values between draws and one left out
// would show an earlier draw's. `first` wins over `second` for the same name. After an error only
// some inputs are set, so the caller must not draw.
std::optional<Error> Program::bind(std::span<const Parameter> first, std::span<const Parameter> second,
                                   const Samplers& samplers) const
{
    glUseProgram(name_.get());
    for (const Input& input : inputs_) {
        const ParameterValue* value = findValue(first, input.name);
        if (!value)
            value = findValue(second, input.name);
        if (std::optional<Error> error = set(input, value ? *value : input.zero, samplers))
            return error;
    }
    return std::nullopt;
}

std::optional<Error> Program::set(const Input& input, ParameterValue value, const Samplers& samplers)
{
    // `zeroOfType` gives samplers a `SampledTexture`, so a bare texture must become one or the
    // comparison below would refuse it.
    if (const auto* texture = std::get_if<const Texture*>(&value))
        value = SampledTexture{*texture};
    // Nothing is converted: an `int` 3 for a `float` uniform has index 1 against 0 and is refused.
    if (value.index() != input.zero.index())
        return Error{"the parameter " + input.name + " has another type in the shader"};
    // With elements of 16 bytes and a shader stride of 32, the shader's element 1 would be the
    // buffer's element 2. A null buffer has no stride to compare and passes.
    if (const auto* buffer = std::get_if<const StorageBuffer*>(&value);
        buffer && *buffer && (*buffer)->stride() != input.stride) {
        return Error{"the elements of " + input.name + " have " + std::to_string((*buffer)->stride()) + " bytes, but " +
                     std::to_string(input.stride) + " in the shader"};
    }
    std::visit(InputSetter{input.slot, samplers}, value);
    return std::nullopt;
}

} // namespace platform
