/*
 * Holds the GLSL sources that the GL device compiles, each without a version line because Prefix
 * supplies it for the context in use. One vertex shader serves both the mesh program and the depth
 * program, which differ in their fragment stage; a second pair draws dynamic geometry such as
 * sprites and text. Attribute locations and uniform names have to match what the device sets.
 */
#include "engine/render/GlShaders.h"

namespace Engine::GlShaders {

// The ES text also sets precisions, because fragment shaders there have no default for float or
// for sampler2DShadow.
const char* Prefix(bool gles) {
    return gles ? "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp "
                  "sampler2DShadow;\n"
                : "#version 330 core\n";
}

// Instanced draws take the model matrix from attributes 4..7 (one column each);
// plain draws from u_Model.
const char* const MeshVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec4 a_Tint;
layout(location = 3) in vec2 a_Uv;
layout(location = 4) in vec4 a_Model0;
layout(location = 5) in vec4 a_Model1;
layout(location = 6) in vec4 a_Model2;
layout(location = 7) in vec4 a_Model3;
uniform mat4 u_Model;
uniform int u_Instanced;
uniform mat4 u_ViewProjection;
uniform mat4 u_ShadowMatrix;
out vec3 v_Normal;
out vec4 v_Tint;
out vec2 v_Uv;
out vec4 v_ShadowPos;
void main() {
    mat4 model = u_Instanced != 0 ? mat4(a_Model0, a_Model1, a_Model2, a_Model3) : u_Model;
    vec4 world = model * vec4(a_Position, 1.0);
    v_Normal = mat3(model) * a_Normal;
    v_Tint = a_Tint;
    v_Uv = a_Uv;
    v_ShadowPos = u_ShadowMatrix * world;
    gl_Position = u_ViewProjection * world;
}
)";

// ShadowFactor maps -1..1 to texture space 0..1, so 0.2 becomes 0.6, and treats points outside the
// map as lit. It averages four lookups placed diagonally around the point: three lit and one
// shadowed give 0.75. Only light 0 is shadowed, u_LightDir points the way the light travels, hence
// the minus, and back faces flip their normal.
const char* const MeshFragment = R"(
in vec3 v_Normal;
in vec4 v_Tint;
in vec2 v_Uv;
in vec4 v_ShadowPos;
uniform vec4 u_Color;
uniform sampler2D u_MainTex;
uniform sampler2DShadow u_ShadowMap;
uniform int u_Lit;
uniform int u_Shadows;
uniform vec3 u_Ambient;
uniform vec3 u_LightDir[2];
uniform vec3 u_LightColor[2];
uniform int u_LightCount;
uniform float u_ShadowTexel;
layout(location = 0) out vec4 o_Color;

float ShadowFactor() {
    vec3 p = v_ShadowPos.xyz / v_ShadowPos.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0015;
    float sum = 0.0;
    for (int y = -1; y <= 1; y += 2)
        for (int x = -1; x <= 1; x += 2)
            sum += texture(u_ShadowMap, vec3(p.xy + vec2(float(x), float(y)) * 0.5 * u_ShadowTexel, p.z - bias));
    return sum * 0.25;
}

void main() {
    vec4 base = u_Color * v_Tint * texture(u_MainTex, v_Uv);
    if (u_Lit == 0) { o_Color = base; return; }
    vec3 n = normalize(v_Normal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = u_Ambient;
    for (int i = 0; i < u_LightCount; ++i) {
        float ndl = max(dot(n, -u_LightDir[i]), 0.0);
        float shade = (i == 0 && u_Shadows != 0) ? ShadowFactor() : 1.0;
        light += u_LightColor[i] * ndl * shade;
    }
    o_Color = vec4(base.rgb * light, base.a);
}
)";

// Only the depth matters here: the shadow framebuffer has no colour attachment, so the white
// output goes nowhere.
const char* const DepthFragment = R"(
layout(location = 0) out vec4 o_Color;
void main() { o_Color = vec4(1.0); }
)";

// Positions go straight through u_Transform with no model matrix; v_Edge matters only in
// distance-field mode.
const char* const DynamicVertex = R"(
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_Uv;
layout(location = 2) in vec4 a_Color;
layout(location = 3) in float a_Edge;
uniform mat4 u_Transform;
out vec2 v_Uv;
out vec4 v_Color;
out float v_Edge;
void main() {
    v_Uv = a_Uv;
    v_Color = a_Color;
    v_Edge = a_Edge;
    gl_Position = u_Transform * vec4(a_Position, 1.0);
}
)";

// Distance-field mode reads alpha as distance to the glyph edge (0.5 on it);
// fwidth keeps the edge about one pixel wide at any scale.
const char* const DynamicFragment = R"(
in vec2 v_Uv;
in vec4 v_Color;
in float v_Edge;
uniform sampler2D u_MainTex;
uniform int u_Mode;
layout(location = 0) out vec4 o_Color;
void main() {
    vec4 t = texture(u_MainTex, v_Uv);
    if (u_Mode == 1) {
        float d = t.a;
        float w = max(fwidth(d) * 0.75, 0.02);
        o_Color = vec4(v_Color.rgb, v_Color.a * smoothstep(v_Edge - w, v_Edge + w, d));
    } else {
        o_Color = v_Color * t;
    }
}
)";

} // namespace Engine::GlShaders
