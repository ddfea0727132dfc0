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

// Compiled once per variant with LIT, SHADOWS and TEXTURED defined as 0 or 1
// (see VariantDefines). Separate programs rather than branches on uniforms: a
// software rasteriser runs both sides of every branch for all fragments, so a
// uniform switch costs the work of the path not taken as well.
const char* const MeshFragment = R"(
in vec3 v_Normal;
in vec4 v_Tint;
in vec2 v_Uv;
in vec4 v_ShadowPos;
uniform vec4 u_Color;
uniform sampler2D u_MainTex;
uniform sampler2DShadow u_ShadowMap;
uniform vec3 u_Ambient;
uniform vec3 u_LightDir[2];
uniform vec3 u_LightColor[2];
layout(location = 0) out vec4 o_Color;

#if SHADOWS
// One linear-filtered compare: the sampler weighs the four nearest texels, which
// softens the edge over one texel.
float ShadowFactor() {
    vec3 p = v_ShadowPos.xyz / v_ShadowPos.w * 0.5 + 0.5;
    float bias = 0.0015;
    float lit = texture(u_ShadowMap, vec3(p.xy, p.z - bias));
    // Outside the map nothing is known to block the light.
    bool inside = p.x > 0.0 && p.x < 1.0 && p.y > 0.0 && p.y < 1.0 && p.z < 1.0;
    return inside ? lit : 1.0;
}
#endif

void main() {
    vec4 base = u_Color * v_Tint;
#if TEXTURED
    base *= texture(u_MainTex, v_Uv);
#endif
#if LIT
    vec3 n = normalize(v_Normal);
    if (!gl_FrontFacing) n = -n;
    // Lights past the frame's count have a black colour, so both slots are always added.
    float shade = 1.0;
#if SHADOWS
    shade = ShadowFactor();
#endif
    vec3 light = u_Ambient + u_LightColor[0] * (max(dot(n, -u_LightDir[0]), 0.0) * shade) +
                 u_LightColor[1] * max(dot(n, -u_LightDir[1]), 0.0);
    o_Color = vec4(base.rgb * light, base.a);
#else
    o_Color = base;
#endif
}
)";

const char* VariantDefines(int variant) {
    static const char* const defines[8] = {
        "#define LIT 0\n#define SHADOWS 0\n#define TEXTURED 0\n",
        "#define LIT 1\n#define SHADOWS 0\n#define TEXTURED 0\n",
        "#define LIT 0\n#define SHADOWS 0\n#define TEXTURED 0\n", // shadows need light: as 0
        "#define LIT 1\n#define SHADOWS 1\n#define TEXTURED 0\n",
        "#define LIT 0\n#define SHADOWS 0\n#define TEXTURED 1\n",
        "#define LIT 1\n#define SHADOWS 0\n#define TEXTURED 1\n",
        "#define LIT 0\n#define SHADOWS 0\n#define TEXTURED 1\n", // as 4
        "#define LIT 1\n#define SHADOWS 1\n#define TEXTURED 1\n",
    };
    return defines[variant & 7];
}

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

// Compiled twice, with DISTANCE_FIELD 0 and 1. Distance-field mode reads alpha
// as distance to the glyph edge (0.5 on it); fwidth keeps the edge about one
// pixel wide at any scale.
const char* const DynamicFragment = R"(
in vec2 v_Uv;
in vec4 v_Color;
in float v_Edge;
uniform sampler2D u_MainTex;
layout(location = 0) out vec4 o_Color;
void main() {
    vec4 t = texture(u_MainTex, v_Uv);
#if DISTANCE_FIELD
    float d = t.a;
    float w = max(fwidth(d) * 0.75, 0.02);
    o_Color = vec4(v_Color.rgb, v_Color.a * smoothstep(v_Edge - w, v_Edge + w, d));
#else
    o_Color = v_Color * t;
#endif
}
)";

} // namespace Engine::GlShaders
