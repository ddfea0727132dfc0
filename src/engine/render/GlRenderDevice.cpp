/*
 * Draws meshes, sprites and interface geometry through OpenGL 3.3 or OpenGL ES 3.0. The
 * constructor builds the shader programs, streaming buffers, white texture and shadow map; a pass
 * then binds its target, and the draw calls pick a program, set state and issue the triangles.
 * Impl holds what the draws share: a cache of GL state, the frame uniforms with a serial that
 * tells which programs lack them, and the stream buffers. Meshes and textures are uploaded on
 * first use and again when their version changes, into twins kept in their own GpuSlot. GL calls
 * made elsewhere during a frame would leave the cache wrong; OnBeginFrame resets it.
 */
#include "engine/render/GlRenderDevice.h"

#include "engine/render/GlShaders.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <cstring>
#include <stdexcept>
#include <string>

namespace Engine {

namespace {

// GPU twins of meshes and textures. The token tells whether the device (and so
// its context) still lives; without it the names are simply forgotten.
struct GlMesh final : DeviceResource {
    std::shared_ptr<bool> Alive;
    GLuint Vao = 0, Vbo = 0, Ibo = 0;
    // Runs when the mesh drops its slot's resource, which may be after the device has gone. The
    // token is shared with the device's Impl, so reading it is valid even then.
    ~GlMesh() override {
        if (Alive && *Alive) {
            glDeleteVertexArrays(1, &Vao);
            glDeleteBuffers(1, &Vbo);
            glDeleteBuffers(1, &Ibo);
        }
    }
};

struct GlTexture final : DeviceResource {
    std::shared_ptr<bool> Alive;
    GLuint Name = 0;
    ~GlTexture() override {
        if (Alive && *Alive) glDeleteTextures(1, &Name);
    }
};

// defines go between the version line and the body (variant switches).
GLuint Compile(GLenum type, bool gles, const char* body, const char* defines = "") {
    // GL joins the three strings in order. The prefix has to come first because a version
    // directive must precede other code, and the defines must come before the body that tests
    // them.
    const char* sources[3] = {GlShaders::Prefix(gles), defines, body};
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 3, sources, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        // Deleted before the throw, as nothing else would hold the name afterwards.
        glDeleteShader(s);
        throw std::runtime_error(std::string("shader compile failed: ") + log);
    }
    return s;
}

GLuint Link(bool gles, const char* vs, const char* fs, const char* fsDefines = "") {
    const GLuint v = Compile(GL_VERTEX_SHADER, gles, vs);
    const GLuint f = Compile(GL_FRAGMENT_SHADER, gles, fs, fsDefines);
    const GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // An attached shader is only marked for deletion, so both live on until the program itself is
    // deleted.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048];
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        glDeleteProgram(p);
        throw std::runtime_error(std::string("shader link failed: ") + log);
    }
    return p;
}

// Uniform locations of a mesh program variant (the depth program uses a subset;
// a variant without lighting has no light uniforms: their locations stay -1,
// which GL ignores).
struct MeshProgram {
    GLuint Id = 0;
    GLint Model = -1, Instanced = -1, ViewProjection = -1, ShadowMatrix = -1, Color = -1, MainTex = -1,
          ShadowMap = -1, Ambient = -1, LightDir = -1, LightColor = -1;
    // The pass whose frame uniforms the program holds (they are uploaded on first use in a pass).
    std::uint64_t FrameSerial = 0;
    // Locations belong to one linked program, so this runs once for each program after its link.
    void Locate() {
        Model = glGetUniformLocation(Id, "u_Model");
        Instanced = glGetUniformLocation(Id, "u_Instanced");
        ViewProjection = glGetUniformLocation(Id, "u_ViewProjection");
        ShadowMatrix = glGetUniformLocation(Id, "u_ShadowMatrix");
        Color = glGetUniformLocation(Id, "u_Color");
        MainTex = glGetUniformLocation(Id, "u_MainTex");
        ShadowMap = glGetUniformLocation(Id, "u_ShadowMap");
        Ambient = glGetUniformLocation(Id, "u_Ambient");
        LightDir = glGetUniformLocation(Id, "u_LightDir");
        LightColor = glGetUniformLocation(Id, "u_LightColor");
    }
};

// The interface and sprite program of one texture mode.
struct DynamicProgram {
    GLuint Id = 0;
    GLint Transform = -1, MainTex = -1;
};

// A buffer written front to back within a frame and orphaned when full, so the
// GPU never waits for data it is still reading.
struct StreamBuffer {
    GLuint Id = 0;
    GLenum Target = GL_ARRAY_BUFFER;
    std::size_t Capacity = 0;
    std::size_t Offset = 0;
    // Leaves the buffer bound to its target. For an index buffer that binding is stored in the
    // current vertex array, so the right one must be bound before the call.
    void Create(GLenum target, std::size_t capacity) {
        Target = target;
        Capacity = capacity;
        glGenBuffers(1, &Id);
        glBindBuffer(Target, Id);
        glBufferData(Target, static_cast<GLsizeiptr>(Capacity), nullptr, GL_STREAM_DRAW);
    }
    // Copies bytes in and returns their offset; grows when one write exceeds the buffer.
    std::size_t Write(const void* data, std::size_t bytes) {
        // Binding an index buffer here changes the current vertex array too, so callers bind
        // theirs before writing.
        glBindBuffer(Target, Id);
        // Rounds the start up to a multiple of 16: an Offset of 20 gives (20 + 15) & ~15 = 32,
        // while 32 stays 32.
        const std::size_t aligned = (Offset + 15) & ~std::size_t(15);
        if (bytes > Capacity) {
            // Twice the size of the write leaves room for another of the same size before the
            // buffer must be orphaned.
            Capacity = bytes * 2;
            glBufferData(Target, static_cast<GLsizeiptr>(Capacity), nullptr, GL_STREAM_DRAW);
            Offset = 0;
        } else if (aligned + bytes > Capacity) {
            // Asking for new storage with no data detaches the old block. Draws already queued
            // keep reading that one, while this write starts at 0 in a fresh one.
            glBufferData(Target, static_cast<GLsizeiptr>(Capacity), nullptr, GL_STREAM_DRAW);
            Offset = 0;
        } else {
            Offset = aligned;
        }
        glBufferSubData(Target, static_cast<GLintptr>(Offset), static_cast<GLsizeiptr>(bytes), data);
        const std::size_t at = Offset;
        Offset += bytes;
        return at;
    }
};

} // namespace

struct GlRenderDevice::Impl {
    bool Gles = false;
    std::shared_ptr<bool> Alive = std::make_shared<bool>(true);
    // Indexed by GlShaders::MeshVariantBits; shadows without lighting are never built.
    MeshProgram Mesh[GlShaders::MeshVariantCount];
    MeshProgram Depth;
    // Colour and distance-field modes.
    DynamicProgram Dynamic[2];
    StreamBuffer Instances;
    StreamBuffer DynVertices;
    StreamBuffer DynIndices;
    GLuint DynVao = 0;
    GLuint White = 0;
    GLuint ShadowFbo = 0, ShadowTex = 0;
    FrameUniforms Frame;
    // Counts SetFrameUniforms calls; a program whose serial differs needs the frame's uniforms.
    std::uint64_t FrameSerial = 1;
    PassTarget Target = PassTarget::BackBuffer;
    // Cached fixed-function state, -1 = unknown.
    int Blend = -1, Cull = -1, DepthTest = -1, DepthWrite = -1;
    GLuint Program = 0;

    // The cached -1 equals neither 0 nor 1, so the first call after a reset reaches GL whatever is
    // asked. Alpha has its own factors so that it accumulates as coverage: 0.5 drawn over 1.0
    // gives 0.5 + 1.0 * 0.5 = 1.0, where the colour factors would give 0.75.
    void SetBlend(bool on) {
        if (Blend == int(on)) return;
        Blend = on;
        if (on) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glDisable(GL_BLEND);
        }
    }
    void SetCull(bool on) {
        if (Cull == int(on)) return;
        Cull = on;
        on ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
    }
    void SetDepth(bool test, bool write) {
        if (DepthTest != int(test)) {
            DepthTest = test;
            test ? glEnable(GL_DEPTH_TEST) : glDisable(GL_DEPTH_TEST);
        }
        if (DepthWrite != int(write)) {
            DepthWrite = write;
            glDepthMask(write ? GL_TRUE : GL_FALSE);
        }
    }
    // Draws must switch programs through here: a direct glUseProgram would leave the cached name
    // wrong and a later switch could be skipped.
    void Use(GLuint program) {
        if (Program != program) {
            glUseProgram(program);
            Program = program;
        }
    }

    // Returns the GL name to bind, uploading first if the texture is new to this device or its
    // version moved on. An upload leaves the texture bound on unit 0, while the early returns bind
    // nothing, so callers bind the result themselves.
    GLuint TextureName(const Texture* t) {
        if (!t) return White;
        GpuSlot& slot = t->Gpu();
        // The owner is compared before the cast because a twin made by another device may be of a
        // different type.
        auto* res = slot.Owner == this ? static_cast<GlTexture*>(slot.Resource.get()) : nullptr;
        if (res && slot.Version == t->Version()) return res->Name;
        if (!res) {
            auto fresh = std::make_unique<GlTexture>();
            fresh->Alive = Alive;
            glGenTextures(1, &fresh->Name);
            res = fresh.get();
            // Assigning destroys a twin left by another device; that twin's own token decides
            // whether its GL name is deleted.
            slot.Resource = std::move(fresh);
            slot.Owner = this;
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, res->Name);
        // Pixel rows are read without padding. At GL's default alignment of 4, a one-byte format 5
        // pixels wide would be read as 8 bytes per row.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        const bool alpha = t->Format() == TextureFormat::Alpha8;
        glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, t->Width(), t->Height(), 0,
                     alpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, t->Pixels().data());
        // Only level 0 is uploaded, and GL's default minifying filter needs mipmaps, so without
        // this setting the texture would be incomplete.
        const GLint filter = t->Filter() == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        if (alpha) {
            // Read as white with the stored value in alpha.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
        }
        slot.Version = t->Version();
        return res->Name;
    }

    // Works like TextureName for a mesh: it returns the current twin at once, or creates it if
    // needed and uploads all vertices and indices again. Existing names are kept on a new version,
    // so only their contents are replaced.
    GlMesh* MeshBuffers(const Engine::Mesh& mesh) {
        GpuSlot& slot = mesh.Gpu();
        auto* res = slot.Owner == this ? static_cast<GlMesh*>(slot.Resource.get()) : nullptr;
        if (res && slot.Version == mesh.Version()) return res;
        if (!res) {
            auto fresh = std::make_unique<GlMesh>();
            fresh->Alive = Alive;
            glGenVertexArrays(1, &fresh->Vao);
            glGenBuffers(1, &fresh->Vbo);
            glGenBuffers(1, &fresh->Ibo);
            res = fresh.get();
            slot.Resource = std::move(fresh);
            slot.Owner = this;
        }
        const MeshData& d = mesh.Data();
        // The vertex array is bound first because it records the index buffer binding and the
        // attribute layout set below. Drawing then needs nothing but this one bind.
        glBindVertexArray(res->Vao);
        glBindBuffer(GL_ARRAY_BUFFER, res->Vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.Vertices.size() * sizeof(Vertex)),
                     d.Vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, res->Ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(d.Indices.size() * sizeof(std::uint32_t)), d.Indices.data(),
                     GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(Vertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, Position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, Normal)));
        glEnableVertexAttribArray(2);
        // The four tint bytes are normalised, so 255 reaches the shader as 1.0. Locations 0 to 3
        // are per vertex; 4 to 7 are left for the instance matrix.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, Tint)));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(Vertex, Uv)));
        slot.Version = mesh.Version();
        return res;
    }

    // Makes p current and gives it this pass's frame uniforms if it lacks them.
    void UseWithFrame(MeshProgram& p, bool withLights) {
        // The program must be current before the uploads, since glUniform calls write to the
        // program in use.
        Use(p.Id);
        // The device's serial starts at 1 and a program's at 0, so the first use uploads. Later
        // draws in the same pass stop here, until SetFrameUniforms raises the serial.
        if (p.FrameSerial == FrameSerial) return;
        p.FrameSerial = FrameSerial;
        glUniformMatrix4fv(p.ViewProjection, 1, GL_FALSE, glm::value_ptr(Frame.ViewProjection));
        // The serial is already marked as current, so one program must be used with the same
        // withLights value throughout: false for Depth, true for the mesh variants.
        if (!withLights) return;
        glUniformMatrix4fv(p.ShadowMatrix, 1, GL_FALSE, glm::value_ptr(Frame.ShadowViewProjection));
        glUniform3fv(p.Ambient, 1, glm::value_ptr(Frame.Ambient));
        // The shader adds both slots: a slot past the count is black.
        glm::vec3 dirs[2], cols[2];
        for (int i = 0; i < 2; ++i) {
            dirs[i] = Frame.Lights[i].Direction;
            cols[i] = i < Frame.LightCount ? Frame.Lights[i].Color : glm::vec3(0.0f);
        }
        glUniform3fv(p.LightDir, 2, glm::value_ptr(dirs[0]));
        glUniform3fv(p.LightColor, 2, glm::value_ptr(cols[0]));
    }

    // Binds program, state and per-draw uniforms of a mesh draw; returns the
    // program and the VAO's mesh (nullptr when there is nothing to draw).
    GlMesh* PrepareMesh(const MeshDrawState& s, MeshProgram*& program) {
        const Engine::Mesh& mesh = *s.DrawMesh;
        // Checked before anything is bound or uploaded. On nullptr the caller's program pointer is
        // left as it was, so callers must return without using it.
        if (s.SubMesh < 0 || s.SubMesh >= mesh.SubMeshCount() ||
            mesh.Data().SubMeshes[s.SubMesh].IndexCount == 0)
            return nullptr;
        const bool shadowPass = Target == PassTarget::ShadowMap;
        GlMesh* buffers = MeshBuffers(mesh);
        if (shadowPass) {
            program = &Depth;
            UseWithFrame(Depth, false);
            // Shadow casters are drawn from both sides and ignore blending, so a transparent or
            // double-sided material takes the same path as a solid one.
            SetBlend(false);
            SetCull(false);
            SetDepth(true, true);
        } else {
            const bool lit = s.Shader == ShaderKind::Lit;
            // Adds the bits of the features the draw needs. The shadow bit is set only together
            // with the lit bit, so the index never lands on a variant the constructor skipped,
            // whose program name is 0.
            const int variant = (lit ? GlShaders::VariantLit : 0) |
                                (lit && s.ReceiveShadows && Frame.ShadowsOn ? GlShaders::VariantShadows : 0) |
                                (s.MainTexture ? GlShaders::VariantTextured : 0);
            program = &Mesh[variant];
            UseWithFrame(*program, true);
            const bool transparent = s.Blend == BlendMode::Transparent;
            SetBlend(transparent);
            SetCull(!s.DoubleSided);
            // Transparent meshes are hidden by nearer solid ones but write no depth themselves, so
            // they do not block what is drawn behind them later.
            SetDepth(true, !transparent);
            glUniform4fv(program->Color, 1, glm::value_ptr(s.Color));
            if (s.MainTexture) {
                glActiveTexture(GL_TEXTURE0);
                glBindTexture(GL_TEXTURE_2D, TextureName(s.MainTexture));
            }
        }
        glBindVertexArray(buffers->Vao);
        return buffers;
    }
};

GlRenderDevice::GlRenderDevice(bool gles, int shadowMapSize)
    : _impl(std::make_unique<Impl>()), _shadowSize(shadowMapSize) {
    Impl& g = *_impl;
    g.Gles = gles;
    const int version = epoxy_gl_version();
    const bool desktop = epoxy_is_desktop_gl();
    // epoxy reports the version as ten times the major number plus the minor one, so 33 is 3.3 and
    // 30 is 3.0.
    if ((desktop && version < 33) || (!desktop && version < 30))
        throw std::runtime_error("OpenGL 3.3 or OpenGL ES 3.0 needed, the context offers " +
                                 std::to_string(version));
    _caps.Backend = desktop ? "OpenGL" : "OpenGL ES";
    _caps.Instancing = true;
    _caps.ShadowMaps = true;

    for (int v = 0; v < GlShaders::MeshVariantCount; ++v) {
        // The skipped entries keep Id 0.
        if ((v & GlShaders::VariantShadows) && !(v & GlShaders::VariantLit)) continue;
        MeshProgram& p = g.Mesh[v];
        p.Id = Link(gles, GlShaders::MeshVertex, GlShaders::MeshFragment, GlShaders::VariantDefines(v));
        p.Locate();
        glUseProgram(p.Id);
        // Sampler units are stored in the program, so setting them once is enough: unit 0 for the
        // main texture, unit 1 for the shadow map. Draws rely on these two numbers when they bind.
        glUniform1i(p.MainTex, 0);
        glUniform1i(p.ShadowMap, 1);
    }
    g.Depth.Id = Link(gles, GlShaders::MeshVertex, GlShaders::DepthFragment);
    g.Depth.Locate();
    for (int mode = 0; mode < 2; ++mode) {
        DynamicProgram& p = g.Dynamic[mode];
        p.Id = Link(gles, GlShaders::DynamicVertex, GlShaders::DynamicFragment,
                    mode ? "#define DISTANCE_FIELD 1\n" : "#define DISTANCE_FIELD 0\n");
        p.Transform = glGetUniformLocation(p.Id, "u_Transform");
        p.MainTex = glGetUniformLocation(p.Id, "u_MainTex");
        glUseProgram(p.Id);
        glUniform1i(p.MainTex, 0);
    }
    // Matches the cached Program of 0, since the loops above called glUseProgram directly instead
    // of going through Use.
    glUseProgram(0);

    // 4 << 20 is 4,194,304 bytes, room for 65,536 instance matrices of 64 bytes before the buffer
    // is orphaned.
    g.Instances.Create(GL_ARRAY_BUFFER, std::size_t(4) << 20);
    glGenVertexArrays(1, &g.DynVao);
    // Bound before DynIndices is created, so that this vertex array records it as its index
    // buffer.
    glBindVertexArray(g.DynVao);
    g.DynVertices.Create(GL_ARRAY_BUFFER, std::size_t(1) << 20);
    g.DynIndices.Create(GL_ELEMENT_ARRAY_BUFFER, std::size_t(1) << 19);
    // Unbound so that a later index buffer binding cannot change DynVao by accident.
    glBindVertexArray(0);

    // Stands in where a draw has no texture, so the dynamic programs can sample unconditionally
    // and read opaque white.
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &g.White);
    glBindTexture(GL_TEXTURE_2D, g.White);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenTextures(1, &g.ShadowTex);
    glBindTexture(GL_TEXTURE_2D, g.ShadowTex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, _shadowSize, _shadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling compares a reference depth with the stored one and yields 1 where the reference is
    // less or equal, instead of returning the depth itself.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &g.ShadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, g.ShadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, g.ShadowTex, 0);
    // The framebuffer has depth but no colour attachment. Desktop GL 3.3 treats it as incomplete
    // if the draw or read buffer still names a missing colour attachment.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    // A failed shadow target turns the capability off and lets construction go on, unlike a shader
    // failure, which throws.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) _caps.ShadowMaps = false;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    // Front faces are clockwise on screen (see MeshBuilder).
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    if (glGetError() != GL_NO_ERROR) {
        // A setup error is not fatal for drawing, but shadows may be wrong: drop them.
        _caps.ShadowMaps = false;
    }
}

// Makes GL calls, so the context must still be current. Twins of meshes and textures are not
// deleted here, as their slots own them; clearing the token at the end makes those destroyed later
// skip their GL calls.
GlRenderDevice::~GlRenderDevice() {
    Impl& g = *_impl;
    for (const MeshProgram& p : g.Mesh)
        if (p.Id) glDeleteProgram(p.Id);
    glDeleteProgram(g.Depth.Id);
    for (const DynamicProgram& p : g.Dynamic)
        glDeleteProgram(p.Id);
    glDeleteBuffers(1, &g.Instances.Id);
    glDeleteBuffers(1, &g.DynVertices.Id);
    glDeleteBuffers(1, &g.DynIndices.Id);
    glDeleteVertexArrays(1, &g.DynVao);
    glDeleteTextures(1, &g.White);
    glDeleteTextures(1, &g.ShadowTex);
    glDeleteFramebuffers(1, &g.ShadowFbo);
    *g.Alive = false;
}

std::string GlRenderDevice::Description() const {
    // glGetString returns null when it fails, for example without a current context, and a
    // std::string must not be built from null.
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return std::string(version ? version : "?") + " on " + (renderer ? renderer : "?");
}

void GlRenderDevice::OnBeginFrame() {
    Impl& g = *_impl;
    // Marks the cached state as unknown, so the first draw sets it all again. Program 0 works the
    // same way, since no linked program has that name.
    g.Blend = g.Cull = g.DepthTest = g.DepthWrite = -1;
    g.Program = 0;
    // Other GL users between our frames (the debug panel) may leave state behind.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glBindVertexArray(0);
}

void GlRenderDevice::OnBeginPass(const PassDesc& pass) {
    Impl& g = *_impl;
    // Kept for the draws of this pass: PrepareMesh picks the depth program by it, and
    // OnDrawDynamic skips its work.
    g.Target = pass.Target;
    if (pass.Target == PassTarget::ShadowMap) {
        glBindFramebuffer(GL_FRAMEBUFFER, g.ShadowFbo);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes the stored depths slightly away from the light, more on steep slopes, so that a
        // lit surface does not shadow itself through rounding.
        glPolygonOffset(2.0f, 4.0f);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDisable(GL_POLYGON_OFFSET_FILL);
        // The shadow map is read from unit 1 once it is no longer drawn into.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, g.ShadowTex);
        glActiveTexture(GL_TEXTURE0);
    }
    glViewport(pass.Viewport.x, pass.Viewport.y, pass.Viewport.z, pass.Viewport.w);
    if (pass.ClearColor || pass.ClearDepth) {
        // Clear only the viewport: glClear ignores the viewport but honours the scissor.
        glEnable(GL_SCISSOR_TEST);
        glScissor(pass.Viewport.x, pass.Viewport.y, pass.Viewport.z, pass.Viewport.w);
        GLbitfield bits = 0;
        if (pass.ClearColor) {
            glClearColor(pass.ClearColorValue.r, pass.ClearColorValue.g, pass.ClearColorValue.b,
                         pass.ClearColorValue.a);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        if (pass.ClearDepth) {
            // Goes through SetDepth to keep the cache right. A test known to be on stays on; an
            // unknown one (-1) is switched off, and the next draw sets what it needs.
            g.SetDepth(g.DepthTest == 1, true); // depth writes must be on for the clear
            bits |= GL_DEPTH_BUFFER_BIT;
        }
        glClear(bits);
        // Switched off again, or the draws that follow would stay clipped to this rectangle.
        glDisable(GL_SCISSOR_TEST);
    }
}

void GlRenderDevice::OnSetFrameUniforms(const FrameUniforms& u) {
    Impl& g = *_impl;
    g.Frame = u;
    // Makes the uniforms held by all mesh programs out of date without touching them; UseWithFrame
    // uploads the new ones when a program is next used.
    ++g.FrameSerial;
}

void GlRenderDevice::OnDrawMesh(const MeshDrawState& state, const glm::mat4& model) {
    Impl& g = *_impl;
    MeshProgram* p = nullptr;
    if (!g.PrepareMesh(state, p)) return;
    // Enabled attributes are stored in the mesh's vertex array, so an earlier instanced draw of
    // the same mesh may have left the matrix columns on, pointing into the stream buffer.
    for (GLuint a = 4; a < 8; ++a)
        glDisableVertexAttribArray(a);
    glUniform1i(p->Instanced, 0);
    glUniformMatrix4fv(p->Model, 1, GL_FALSE, glm::value_ptr(model));
    const SubMesh& sm = state.DrawMesh->Data().SubMeshes[state.SubMesh];
    // GL takes the start as a byte offset into the bound index buffer: a FirstIndex of 36 becomes
    // 36 * 4 = 144.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sm.IndexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(std::uintptr_t(sm.FirstIndex) * sizeof(std::uint32_t)));
}

void GlRenderDevice::OnDrawMeshInstanced(const MeshDrawState& state, const glm::mat4* models, int count) {
    Impl& g = *_impl;
    MeshProgram* p = nullptr;
    if (!g.PrepareMesh(state, p)) return;
    // Written for this draw alone. The returned offset must feed the attribute pointers below,
    // because it differs from draw to draw and falls back to 0 when the buffer is orphaned.
    const std::size_t at = g.Instances.Write(models, sizeof(glm::mat4) * static_cast<std::size_t>(count));
    glBindBuffer(GL_ARRAY_BUFFER, g.Instances.Id);
    // A matrix attribute takes four vec4 locations, one per column: 4, 5, 6 and 7 start at 0, 16,
    // 32 and 48 bytes past the offset. The pointers go into the mesh's vertex array, which
    // PrepareMesh left bound.
    for (GLuint c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(4 + c);
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                              reinterpret_cast<void*>(at + sizeof(glm::vec4) * c));
        // A divisor of 1 moves on once per instance; the default of 0 would step the matrix once
        // per vertex.
        glVertexAttribDivisor(4 + c, 1);
    }
    glUniform1i(p->Instanced, 1);
    const SubMesh& sm = state.DrawMesh->Data().SubMeshes[state.SubMesh];
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sm.IndexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(std::uintptr_t(sm.FirstIndex) * sizeof(std::uint32_t)),
                            count);
}

void GlRenderDevice::OnDrawDynamic(const DynamicDraw& d) {
    Impl& g = *_impl;
    if (g.Target == PassTarget::ShadowMap) return; // sprites and interface cast no shadows
    const DynamicProgram& program = g.Dynamic[d.Mode == TextureMode::DistanceField ? 1 : 0];
    g.Use(program.Id);
    // Always blended, seen from both sides and never written to depth, so overlapping sprites and
    // interface layers show in the order they are drawn.
    g.SetBlend(true);
    g.SetCull(false);
    g.SetDepth(d.DepthTest, false);
    glUniformMatrix4fv(program.Transform, 1, GL_FALSE, glm::value_ptr(d.Transform));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.TextureName(d.MainTexture));
    // Must come before the writes: writing the indices binds their buffer into the current vertex
    // array, which would otherwise be some mesh's.
    glBindVertexArray(g.DynVao);
    // Both offsets are into shared buffers. The indices count from this draw's first vertex, which
    // works because the attribute pointers below start at vAt.
    const std::size_t vAt =
        g.DynVertices.Write(d.Vertices, sizeof(DynamicVertex) * static_cast<std::size_t>(d.VertexCount));
    const std::size_t iAt =
        g.DynIndices.Write(d.Indices, sizeof(std::uint32_t) * static_cast<std::size_t>(d.IndexCount));
    // No base-vertex draws in ES 3.0: point the attributes at this draw's vertices instead.
    glBindBuffer(GL_ARRAY_BUFFER, g.DynVertices.Id);
    const auto stride = static_cast<GLsizei>(sizeof(DynamicVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(vAt + offsetof(DynamicVertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(vAt + offsetof(DynamicVertex, Uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(vAt + offsetof(DynamicVertex, Color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 1, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(vAt + offsetof(DynamicVertex, Edge)));
    // The scissor is on only for this draw and goes off right after it, so the next draw and the
    // clears start without one.
    if (d.Scissor) {
        glEnable(GL_SCISSOR_TEST);
        glScissor(d.ScissorRect.x, d.ScissorRect.y, d.ScissorRect.z, d.ScissorRect.w);
    }
    glDrawElements(GL_TRIANGLES, d.IndexCount, GL_UNSIGNED_INT, reinterpret_cast<void*>(iAt));
    if (d.Scissor) glDisable(GL_SCISSOR_TEST);
}

void GlRenderDevice::OnEndFrame() {
    // Leaves no vertex array of ours bound, so index buffers bound by other GL code between frames
    // do not end up in it.
    glBindVertexArray(0);
    _impl->Target = PassTarget::BackBuffer;
}

bool GlRenderDevice::ReadBackBuffer(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    const glm::ivec2 size = BackBufferSize();
    width = size.x;
    height = size.y;
    // Four bytes per pixel, so 540 by 960 needs 2,073,600 bytes. The caller's vector is resized,
    // and its old contents are overwritten.
    rgba.resize(std::size_t(width) * height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows start at the bottom; images start at the top.
    const std::size_t row = std::size_t(width) * 4;
    std::vector<std::uint8_t> tmp(row);
    // Swaps rows from the outside in through one spare row. With a height of 5, rows 0 and 4 then
    // 1 and 3 change places, and the middle row stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = &rgba[std::size_t(y) * row];
        std::uint8_t* b = &rgba[std::size_t(height - 1 - y) * row];
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return glGetError() == GL_NO_ERROR;
}

} // namespace Engine
