# WaterReflection: the water surface shows the reflection texture (the scene drawn mirrored at the water
# level) where the eye sees each of its points: the point through gmatReflectionTexture (its world, the
# mirrored view, the projection and the texture bias) divided by w, moved by small waves over time, and
# tinted by the water's own colour.
technique DM1
  pass
    state ZEnable 1
    state AlphaBlendEnable 1
    state SrcBlend 5
    state DestBlend 6
    state ZWriteEnable 0
    sampler 0 Tex0
    pixel
uniform vec4 gmatReflectionTexture[4];
uniform vec4 time_0_X;
void main() {
    vec4 projected = vObjectPos.x * gmatReflectionTexture[0] + vObjectPos.y * gmatReflectionTexture[1] +
                     vObjectPos.z * gmatReflectionTexture[2] + gmatReflectionTexture[3];
    vec4 water = clamp(vColor, 0.0, 1.0);
    vec3 colour = water.rgb;
    float alpha = water.a;
    if (uHasTex[0] && projected.w > 0.0) {
        // Two crossing wave trains; farther away the same waves cover less of the picture.
        float t = time_0_X.x;
        vec2 at = vObjectPos.xz * 0.0025;
        vec2 wave = vec2(sin(at.x * 3.1 + at.y * 1.3 + t * 1.7) + sin(at.y * 4.7 - at.x * 0.9 + t * 2.3),
                         sin(at.y * 2.9 - at.x * 1.9 + t * 1.3) + sin(at.x * 3.7 + at.y * 2.1 - t * 1.9));
        vec2 uv = projected.xy / projected.w + wave * (6.0 / max(projected.w, 60.0));
        vec3 mirrored = texture(uTex[0], clamp(uv, vec2(0.002), vec2(0.998))).rgb;
        // What the water mirrors, in the water's own colour; a mirroring surface lets little of its
        // floor through.
        colour = clamp(water.rgb * (0.4 + 0.8 * mirrored), 0.0, 1.0);
        alpha = max(alpha, 0.85);
    }
    if (uFog) colour = mix(uFogColor.rgb, colour, vFog);
    fragColor = vec4(colour, alpha);
}
    end
parameter gmatWorldViewProj
parameter gmatReflectionTexture
parameter Tex0
parameter time_0_X
parameter gFogColor
