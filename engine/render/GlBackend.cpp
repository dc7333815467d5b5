/*
 * Draws the renderer's views with OpenGL and owns the GL copies of shaders, meshes and textures.
 * BeginFrame frees released objects, picks the target (full size, or a smaller one when the render
 * scale is below 1) and clears it; DrawView uploads instances and draws batches; EndFrame makes
 * sure a scaled scene has been stretched over the real target. GL objects are created on first use
 * by the Get overloads and refreshed when a version number differs. Optional warm-ups draw states
 * ahead of need, one a frame. The GL context must be current throughout, including in the
 * destructor.
 */
#include "engine/render/GlBackend.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstring>
#include <unordered_map>

#include "engine/core/FrameTrace.h"
#include "engine/core/Log.h"
#include "engine/render/GlApi.h"
#include "engine/render/GpuResources.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Shapes.h"
#include "engine/render/Texture.h"

namespace eng {

// Position 12 bytes, normal 12, uv 8 and colour 4. A change to Vertex must be matched by the
// attribute pointers in Get(const Mesh&).
static_assert(sizeof(Vertex) == 36, "the vertex layout below assumes 36-byte vertices");
// Three model rows of 16 bytes, tint 16 and uv rect 16, which BindInstances points at one by one.
static_assert(sizeof(InstanceData) == 80, "the instance layout below assumes 80-byte instances");

namespace {

// Locations 0 to 3 belong to the mesh's own vertices, so the instance attributes take 4 to 8.
constexpr GLuint kInstanceFirstLocation = 4;
constexpr GLuint kInstanceLocations = 5;  // model rows (3), tint, uv rect

// Returns 0 with the driver's message in log when the source does not compile; otherwise the
// caller owns the shader object.
GLuint Compile(GLenum type, const std::string& source, std::string& log) {
    const GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048];
        GLsizei n = 0;
        glGetShaderInfoLog(s, sizeof(buf), &n, buf);
        log.assign(buf, static_cast<std::size_t>(n));
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// With a buffer bound, glVertexAttribPointer takes a byte offset in the form of a pointer.
const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// A framebuffer with a depth-stencil renderbuffer and a colour renderbuffer, or a colour texture
// (sampled with linear filtering, clamped at the edges) where it is drawn from again.
struct RenderTarget {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
    // Tells Destroy whether color names a texture or a renderbuffer, which are deleted by
    // different calls.
    bool colorTexture = false;

    // There is no destructor: whoever holds the target must call this or pass the names on. Safe
    // to repeat, since the names are zeroed.
    void Destroy() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color && colorTexture) glDeleteTextures(1, &color);
        else if (color) glDeleteRenderbuffers(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
        fbo = color = depth = 0;
        width = height = 0;
    }
    // Leaves framebuffer 0 bound whether it succeeds or not, so callers bind their own target
    // afterwards. On failure the target is empty and its size 0.
    bool Make(int w, int h, bool texture = false) {
        // Must come before colorTexture changes, or the old colour attachment would be deleted as
        // the wrong kind.
        Destroy();
        colorTexture = texture;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        if (texture) {
            glGenTextures(1, &color);
            glBindTexture(GL_TEXTURE_2D, color);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        } else {
            glGenRenderbuffers(1, &color);
            glBindRenderbuffer(GL_RENDERBUFFER, color);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        }
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        // Drivers may refuse a combination of formats or a size, and this is where it shows.
        const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!ok) {
            Destroy();
            return false;
        }
        width = w;
        height = h;
        return true;
    }
};

// Stretches a target's colour texture over the viewport: a quad over the whole of clip space,
// each pixel sampling the texture at its centre (linear filtering).
ShaderPtr StretchShader() {
    // Built on the first call and shared from then on, so that its address, which keys the program
    // table, stays the same.
    static const ShaderPtr s = [] {
        auto shader = std::make_shared<Shader>();
        shader->name = "Stretch";
        shader->vertexSource = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 2) in vec2 a_UV;
out vec2 v_UV;
void main() {
    v_UV = a_UV;
    gl_Position = vec4(a_Position.xy, 0.0, 1.0);
}
)";
        shader->fragmentSource = R"(
uniform sampler2D u_Source;
in vec2 v_UV;
layout(location = 0) out vec4 o_Color;
void main() { o_Color = texture(u_Source, v_UV); }
)";
        shader->cull = CullMode::Off;
        shader->depthWrite = false;
        return ShaderPtr(shader);
    }();
    return s;
}

}  // namespace

struct GlBackend::Impl {
    struct Program {
        GLuint id = 0;
        // Remembers a compile or link failure, so the shader is neither retried nor logged again
        // for each batch.
        bool failed = false;
        std::vector<std::pair<std::string, GLint>> uniforms;
        // Asks GL once per name. A miss is stored as -1 as well, so uniforms the shader lacks cost
        // no further GL call.
        GLint Uniform(const std::string& name) {
            for (const auto& u : uniforms)
                if (u.first == name) return u.second;
            const GLint loc = glGetUniformLocation(id, name.c_str());
            uniforms.emplace_back(name, loc);
            return loc;
        }
    };
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        // The mesh version last uploaded. It starts at 0, so a mesh must report another number to
        // be uploaded the first time.
        std::uint64_t version = 0;
        GLsizei indexCount = 0;
    };
    struct GpuTexture {
        GLuint id = 0;
        std::uint64_t version = 0;
    };

    bool gles = false;
    std::string programCache;  // folder of program binaries, or empty
    std::string driverKey;     // renderer and version: what a binary is only good for
    // One program per shader and variant (the kVariant... bits below the pointer's alignment).
    static std::uintptr_t ProgramKey(const Shader* shader, unsigned variant) {
        static_assert(alignof(Shader) >= 4, "the variant bits live in the pointer's low bits");
        return reinterpret_cast<std::uintptr_t>(shader) | variant;
    }
    // Pointers to the entries are handed out by Get and kept across further insertions, which
    // unordered_map allows.
    std::unordered_map<std::uintptr_t, Program> programs;
    std::vector<ShaderPtr> keepShaders;  // programs are keyed by address: keep the shaders alive
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<std::uint64_t, GpuTexture> textures;
    GLuint instanceVbo = 0;
    // Bytes allocated for instanceVbo on each upload; it only grows.
    std::size_t instanceCapacity = 0;
    // Offscreen target.
    GLuint fbo = 0, colorRb = 0, depthRb = 0;
    int fboW = 0, fboH = 0;
    int wantW = 0, wantH = 0;
    // The scaled scene target (render scale below 1) and this frame's use of it.
    RenderTarget scaled;
    float renderScale = 1.0f;
    bool scaling = false;     // this frame's scene views go to `scaled`
    bool resolved = false;    // `scaled` was stretched over the target this frame
    int frameW = 0, frameH = 0;
    // Cached state.
    int blend = -1, cull = -1, depthWrite = -1;
    // Limits the GL error message in EndFrame to one for the life of the backend.
    bool loggedError = false;
    std::vector<std::uint64_t> released;
    // Traced only (FrameTrace): this frame's mesh uploads.
    int meshUploads = 0;
    std::size_t meshUploadBytes = 0;

    // Draw states (see SetWarmUp): each shader with the sampling of each texture a material gives
    // it, and whether it was drawn (or warmed up) yet in the full-resolution target and in the
    // scaled one. A driver may compile a variant of the program the first time a state is drawn
    // into a target of other formats.
    enum Target { kFull = 0, kScaled = 1 };
    struct Sampling {
        std::string uniform;
        TextureFilter filter = TextureFilter::Linear;
        TextureWrap wrap = TextureWrap::Repeat;
        bool pot = true;  // both sides powers of two
        friend bool operator==(const Sampling&, const Sampling&) = default;
    };
    struct DrawState {
        ShaderPtr shader;
        unsigned variant = 0;  // of the shader's program (ShaderVariantOf)
        std::vector<Sampling> textures;
        bool ready[2] = {false, false};   // drawn or warmed up in the target
        bool queued[2] = {false, false};  // waiting in warmUps
    };
    static constexpr std::size_t kStretch = static_cast<std::size_t>(-1);  // the stretch of the scaled target
    bool warmUp = false;
    long long framesBegun = 0;
    // Entries are added but not removed, so an index into this list stays good while a pointer
    // would not; warmUps therefore stores indices.
    std::vector<DrawState> drawStates;
    std::vector<std::pair<std::size_t, Target>> warmUps;  // (state or kStretch, target), oldest first
    bool stretchReady = false, stretchQueued = false;
    // A few pixels, of the scaled target's formats; its sides are no powers of two, as the scaled
    // target's seldom are (a driver may sample such a target, when stretching it, with other code).
    RenderTarget warmTarget;
    std::vector<std::shared_ptr<Texture>> warmTextures;
    std::shared_ptr<Mesh> screenQuad, twoSidedQuad;
    GLuint oneInstance = 0;

    // The file of a program's binary in the cache: named by a hash of the driver and the sources.
    std::filesystem::path CachedProgramPath(const std::string& vs, const std::string& fs) const {
        std::uint64_t h = 1469598103934665603ull;  // FNV-1a
        const auto mix = [&](const std::string& text) {
            for (const char c : text) {
                h ^= static_cast<unsigned char>(c);
                h *= 1099511628211ull;
            }
            // Marks the end of each text, so that "ab" + "c" and "a" + "bc" feed different bytes
            // to the hash.
            h ^= 0xffu;
            h *= 1099511628211ull;
        };
        // With the driver's name and version in the hash, another driver looks for other files and
        // does not load these binaries.
        mix(driverKey);
        mix(vs);
        mix(fs);
        char name[32];
        std::snprintf(name, sizeof(name), "%016llx.bin", static_cast<unsigned long long>(h));
        return std::filesystem::path(programCache) / name;
    }

    // A program from the cache, or 0. (WebGL has no program binaries: never set there.)
    GLuint LoadCachedProgram(const std::filesystem::path& path) const {
#ifdef __EMSCRIPTEN__
        (void)path;
        return 0;
#else
        std::ifstream in(path, std::ios::binary);
        if (!in) return 0;
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The file holds a 4-byte format number and then the binary; with nothing after the number
        // there is no program to load.
        if (bytes.size() <= sizeof(std::uint32_t)) return 0;
        std::uint32_t format = 0;
        std::memcpy(&format, bytes.data(), sizeof(format));
        const GLuint id = glCreateProgram();
        glProgramBinary(id, format, bytes.data() + sizeof(format), static_cast<GLsizei>(bytes.size() - sizeof(format)));
        GLint ok = 0;
        // The driver may reject a binary it wrote earlier. That shows as a failed link, and the 0
        // returned makes Get compile from source.
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (ok) return id;
        glDeleteProgram(id);
        return 0;
#endif
    }

    // Best effort: on failure it returns without a word, and the program in use is unaffected.
    void StoreCachedProgram(GLuint id, const std::filesystem::path& path) const {
#ifdef __EMSCRIPTEN__
        (void)id;
        (void)path;
#else
        GLint length = 0;
        glGetProgramiv(id, GL_PROGRAM_BINARY_LENGTH, &length);
        if (length <= 0) return;
        // Leaves room at the front for the format number, the layout LoadCachedProgram reads back.
        std::vector<char> bytes(sizeof(std::uint32_t) + static_cast<std::size_t>(length));
        GLenum format = 0;
        GLsizei written = 0;
        glGetProgramBinary(id, length, &written, &format, bytes.data() + sizeof(std::uint32_t));
        if (written <= 0) return;
        const auto f = static_cast<std::uint32_t>(format);
        std::memcpy(bytes.data(), &f, sizeof(f));
        std::error_code ec;
        // The error code is ignored here, because a missing folder makes the write below fail and
        // return.
        std::filesystem::create_directories(path.parent_path(), ec);
        // Written aside and renamed into place: a run killed mid-write leaves no half binary.
        std::filesystem::path part = path;
        part += ".part";
        {
            // The inner scope closes the stream before the file is renamed.
            std::ofstream out(part, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(sizeof(f) + static_cast<std::size_t>(written)));
            if (!out) return;
        }
        std::filesystem::rename(part, path, ec);
        if (ec) std::filesystem::remove(part, ec);
#endif
    }

    // Returns the program for a shader and variant, building it on first use: from the binary
    // cache when possible, else from source. Null when it does not build. The pointer stays valid
    // for the life of the backend, as entries are not erased.
    Program* Get(const ShaderPtr& shader, unsigned variant = 0) {
        const std::uintptr_t key = ProgramKey(shader.get(), variant);
        auto it = programs.find(key);
        if (it != programs.end()) return it->second.failed ? nullptr : &it->second;
        // The entry exists before the build starts, so a failure can be recorded in it.
        Program& p = programs[key];
        keepShaders.push_back(shader);
        std::string log;
        // The variant's defines are part of the text that is compiled and of the text that is
        // hashed, so each variant has a cache file of its own.
        const std::string header = GlslHeader(gles) + VariantDefines(variant);
        std::filesystem::path cached;
        if (!programCache.empty()) {
            cached = CachedProgramPath(header + shader->vertexSource, header + shader->fragmentSource);
            if ((p.id = LoadCachedProgram(cached)) != 0) {
                trace::Note("program", shader->name + " (from the cache)");
                return &p;
            }
        }
        const GLuint vs = Compile(GL_VERTEX_SHADER, header + shader->vertexSource, log);
        // Skipped after a vertex shader error, so log still holds the message of the stage that
        // failed.
        const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, header + shader->fragmentSource, log) : 0;
        if (!vs || !fs) {
            spdlog::error("shader {}: {}", shader->name, log);
            if (vs) glDeleteShader(vs);
            p.failed = true;
            return nullptr;
        }
        p.id = glCreateProgram();
        glAttachShader(p.id, vs);
        glAttachShader(p.id, fs);
#ifndef __EMSCRIPTEN__
        // The hint only counts if it is set before linking.
        if (!cached.empty()) glProgramParameteri(p.id, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
#endif
        glLinkProgram(p.id);
        // Deleting an attached shader only marks it; GL frees it together with the program.
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char buf[2048];
            GLsizei n = 0;
            glGetProgramInfoLog(p.id, sizeof(buf), &n, buf);
            spdlog::error("shader {}: link failed: {}", shader->name, std::string(buf, static_cast<std::size_t>(n)));
            glDeleteProgram(p.id);
            p.id = 0;
            p.failed = true;
            return nullptr;
        }
        if (!cached.empty()) StoreCachedProgram(p.id, cached);
        trace::Note("program", shader->name + " (compiled)");
        return &p;
    }

    // Returns the GL copy of the mesh, uploading its data when the version differs. It may leave
    // this mesh's vertex array bound, so callers bind the one they need afterwards.
    GpuMesh* Get(const Mesh& mesh) {
        GpuMesh& g = meshes[mesh.id()];
        if (g.vao == 0) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ibo);
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, position)));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, normal)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), Offset(offsetof(Vertex, uv)));
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), Offset(offsetof(Vertex, color)));
            // Only enabled here, with a step of one per instance. Their pointers change with each
            // draw and are set by BindInstances.
            for (GLuint loc = kInstanceFirstLocation; loc < kInstanceFirstLocation + kInstanceLocations; ++loc) {
                glEnableVertexAttribArray(loc);
                glVertexAttribDivisor(loc, 1);
            }
            // The index buffer binding is part of the vertex array's state, so this must happen
            // while g.vao is bound.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        }
        if (g.version != mesh.version()) {
            const MeshData& d = mesh.data();
            if (trace::Enabled()) {
                ++meshUploads;
                meshUploadBytes += d.vertices.size() * sizeof(Vertex) + d.indices.size() * sizeof(std::uint32_t);
            }
            const GLenum usage = mesh.dynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
            // Bound before the index buffer below, which would otherwise be attached to whichever
            // vertex array was bound last.
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.vertices.size() * sizeof(Vertex)),
                         d.vertices.empty() ? nullptr : d.vertices.data(), usage);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(std::uint32_t)),
                         d.indices.empty() ? nullptr : d.indices.data(), usage);
            g.indexCount = static_cast<GLsizei>(d.indices.size());
            g.version = mesh.version();
        }
        return &g;
    }

    // Binds the texture to the active unit and returns its name, so callers select the unit first.
    // Pixels are sent again when the version differs.
    GLuint Get(const Texture& t) {
        GpuTexture& g = textures[t.id()];
        if (g.id == 0) glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        if (g.version != t.version()) {
            // painted() is read before pixels() is called, so that the trace tells the state from
            // before the upload.
            const bool traced = trace::Enabled(), painting = !t.painted();
            const auto started = traced ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point();
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         t.pixels().data());
            GLint minF = GL_LINEAR, magF = GL_LINEAR;
            if (t.filter() == TextureFilter::Nearest) minF = magF = GL_NEAREST;
            if (t.filter() == TextureFilter::Mipmapped) {
                minF = GL_LINEAR_MIPMAP_LINEAR;
                int w = t.width(), h = t.height();
                const std::vector<std::vector<std::uint8_t>> levels = t.TakeMipLevels();
                for (std::size_t i = 0; i < levels.size(); ++i) {
                    // Halves each side, rounding down but not below 1: 5x3 gives 2x1 and then 1x1.
                    // levels[i] must hold exactly this size, as GL reads w * h * 4 bytes from it.
                    w = std::max(1, w / 2);
                    h = std::max(1, h / 2);
                    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i + 1), GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                                 levels[i].data());
                }
            }
            // Filter and wrap are set in this branch only, so a change to them reaches GL together
            // with a new version.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minF);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magF);
            const GLint wrap = t.wrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            g.version = t.version();
            if (traced) {
                const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
                char took[48];
                std::snprintf(took, sizeof(took), ", %s %.1f ms", painting ? "painted and uploaded in" : "uploaded in", ms);
                trace::Note("texture", t.name() + " " + std::to_string(t.width()) + "x" + std::to_string(t.height()) + took);
            }
        }
        return g.id;
    }

    // Deletes the GL objects of meshes and textures reported as released. Ids without an entry
    // were not uploaded by this backend and are skipped.
    void FreeReleased() {
        gpu::TakeReleased(gpu::Kind::Mesh, released);
        for (std::uint64_t id : released) {
            auto it = meshes.find(id);
            if (it == meshes.end()) continue;
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            meshes.erase(it);
        }
        gpu::TakeReleased(gpu::Kind::Texture, released);
        for (std::uint64_t id : released) {
            auto it = textures.find(id);
            if (it == textures.end()) continue;
            glDeleteTextures(1, &it->second.id);
            textures.erase(it);
        }
    }

    void DestroyTarget() {
        // colorTexture keeps its default of false here, which is right: MakeTarget gives the
        // full-size target a colour renderbuffer.
        RenderTarget t{fbo, colorRb, depthRb, fboW, fboH};
        t.Destroy();
        fbo = colorRb = depthRb = 0;
        fboW = fboH = 0;
    }

    // Builds the new target before dropping the old one, so a failure leaves the old one in use.
    // The names pass from t to the members; t has no destructor that would delete them.
    bool MakeTarget(int w, int h) {
        RenderTarget t;
        if (!t.Make(w, h)) return false;
        DestroyTarget();
        fbo = t.fbo;
        colorRb = t.color;
        depthRb = t.depth;
        fboW = w;
        fboH = h;
        return true;
    }

    // A rectangle of the full-resolution frame in the pixels of the target views draw into now.
    PixelRect InTarget(const PixelRect& r, bool overlay) const {
        // Overlay views are drawn at full resolution, after the stretch, so their rectangles stay
        // as they are.
        if (!scaling || overlay) return r;
        const float sx = static_cast<float>(scaled.width) / static_cast<float>(frameW);
        const float sy = static_cast<float>(scaled.height) / static_cast<float>(frameH);
        // Rounds the edges rather than the sizes, so neighbouring views still meet. With 101
        // pixels scaled to 51, views 0-50 and 50-101 become 0-25 and 25-51, without a gap or
        // overlap.
        const auto x0 = static_cast<int>(std::lround(static_cast<float>(r.x) * sx));
        const auto y0 = static_cast<int>(std::lround(static_cast<float>(r.y) * sy));
        const auto x1 = static_cast<int>(std::lround(static_cast<float>(r.x + r.width) * sx));
        const auto y1 = static_cast<int>(std::lround(static_cast<float>(r.y + r.height) * sy));
        return {x0, y0, x1 - x0, y1 - y0};
    }

    // Stretches the scaled scene over the real target, once a frame; from then on views draw there.
    void Resolve() {
        if (!scaling || resolved) return;
        resolved = true;
        Stretch(scaled, frameW, frameH);
    }

    // Draws `from`'s colour over (0, 0, w, h) of the real target, which stays bound, with its
    // viewport. Drawn with a program of our own rather than a framebuffer blit: a driver may
    // compile its blit code on first use without keeping it (llvmpipe does), ours comes from the
    // caches.
    void Stretch(const RenderTarget& from, int w, int h) {
        // Set here so that a stretch done by a real frame also makes a queued warm-up of it
        // needless.
        stretchReady = true;
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, w, h);
        glDisable(GL_SCISSOR_TEST);
        Program* p = Get(StretchShader());
        // Without the program the blit still shows the scene. Binding GL_FRAMEBUFFER again
        // afterwards restores the read side, which the blit had pointed at the source.
        if (!p) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, from.fbo);
            glBlitFramebuffer(0, 0, from.width, from.height, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            return;
        }
        // With the depth test off GL writes no depth either, so the quad is not rejected and
        // leaves the depth buffer alone.
        glDisable(GL_DEPTH_TEST);
        SetBlend(BlendMode::Opaque);
        SetCull(CullMode::Off);
        glUseProgram(p->id);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, from.color);
        glUniform1i(p->Uniform("u_Source"), 0);
        DrawQuad(ScreenQuad(false));
        glEnable(GL_DEPTH_TEST);
    }

    // A quad over the whole of clip space, texture coordinates 0 to 1; `twoSided`: its back too,
    // so that some of it is drawn whichever faces are culled.
    const Mesh& ScreenQuad(bool twoSided) {
        std::shared_ptr<Mesh>& mesh = twoSided ? twoSidedQuad : screenQuad;
        if (!mesh) {
            MeshData quad = shapes::Quad(2.0f, 2.0f);
            // Maps positions -1 to 1 onto 0 to 1: x = -1 gives u = 0, and x = 1 gives u = 1.
            for (Vertex& v : quad.vertices) v.uv = {(v.position.x + 1.0f) * 0.5f, (v.position.y + 1.0f) * 0.5f};
            // Taken before the loop, since the list grows while it runs. Each triangle (a, b, c)
            // is added again as (a, c, b), which faces the other way.
            const std::size_t n = quad.indices.size();
            if (twoSided)
                for (std::size_t k = 0; k < n; k += 3)
                    quad.indices.insert(quad.indices.end(), {quad.indices[k], quad.indices[k + 2], quad.indices[k + 1]});
            mesh = std::make_shared<Mesh>(std::move(quad), "screen quad");
        }
        return *mesh;
    }

    // One instance of `mesh` with the identity matrix and a white tint.
    void DrawQuad(const Mesh& mesh) {
        if (!oneInstance) {
            const InstanceData one = InstanceData::Make(Mat4(1.0f), Rgba::White());
            glGenBuffers(1, &oneInstance);
            glBindBuffer(GL_ARRAY_BUFFER, oneInstance);
            glBufferData(GL_ARRAY_BUFFER, sizeof(one), &one, GL_STATIC_DRAW);
        }
        GpuMesh* m = Get(mesh);
        glBindVertexArray(m->vao);
        BindInstances(oneInstance, 0);
        glDrawElementsInstanced(GL_TRIANGLES, m->indexCount, GL_UNSIGNED_INT, nullptr, 1);
        // Unbound so that later index buffer bindings do not change this mesh's vertex array.
        glBindVertexArray(0);
    }

    // Skips the GL calls when the mode is already set. Code that changes blending directly must
    // call ResetStateCache, or this check would trust an old value.
    void SetBlend(BlendMode m) {
        const int v = static_cast<int>(m);
        if (v == blend) return;
        blend = v;
        if (m == BlendMode::Opaque) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            if (m == BlendMode::Alpha)
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            else
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        }
    }
    void SetCull(CullMode m) {
        const int v = static_cast<int>(m);
        if (v == cull) return;
        cull = v;
        if (m == CullMode::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(m == CullMode::Back ? GL_BACK : GL_FRONT);
        }
    }
    void SetDepthWrite(bool on) {
        if (static_cast<int>(on) == depthWrite) return;
        depthWrite = on ? 1 : 0;
        glDepthMask(on ? GL_TRUE : GL_FALSE);
    }
    // Needed at the start of a frame, because code outside this class may have changed the GL
    // state since the last one.
    void ResetStateCache() { blend = cull = depthWrite = -1; }

    static const char* TargetName(Target t) { return t == kScaled ? "scaled" : "full"; }

    std::string Describe(const DrawState& d) const {
        std::string text = d.shader->name;
        if (d.variant & kVariantTextured) text += " +TEXTURED";
        if (d.variant & kVariantFaceLit) text += " +FACE_LIT";
        for (const Sampling& t : d.textures) {
            // A blit of one target into another through our own shader; frameW and frameH are
            // those given to BeginFrame.
            static const char* const kFilters[] = {"nearest", "linear", "mipmapped"};
            text += " ";
            text += t.uniform + ":" + kFilters[static_cast<int>(t.filter)] +
                    (t.wrap == TextureWrap::Repeat ? "/repeat" : "/clamp") + (t.pot ? "" : "/npot");
        }
        return text;
    }

    // A batch of `shader` (in `variant`) with material `m` is drawn into the target of this view: the
    // state is ready there now; with warm-ups on, a scene view's state is queued for the other target.
    static Sampling SamplingOf(const Material::TextureValue& t) {
        const Texture& tex = t.texture ? *t.texture : *Texture::White();
        // A power of two shares no bit with the number below it: 64 & 63 is 0, while 6 & 5 is 4.
        const auto pow2 = [](int n) { return n > 0 && (n & (n - 1)) == 0; };
        return {t.name, tex.filter(), tex.wrap(), pow2(tex.width()) && pow2(tex.height())};
    }
    static bool SamplesLike(const DrawState& d, const Material& m) {
        const auto& textures = m.textures();
        // Compares texture by texture in order, so the same textures listed in another order make
        // another state.
        if (d.textures.size() != textures.size()) return false;
        for (std::size_t k = 0; k < textures.size(); ++k)
            if (!(d.textures[k] == SamplingOf(textures[k]))) return false;
        return true;
    }

    // Finds or adds the state by a linear search, marks it ready for this view's target and, for
    // scene views, queues it for the other target. The queued flag keeps a state from entering the
    // list twice.
    void DrawnState(const ShaderPtr& shader, unsigned variant, const Material& m, bool overlay) {
        std::size_t i = 0;
        while (i < drawStates.size() &&
               !(drawStates[i].shader == shader && drawStates[i].variant == variant && SamplesLike(drawStates[i], m)))
            ++i;
        if (i == drawStates.size()) {
            std::vector<Sampling> sampled;
            for (const auto& t : m.textures()) sampled.push_back(SamplingOf(t));
            drawStates.push_back({shader, variant, std::move(sampled)});
        }
        DrawState& d = drawStates[i];
        const Target target = scaling && !overlay ? kScaled : kFull;
        if (!d.ready[target]) {
            d.ready[target] = true;
            if (trace::Enabled()) trace::Note("state", Describe(d) + " in the " + TargetName(target) + " target");
        }
        const Target other = target == kScaled ? kFull : kScaled;
        if (warmUp && !overlay && !d.ready[other] && !d.queued[other]) {
            d.queued[other] = true;
            warmUps.emplace_back(i, other);
        }
    }

    // One queued warm-up, drawn where the frame about to begin clears anyway (the first pixels of
    // the full-resolution target) or into the small target of the scaled one's formats.
    void WarmUpNext() {
        while (!warmUps.empty()) {
            const auto [index, target] = warmUps.front();
            warmUps.erase(warmUps.begin());
            if (index == kStretch) {
                if (stretchReady) continue;
                if (!MakeWarmTarget()) return;
                Stretch(warmTarget, warmTarget.width, warmTarget.height);
                trace::Note("warm-up", "the stretch of the scaled target");
                return;
            }
            DrawState& d = drawStates[index];
            // Cleared as the entry leaves the list, so that DrawnState can queue the state again
            // if the small target could not be made.
            d.queued[target] = false;
            if (d.ready[target]) continue;
            if (!MakeWarmTarget()) return;
            WarmUpDraw(d, target == kScaled ? warmTarget.fbo : fbo);
            // Set even when the program failed to build, since trying again would not help.
            d.ready[target] = true;
            if (trace::Enabled()) trace::Note("warm-up", Describe(d) + " in the " + TargetName(target) + " target");
            return;
        }
    }

    // Made on first use and kept. With a colour texture it can serve both as the place to draw and
    // as the source of the stretch.
    bool MakeWarmTarget() { return warmTarget.fbo || warmTarget.Make(3, 3, true); }

    // A texture sampled like `t` (its filter, wrap and power-of-two sides).
    const Texture& WarmTexture(const Sampling& t) {
        for (const auto& w : warmTextures)
            if (w->filter() == t.filter && w->wrap() == t.wrap && ((w->width() == 4) == t.pot)) return *w;
        const int size = t.pot ? 4 : 3;
        auto w = std::make_shared<Texture>(size, size, std::vector<std::uint8_t>(static_cast<std::size_t>(size * size * 4), 255),
                                           "warm-up texture");
        w->SetFilter(t.filter);
        w->SetWrap(t.wrap);
        warmTextures.push_back(std::move(w));
        return *warmTextures.back();
    }

    // Draws the state once, with the frame's fixed state (see BeginFrame), into a few pixels of `target`.
    void WarmUpDraw(const DrawState& d, GLuint target) {
        Program* p = Get(d.shader, d.variant);
        if (!p) return;
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        // The viewport keeps to the few pixels of the small target, also when drawing into the
        // full-size one.
        glViewport(0, 0, warmTarget.width, warmTarget.height);
        glDisable(GL_SCISSOR_TEST);
        // Set here because warm-ups run before BeginFrame sets the frame's own state.
        glFrontFace(GL_CW);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glUseProgram(p->id);
        const Mat4 identity(1.0f);
        glUniformMatrix4fv(p->Uniform("u_ViewProj"), 1, GL_FALSE, &identity[0][0]);
        SetBlend(d.shader->blend);
        SetCull(d.shader->cull);
        SetDepthWrite(d.shader->depthWrite);
        GLint unit = 0;
        for (const Sampling& t : d.textures) {
            const GLint loc = p->Uniform(t.uniform);
            // A uniform the shader does not use takes no unit, just as in BindMaterial.
            if (loc < 0) continue;
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            // Called for its side effect: it binds the texture to the unit chosen on the line
            // before.
            Get(WarmTexture(t));
            glUniform1i(loc, unit);
            ++unit;
        }
        glActiveTexture(GL_TEXTURE0);
        // The two-sided quad puts pixels on the target whether the shader culls front faces, back
        // faces or none.
        DrawQuad(ScreenQuad(true));
    }

    // Points the bound mesh's instance attributes at `buffer`, from instance `first` on.
    static void BindInstances(GLuint buffer, std::uint32_t first) {
        glBindBuffer(GL_ARRAY_BUFFER, buffer);
        // ES 3.0 has no draw call with a first instance, so the pointers move instead: instance 10
        // starts at byte 10 * 80 = 800.
        const std::size_t base = static_cast<std::size_t>(first) * sizeof(InstanceData);
        constexpr GLsizei stride = sizeof(InstanceData);
        for (GLuint k = 0; k < 3; ++k)
            glVertexAttribPointer(kInstanceFirstLocation + k, 4, GL_FLOAT, GL_FALSE, stride,
                                  Offset(base + offsetof(InstanceData, model) + k * 16));
        glVertexAttribPointer(kInstanceFirstLocation + 3, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + offsetof(InstanceData, tint)));
        glVertexAttribPointer(kInstanceFirstLocation + 4, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + offsetof(InstanceData, uvRect)));
    }

    // Sends the material's values to p, which must be the program in use, since glUniform calls
    // act on that one. Names the shader lacks are skipped.
    void BindMaterial(Program& p, const Material& m) {
        for (const auto& c : m.colors()) {
            if (c.name == "_Color") continue;  // per instance, in the tint
            const GLint loc = p.Uniform(c.name);
            if (loc >= 0) glUniform4f(loc, c.value.r, c.value.g, c.value.b, c.value.a);
        }
        for (const auto& f : m.floats()) {
            const GLint loc = p.Uniform(f.name);
            if (loc >= 0) glUniform1f(loc, f.value);
        }
        GLint unit = 0;
        for (const auto& t : m.textures()) {
            const GLint loc = p.Uniform(t.name);
            if (loc < 0) continue;
            glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
            // Binds to the unit just selected, so glActiveTexture has to come first.
            Get(t.texture ? *t.texture : *Texture::White());
            glUniform1i(loc, unit);
            const GLint st = p.Uniform(t.name + "_ST");
            // Tiling goes into xy and offset into zw.
            if (st >= 0) glUniform4f(st, t.scale.x, t.scale.y, t.offset.x, t.offset.y);
            ++unit;
        }
        // Back to unit 0, so that texture bindings made elsewhere do not land on the last unit
        // used here.
        glActiveTexture(GL_TEXTURE0);
    }
};

GlBackend::GlBackend() : impl_(std::make_unique<Impl>()) {}

// Needs a current GL context. Returns null with error set when its version is too low: version 21
// on the desktop reads "found 2.1".
std::unique_ptr<GlBackend> GlBackend::Create(std::string* error) {
    const bool desktop = gl::IsDesktop();
    const int version = gl::Version();
    if ((desktop && version < 33) || (!desktop && version < 30)) {
        if (error) *error = "OpenGL 3.3 or OpenGL ES 3.0 needed, found " + std::to_string(version / 10) + "." +
                            std::to_string(version % 10);
        return nullptr;
    }
    std::unique_ptr<GlBackend> b(new GlBackend());
    b->impl_->gles = !desktop;
    glGenBuffers(1, &b->impl_->instanceVbo);
    // Paired with RemoveTracker in the destructor; the early return above happens before it, so a
    // refused context registers nothing.
    gpu::AddTracker();
    spdlog::info("renderer: {} ({})", b->rendererName(), b->versionString());
    return b;
}

// The screen quads and warm-up textures are destroyed after this body, with impl_, but their GL
// objects are in the same maps and go here.
GlBackend::~GlBackend() {
    Impl& g = *impl_;
    for (auto& [shader, p] : g.programs)
        if (p.id) glDeleteProgram(p.id);
    for (auto& [id, m] : g.meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [id, t] : g.textures) glDeleteTextures(1, &t.id);
    glDeleteBuffers(1, &g.instanceVbo);
    if (g.oneInstance) glDeleteBuffers(1, &g.oneInstance);
    g.warmTarget.Destroy();
    g.DestroyTarget();
    g.scaled.Destroy();
    gpu::RemoveTracker();
}

bool GlBackend::isGles() const { return impl_->gles; }

// Call it before the first draw for full effect, as programs that are already built are neither
// looked up nor stored. An empty folder turns the cache off.
void GlBackend::SetProgramCache(std::string folder) {
    GLint formats = 0;
#ifndef __EMSCRIPTEN__
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
#endif
    if (formats <= 0) folder.clear();  // the driver hands out no binaries (WebGL never does)
    impl_->programCache = std::move(folder);
    impl_->driverKey = rendererName() + "\n" + versionString();
}

std::string GlBackend::rendererName() const {
    const auto* s = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return s ? s : "";
}

std::string GlBackend::versionString() const {
    const auto* s = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return s ? s : "";
}

// A width or height of zero or less returns to the default framebuffer. Asking for the present
// size again keeps the target and its contents.
bool GlBackend::SetOffscreenTarget(int w, int h) {
    if (w <= 0 || h <= 0) {
        impl_->DestroyTarget();
        impl_->wantW = impl_->wantH = 0;
        return true;
    }
    impl_->wantW = w;
    impl_->wantH = h;
    if (impl_->fboW == w && impl_->fboH == h) return true;
    return impl_->MakeTarget(w, h);
}

bool GlBackend::hasOffscreenTarget() const { return impl_->fbo != 0; }

void GlBackend::SetWarmUp(bool on) { impl_->warmUp = on; }

// Takes effect at the next BeginFrame, which compares the sizes and rebuilds the scaled target if
// needed.
void GlBackend::SetRenderScale(float scale) { impl_->renderScale = std::clamp(scale, 0.25f, 1.0f); }
float GlBackend::renderScale() const { return impl_->renderScale; }

void GlBackend::BeginFrame(int width, int height) {
    RenderBackend::BeginFrame(width, height);
    Impl& g = *impl_;
    g.FreeReleased();
    // Whatever the warm-up leaves in the full-size target is wiped by this frame's clear, or
    // covered by the stretch when the frame is scaled.
    if (g.warmUp && g.framesBegun > 0) g.WarmUpNext();  // before the clear below
    ++g.framesBegun;
    g.frameW = width;
    g.frameH = height;
    g.resolved = false;
    g.scaling = false;
    if (g.renderScale < 1.0f && width > 0 && height > 0) {
        // 1920x1080 at 0.75 gives 1440x810; the lower limit of 1 keeps very small windows from a
        // target with no pixels.
        const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * g.renderScale)));
        const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * g.renderScale)));
        const bool made = g.scaled.width == w && g.scaled.height == h;
        // Rebuilt only when the size changed. If that fails, scaling stays false and the frame is
        // drawn at full resolution.
        g.scaling = made || g.scaled.Make(w, h, true);
        if (g.scaling && !made && trace::Enabled())
            trace::Note("scaled target", std::to_string(w) + "x" + std::to_string(h));
    }
    // While frames are drawn at full resolution the stretch goes unused, so it is queued once, in
    // case the scale drops later.
    if (g.warmUp && !g.scaling && !g.stretchReady && !g.stretchQueued) {
        g.stretchQueued = true;
        g.warmUps.emplace_back(Impl::kStretch, Impl::kFull);
    }
    // Bound only now, because the warm-up and the making of the scaled target both change the
    // binding.
    glBindFramebuffer(GL_FRAMEBUFFER, g.scaling ? g.scaled.fbo : g.fbo);
    g.ResetStateCache();
    glFrontFace(GL_CW);  // the view mirrors z (see Camera), which turns outward faces clockwise
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The scissor test limits glClear too, so it must be off for the whole target to be cleared.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, g.scaling ? g.scaled.width : width, g.scaling ? g.scaled.height : height);
    // glClear leaves depth alone while depth writes are off, and the last shader of the previous
    // frame may have turned them off.
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// Draws one view between BeginFrame and EndFrame. Batches refer to ranges of instances, and the
// order they come in is kept; neighbours that share a program or material save the work of setting
// it again.
void GlBackend::DrawView(const ViewSetup& v, const std::vector<InstanceData>& instances,
                         const std::vector<DrawBatch>& batches) {
    RenderBackend::DrawView(v, instances, batches);
    Impl& g = *impl_;
    // The first overlay view ends the scaled part of the frame, so that it is drawn over the
    // finished scene.
    if (v.overlay) g.Resolve();
    const PixelRect vp = g.InTarget(v.viewport, v.overlay);
    glViewport(vp.x, vp.y, vp.width, vp.height);
    if (v.clearColor || v.clearDepth) {
        // The viewport does not limit glClear; without the scissor one view's clear would wipe the
        // others.
        glEnable(GL_SCISSOR_TEST);
        glScissor(vp.x, vp.y, vp.width, vp.height);
        GLbitfield bits = 0;
        if (v.clearColor) {
            glClearColor(v.background.r, v.background.g, v.background.b, v.background.a);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        if (v.clearDepth) bits |= GL_DEPTH_BUFFER_BIT;
        // Through the cached setter, so the value remembered for the batches below stays true.
        g.SetDepthWrite(true);
        glClear(bits);
        glDisable(GL_SCISSOR_TEST);
    }
    if (batches.empty()) return;

    glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
    const std::size_t bytes = instances.size() * sizeof(InstanceData);
    if (bytes > g.instanceCapacity) {
        // Doubled, so that a slowly growing scene does not resize the buffer each time: 1000
        // instances need 80000 bytes and get 160000.
        g.instanceCapacity = bytes * 2;
        trace::Note("instance buffer", std::to_string(g.instanceCapacity) + " bytes");
    }
    // Fresh storage for each view lets draws already queued keep the old contents, so the driver
    // need not wait for them.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.instanceCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());

    // 0 matches no shader's key, so the first batch sets up its program.
    std::uintptr_t lastProgram = 0;
    const Material* lastMaterial = nullptr;
    Impl::Program* program = nullptr;
    for (const DrawBatch& b : batches) {
        // Skipped before its shader is looked up, so an empty batch causes no compilation.
        if (!b.mesh || !b.material || b.instanceCount == 0 || b.mesh->data().indices.empty()) continue;
        const ShaderPtr& shader = b.material->shader();
        const unsigned variant = ShaderVariantOf(*b.material, *b.mesh);
        if (Impl::ProgramKey(shader.get(), variant) != lastProgram) {
            program = g.Get(shader, variant);
            lastProgram = Impl::ProgramKey(shader.get(), variant);
            // Uniform values belong to a program, so the material must be sent again after a
            // switch, even if it is the same one.
            lastMaterial = nullptr;
            if (!program) continue;
            glUseProgram(program->id);
            glUniformMatrix4fv(program->Uniform("u_ViewProj"), 1, GL_FALSE, &v.viewProjection[0][0]);
            glUniform3f(program->Uniform("u_LightDir"), v.lightDirection.x, v.lightDirection.y, v.lightDirection.z);
            glUniform3f(program->Uniform("u_LightColor"), v.lightColor.r, v.lightColor.g, v.lightColor.b);
            glUniform3f(program->Uniform("u_Ambient"), v.ambient.r, v.ambient.g, v.ambient.b);
        }
        // Later batches with the same failed program stop here, without another lookup.
        if (!program) continue;
        g.SetBlend(shader->blend);
        g.SetCull(shader->cull);
        g.SetDepthWrite(shader->depthWrite);
        // Compared by address: a run of batches with one material binds it, and records its draw
        // state, once.
        if (b.material != lastMaterial) {
            g.BindMaterial(*program, *b.material);
            lastMaterial = b.material;
            if (g.warmUp || trace::Enabled()) g.DrawnState(shader, variant, *b.material, v.overlay);
        }
        // Fetched after the material is bound; an upload here touches buffers only and leaves the
        // texture units alone.
        Impl::GpuMesh* m = g.Get(*b.mesh);
        glBindVertexArray(m->vao);
        Impl::BindInstances(g.instanceVbo, b.firstInstance);
        glDrawElementsInstanced(GL_TRIANGLES, m->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.instanceCount));
    }
    glBindVertexArray(0);
}

void GlBackend::EndFrame() {
    RenderBackend::EndFrame();
    // For frames without an overlay view, whose scaled scene has not yet reached the real target.
    impl_->Resolve();
    if (impl_->meshUploads > 0) {
        trace::Note("mesh uploads", std::to_string(impl_->meshUploads) + ", " +
                                        std::to_string(impl_->meshUploadBytes / 1024) + " KB");
        impl_->meshUploads = 0;
        impl_->meshUploadBytes = 0;
    }
    const GLenum err = glGetError();
    // Reads one error per frame, which also takes it out of GL's record.
    if (err != GL_NO_ERROR && !impl_->loggedError) {
        impl_->loggedError = true;
        spdlog::error("OpenGL error 0x{:x} during the frame", static_cast<unsigned>(err));
    }
}

void GlBackend::Finish() const { glFinish(); }

// Rows come bottom first, as GL stores them. Call it after EndFrame, since a scaled scene is not
// in this target before the stretch.
std::vector<std::uint8_t> GlBackend::ReadPixels(int w, int h) const {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

bool WritePng(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgba, std::string* error) {
    // Also turns away a buffer shorter than w * h * 4 bytes, which the loops below would read
    // past.
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
        if (error) *error = "no pixels to write";
        return false;
    }
    // Opaque RGB, top row first: what was on screen, whatever alpha the framebuffer kept.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    for (int y = 0; y < h; ++y) {
        // Turns the rows over: with h = 3, output row 0 comes from source row 2.
        const std::uint8_t* src = rgba.data() + static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) * 4;
        std::uint8_t* dst = rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
        for (int x = 0; x < w; ++x) {
            dst[x * 3 + 0] = src[x * 4 + 0];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    // stb returns 0 on failure; the last argument is the length of a row in bytes.
    const int ok = stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3);
    if (!ok && error) *error = path + ": cannot write the PNG file";
    return ok != 0;
}

}  // namespace eng
