#pragma once
// Shader sources shared by OpenGL 3.3 core and OpenGL ES 3.0: the bodies use
// only what both languages have; the version line (and ES precision lines) are
// put in front at compile time.
namespace Engine::GlShaders {

// "#version 330 core" or "#version 300 es" with default precisions.
const char* Prefix(bool gles);

extern const char* const MeshVertex;
extern const char* const MeshFragment;

// The mesh fragment variants: bit 0 lit, bit 1 shadows (only with lit), bit 2 textured.
enum MeshVariantBits { VariantLit = 1, VariantShadows = 2, VariantTextured = 4, MeshVariantCount = 8 };
// The #define lines that select variant in MeshFragment.
const char* VariantDefines(int variant);
extern const char* const DepthFragment;
extern const char* const DynamicVertex;
extern const char* const DynamicFragment;

} // namespace Engine::GlShaders
