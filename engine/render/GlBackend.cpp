#include "engine/render/GlBackend.h"

#include <stb/stb_image_write.h>

#include <cstddef>
#include <cstring>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/render/GlApi.h"
#include "engine/render/GpuResources.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace eng {

static_assert(sizeof(Vertex) == 36, "the vertex layout below assumes 36-byte vertices");
static_assert(sizeof(InstanceData) == 80, "the instance layout below assumes 80-byte instances");

namespace {

constexpr GLuint kInstanceFirstLocation = 4;
constexpr GLuint kInstanceLocations = 5;  // model rows (3), tint, uv rect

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

const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

struct GlBackend::Impl {
    struct Program {
        GLuint id = 0;
        bool failed = false;
        std::vector<std::pair<std::string, GLint>> uniforms;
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
        std::uint64_t version = 0;
        GLsizei indexCount = 0;
    };
    struct GpuTexture {
        GLuint id = 0;
        std::uint64_t version = 0;
    };

    bool gles = false;
    std::unordered_map<const Shader*, Program> programs;
    std::vector<ShaderPtr> keepShaders;  // programs are keyed by address: keep the shaders alive
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<std::uint64_t, GpuTexture> textures;
    GLuint instanceVbo = 0;
    std::size_t instanceCapacity = 0;
    // Offscreen target.
    GLuint fbo = 0, colorRb = 0, depthRb = 0;
    int fboW = 0, fboH = 0;
    int wantW = 0, wantH = 0;
    // Cached state.
    int blend = -1, cull = -1, depthWrite = -1;
    bool loggedError = false;
    std::vector<std::uint64_t> released;

    Program* Get(const ShaderPtr& shader) {
        auto it = programs.find(shader.get());
        if (it != programs.end()) return it->second.failed ? nullptr : &it->second;
        Program& p = programs[shader.get()];
        keepShaders.push_back(shader);
        std::string log;
        const std::string header = GlslHeader(gles);
        const GLuint vs = Compile(GL_VERTEX_SHADER, header + shader->vertexSource, log);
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
        glLinkProgram(p.id);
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
        return &p;
    }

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
            for (GLuint loc = kInstanceFirstLocation; loc < kInstanceFirstLocation + kInstanceLocations; ++loc) {
                glEnableVertexAttribArray(loc);
                glVertexAttribDivisor(loc, 1);
            }
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        }
        if (g.version != mesh.version()) {
            const MeshData& d = mesh.data();
            const GLenum usage = mesh.dynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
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

    GLuint Get(const Texture& t) {
        GpuTexture& g = textures[t.id()];
        if (g.id == 0) glGenTextures(1, &g.id);
        glBindTexture(GL_TEXTURE_2D, g.id);
        if (g.version != t.version()) {
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         t.pixels().data());
            GLint minF = GL_LINEAR, magF = GL_LINEAR;
            if (t.filter() == TextureFilter::Nearest) minF = magF = GL_NEAREST;
            if (t.filter() == TextureFilter::Mipmapped) {
                minF = GL_LINEAR_MIPMAP_LINEAR;
                glGenerateMipmap(GL_TEXTURE_2D);
            }
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minF);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magF);
            const GLint wrap = t.wrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            g.version = t.version();
        }
        return g.id;
    }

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
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (colorRb) glDeleteRenderbuffers(1, &colorRb);
        if (depthRb) glDeleteRenderbuffers(1, &depthRb);
        fbo = colorRb = depthRb = 0;
        fboW = fboH = 0;
    }

    bool MakeTarget(int w, int h) {
        DestroyTarget();
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenRenderbuffers(1, &colorRb);
        glBindRenderbuffer(GL_RENDERBUFFER, colorRb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorRb);
        glGenRenderbuffers(1, &depthRb);
        glBindRenderbuffer(GL_RENDERBUFFER, depthRb);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb);
        const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!ok) {
            DestroyTarget();
            return false;
        }
        fboW = w;
        fboH = h;
        return true;
    }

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
    void ResetStateCache() { blend = cull = depthWrite = -1; }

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
            Get(t.texture ? *t.texture : *Texture::White());
            glUniform1i(loc, unit);
            const GLint st = p.Uniform(t.name + "_ST");
            if (st >= 0) glUniform4f(st, t.scale.x, t.scale.y, t.offset.x, t.offset.y);
            ++unit;
        }
        glActiveTexture(GL_TEXTURE0);
    }
};

GlBackend::GlBackend() : impl_(std::make_unique<Impl>()) {}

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
    gpu::AddTracker();
    spdlog::info("renderer: {} ({})", b->rendererName(), b->versionString());
    return b;
}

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
    g.DestroyTarget();
    gpu::RemoveTracker();
}

bool GlBackend::isGles() const { return impl_->gles; }

std::string GlBackend::rendererName() const {
    const auto* s = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return s ? s : "";
}

std::string GlBackend::versionString() const {
    const auto* s = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return s ? s : "";
}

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

void GlBackend::BeginFrame(int width, int height) {
    RenderBackend::BeginFrame(width, height);
    Impl& g = *impl_;
    g.FreeReleased();
    glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
    g.ResetStateCache();
    glFrontFace(GL_CW);  // the view mirrors z (see Camera), which turns outward faces clockwise
    glCullFace(GL_BACK);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GlBackend::DrawView(const ViewSetup& v, const std::vector<InstanceData>& instances,
                         const std::vector<DrawBatch>& batches) {
    RenderBackend::DrawView(v, instances, batches);
    Impl& g = *impl_;
    glViewport(v.viewport.x, v.viewport.y, v.viewport.width, v.viewport.height);
    if (v.clearColor || v.clearDepth) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(v.viewport.x, v.viewport.y, v.viewport.width, v.viewport.height);
        GLbitfield bits = 0;
        if (v.clearColor) {
            glClearColor(v.background.r, v.background.g, v.background.b, v.background.a);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        if (v.clearDepth) bits |= GL_DEPTH_BUFFER_BIT;
        g.SetDepthWrite(true);
        glClear(bits);
        glDisable(GL_SCISSOR_TEST);
    }
    if (batches.empty()) return;

    glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
    const std::size_t bytes = instances.size() * sizeof(InstanceData);
    if (bytes > g.instanceCapacity) g.instanceCapacity = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.instanceCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());

    const Shader* lastShader = nullptr;
    const Material* lastMaterial = nullptr;
    Impl::Program* program = nullptr;
    for (const DrawBatch& b : batches) {
        if (!b.mesh || !b.material || b.instanceCount == 0 || b.mesh->data().indices.empty()) continue;
        const ShaderPtr& shader = b.material->shader();
        if (shader.get() != lastShader) {
            program = g.Get(shader);
            lastShader = shader.get();
            lastMaterial = nullptr;
            if (!program) continue;
            glUseProgram(program->id);
            glUniformMatrix4fv(program->Uniform("u_ViewProj"), 1, GL_FALSE, &v.viewProjection[0][0]);
            glUniform3f(program->Uniform("u_LightDir"), v.lightDirection.x, v.lightDirection.y, v.lightDirection.z);
            glUniform3f(program->Uniform("u_LightColor"), v.lightColor.r, v.lightColor.g, v.lightColor.b);
            glUniform3f(program->Uniform("u_Ambient"), v.ambient.r, v.ambient.g, v.ambient.b);
        }
        if (!program) continue;
        g.SetBlend(shader->blend);
        g.SetCull(shader->cull);
        g.SetDepthWrite(shader->depthWrite);
        if (b.material != lastMaterial) {
            g.BindMaterial(*program, *b.material);
            lastMaterial = b.material;
        }
        Impl::GpuMesh* m = g.Get(*b.mesh);
        glBindVertexArray(m->vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
        const std::size_t base = static_cast<std::size_t>(b.firstInstance) * sizeof(InstanceData);
        constexpr GLsizei stride = sizeof(InstanceData);
        for (GLuint k = 0; k < 3; ++k)
            glVertexAttribPointer(kInstanceFirstLocation + k, 4, GL_FLOAT, GL_FALSE, stride,
                                  Offset(base + offsetof(InstanceData, model) + k * 16));
        glVertexAttribPointer(kInstanceFirstLocation + 3, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + offsetof(InstanceData, tint)));
        glVertexAttribPointer(kInstanceFirstLocation + 4, 4, GL_FLOAT, GL_FALSE, stride,
                              Offset(base + offsetof(InstanceData, uvRect)));
        glDrawElementsInstanced(GL_TRIANGLES, m->indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(b.instanceCount));
    }
    glBindVertexArray(0);
}

void GlBackend::EndFrame() {
    RenderBackend::EndFrame();
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR && !impl_->loggedError) {
        impl_->loggedError = true;
        spdlog::error("OpenGL error 0x{:x} during the frame", static_cast<unsigned>(err));
    }
}

void GlBackend::Finish() const { glFinish(); }

std::vector<std::uint8_t> GlBackend::ReadPixels(int w, int h) const {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, impl_->fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return px;
}

bool WritePng(const std::string& path, int w, int h, const std::vector<std::uint8_t>& rgba, std::string* error) {
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {
        if (error) *error = "no pixels to write";
        return false;
    }
    // Opaque RGB, top row first: what was on screen, whatever alpha the framebuffer kept.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* src = rgba.data() + static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) * 4;
        std::uint8_t* dst = rgb.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3;
        for (int x = 0; x < w; ++x) {
            dst[x * 3 + 0] = src[x * 4 + 0];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    const int ok = stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3);
    if (!ok && error) *error = path + ": cannot write the PNG file";
    return ok != 0;
}

}  // namespace eng
