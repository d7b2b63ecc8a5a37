/*
 * Carries out passes, clears, copies and the final presentation in OpenGL. `run` binds a
 * framebuffer, clears it and hands each draw to `draw`, which fetches a program from a cache,
 * binds the parameters and applies the state. Clears, blits and draws share one scissor and one
 * set of write masks, so the helpers set what they depend on. A shader failure is logged once and
 * the frame goes on without that draw.
 */
#include "Platform/Gpu/Gpu.h"

#include "Platform/Gpu/GlStates.h"
#include "Platform/Gpu/Program.h"
#include "Platform/System/Log.h"
#include "Platform/Window/Window.h"

#include <epoxy/gl.h>

#include <map>
#include <set>

namespace platform {
namespace {

constexpr GLuint kWindowFramebuffer = 0;

/// A framebuffer for the length of one operation, so that none keeps a destroyed texture's memory.
class Framebuffer {
public:
    // Binds itself for drawing, which `run` and `clear` rely on. Deleting a bound framebuffer puts
    // the window's back, so a temporary one made in between would take the binding from an outer
    // one.
    explicit Framebuffer(const Texture& colour, const Texture* depthStencil = nullptr)
    {
        glCreateFramebuffers(1, &name_);
        glNamedFramebufferTexture(name_, GL_COLOR_ATTACHMENT0, colour.glName(), 0);
        if (depthStencil)
            glNamedFramebufferTexture(name_, GL_DEPTH_STENCIL_ATTACHMENT, depthStencil->glName(), 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, name_);
    }
    ~Framebuffer() { glDeleteFramebuffers(1, &name_); }
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    GLuint name() const { return name_; }

private:
    GLuint name_ = 0;
};

// Clears and blits obey the scissor and the write masks that the last draw left.

void clearColour(Colour colour, const std::optional<Rect>& area)
{
    applyScissor(area);
    applyBlend({});
    const float channels[] = {colour.red, colour.green, colour.blue, colour.alpha};
    glClearBufferfv(GL_COLOR, 0, channels);
}

void clearDepthStencil()
{
    applyScissor(std::nullopt);
    applyDepthStencil({.depthWrite = true}, 0);
    glClearBufferfi(GL_DEPTH_STENCIL, 0, 0.0f, 0);
}

void blit(const Texture& source, const Rect& from, GLuint target, const Rect& to, Filter filter)
{
    applyScissor(std::nullopt);
    applyBlend({});
    // The temporary framebuffer lives until the end of this statement, and so through the whole
    // call.
    glBlitNamedFramebuffer(Framebuffer(source).name(), target, from.x, from.y, from.right(), from.bottom(), to.x, to.y,
                           to.right(), to.bottom(), GL_COLOR_BUFFER_BIT,
                           filter == Filter::Bilinear ? GL_LINEAR : GL_NEAREST);
}

GlName makeSampler(GLint filter)
{
    GLuint name = 0;
    glCreateSamplers(1, &name);
    glSamplerParameteri(name, GL_TEXTURE_MIN_FILTER, filter);
    glSamplerParameteri(name, GL_TEXTURE_MAG_FILTER, filter);
    for (const GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
        glSamplerParameteri(name, axis, GL_CLAMP_TO_EDGE);
    return {name, [](GLuint released) { glDeleteSamplers(1, &released); }};
}

GlName makeEmptyVertexArray()
{
    GLuint name = 0;
    glCreateVertexArrays(1, &name);
    return {name, [](GLuint released) { glDeleteVertexArrays(1, &released); }};
}

void logDriverErrors()
{
    glEnable(GL_DEBUG_OUTPUT);
    // Everything is switched off first and then the API's errors alone back on. In the other order
    // nothing would be logged.
    glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_FALSE);
    glDebugMessageControl(GL_DEBUG_SOURCE_API, GL_DEBUG_TYPE_ERROR, GL_DONT_CARE, 0, nullptr, GL_TRUE);
    glDebugMessageCallback([](GLenum, GLenum, GLuint, GLenum, GLsizei, const GLchar* message,
                              const void*) { LogPlatform.error("OpenGL: %s", message); },
                           nullptr);
}

const char* driverText(GLenum name)
{
    return reinterpret_cast<const char*>(glGetString(name));
}

GlName makeFragmentQuery()
{
    GLuint name = 0;
    glGenQueries(1, &name);
    return {name, [](GLuint released) { glDeleteQueries(1, &released); }};
}

} // namespace

struct Gpu::Objects {
    GlName vertexArray = makeEmptyVertexArray();
    // Stays 0 until `startCounting` first needs it.
    GlName fragmentQuery;
    // `InputSetter` picks a sampler by the value of its `Filter`, so these stand in the
    // enumeration's order.
    Samplers samplers{makeSampler(GL_NEAREST), makeSampler(GL_LINEAR)};
    // Keeps failed builds too, so a broken shader is not compiled again at each draw. A map leaves
    // its elements in place as it grows, so the references that `program` gives out stay valid.
    std::map<std::pair<Shader, Shader>, Expected<Program>> programs;
    std::set<std::string> reported;

    void reportOnce(const std::string& sentence)
    {
        if (reported.insert(sentence).second)
            LogPlatform.error("A draw is left out: %s", sentence.c_str());
    }
};

Gpu::Gpu(Window& window, ShaderFolders shaderFolders)
    : window_(window), shaderFolders_(std::move(shaderFolders)), objects_(std::make_unique<Objects>())
{
    LogPlatform.log("OpenGL %s on %s", driverText(GL_VERSION), driverText(GL_RENDERER));
    logDriverErrors();
    // We call OpenGL's first row the top one. Only `present` has to know that the window disagrees.
    glClipControl(GL_LOWER_LEFT, GL_ZERO_TO_ONE);
    glDisable(GL_DITHER);
    // Rows of pixels are packed without gaps. With the default alignment of 4, a row of three
    // one-byte pixels would be taken to fill 4 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The draws here read no vertex arrays, but a core profile still needs a vertex array object
    // bound. This one stays bound.
    glBindVertexArray(objects_->vertexArray.get());
}

// Defined here, where `Objects` is complete, because the `unique_ptr` has to delete it. The OpenGL
// context must still exist then, as the names are released in it.
Gpu::~Gpu() = default;

int Gpu::maxTextureSize() const
{
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size;
}

void Gpu::run(const Pass& pass)
{
    Texture& target = *pass.target;
    const Framebuffer framebuffer(target, pass.depthStencil);
    if (pass.clear)
        clearColour(*pass.clear, std::nullopt);
    if (pass.depthStencil && pass.clearDepthStencil)
        clearDepthStencil();

    ++counts_.passes;
    // An empty viewport skips only the draws: the pass is still counted, cleared and resolved.
    if (const Rect viewport = pass.viewport.value_or(target.bounds()); !viewport.empty()) {
        glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
        // The clears above switch the scissor off, so the pass's own has to be set after them.
        applyScissor(pass.scissor);
        if (countsFragments_)
            glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS, objects_->fragmentQuery.get());
        for (const Draw& each : pass.draws)
            draw(each, pass);
        if (countsFragments_) {
            glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS);
            GLuint64 fragments = 0;
            // Asking for the result waits until the GPU has finished the draws of this pass.
            glGetQueryObjectui64v(objects_->fragmentQuery.get(), GL_QUERY_RESULT, &fragments);
            counts_.fragments += fragments;
        }
    }

    // A multisampled blit cannot scale, so both sides use the target's bounds. It comes last
    // because its temporary framebuffers take the drawing binding from the pass's.
    if (pass.resolve && target.desc().samples > 1)
        stretch(target, target.bounds(), *pass.resolve, target.bounds(), Filter::Nearest);
}

const Expected<Program>& Gpu::program(const Shader& vertex, const Shader& pixel)
{
    const std::pair shaders(vertex, pixel);
    auto known = objects_->programs.find(shaders);
    if (known == objects_->programs.end())
        known = objects_->programs.emplace(shaders, Program::build(shaderFolders_, vertex, pixel)).first;
    return known->second;
}

void Gpu::draw(const Draw& draw, const Pass& pass)
{
    // A draw that fails here or in `bind` returns before blend, rasterizer and depth state are
    // touched, and is not counted.
    const Expected<Program>& program = this->program(draw.vertexShader, draw.pixelShader);
    if (!program)
        return objects_->reportOnce(program.error());
    if (const std::optional<Error> error = program->bind(draw.parameters, pass.parameters, objects_->samplers))
        return objects_->reportOnce(std::string(draw.pixelShader.path) + ": " + error->sentence);

    applyBlend(draw.blend);
    applyRasterizer(draw.rasterizer);
    applyDepthStencil(draw.depthStencil, draw.stencilReference);
    // With a pass scissor of {0, 0, 100, 100}, a draw's {80, 90, 50, 50} becomes {80, 90, 20, 10}.
    // If the two do not meet, a side becomes 0 and nothing is drawn.
    if (draw.scissor)
        applyScissor(pass.scissor ? draw.scissor->clippedTo(*pass.scissor) : *draw.scissor);
    glDrawArrays(GL_TRIANGLES, 0, draw.vertexCount);
    // The next draw may have no scissor of its own, and then relies on the pass's.
    if (draw.scissor)
        applyScissor(pass.scissor);
    ++counts_.draws;
}

void Gpu::clear(Texture& target, Colour colour, const std::optional<Rect>& area)
{
    const Framebuffer framebuffer(target);
    clearColour(colour, area);
}

void Gpu::copy(const Texture& source, const Rect& area, Texture& target, Point at)
{
    const GLenum kind = source.desc().samples > 1 ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D;
    glCopyImageSubData(source.glName(), kind, 0, area.x, area.y, 0, target.glName(), kind, 0, at.x, at.y, 0, area.width,
                       area.height, 1);
}

void Gpu::stretch(const Texture& source, const Rect& from, Texture& target, const Rect& to, Filter filter)
{
    blit(source, from, Framebuffer(target).name(), to, filter);
}

void Gpu::startCounting(bool fragments)
{
    counts_ = {};
    // Not every driver counts them.
    countsFragments_ = fragments && epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query");
    if (countsFragments_ && !objects_->fragmentQuery.get())
        objects_->fragmentQuery = makeFragmentQuery();
}

void Gpu::present(const Texture& picture)
{
    // A draw rather than a blit: the driver builds a blit that turns the picture upside down on every start, where
    // it finds the program of a draw among the shaders that it keeps from earlier runs.
    const Size size = window_.size();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, kWindowFramebuffer);
    glViewport(0, 0, size.width, size.height);
    applyScissor(std::nullopt);
    applyBlend({});
    applyRasterizer({});
    applyDepthStencil({}, 0);
    const Parameter parameters[] = {{"Picture", &picture}, {"WindowSize", Vec2{float(size.width), float(size.height)}}};
    const Expected<Program>& program = this->program(kFullScreenVS, kPresentPS);
    if (!program)
        objects_->reportOnce(program.error());
    else if (const std::optional<Error> error = program->bind(parameters, {}, objects_->samplers))
        objects_->reportOnce(error->sentence);
    else
        glDrawArrays(GL_TRIANGLES, 0, 3);
    // The window is swapped and the pool's frame ended even when the picture could not be drawn.
    window_.swap();
    pool_.endFrame();
}

} // namespace platform
