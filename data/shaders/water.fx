# water: two drifting layers of the water picture and the sun's glint; the shore's waves.
technique DM1
  pass
    state ZEnable 1
    state AlphaBlendEnable 1
    state SrcBlend 5
    state DestBlend 6
    state ZWriteEnable 0
    sampler 0 Tex0
    pixel
uniform vec4 time_0_X;
uniform vec4 glightdir;
uniform vec4 glightdiffuse;
void main() {
    // Two layers of the water picture drift against each other.
    vec2 drift = time_0_X.x * vec2(0.021, 0.013);
    vec4 first = uHasTex[0] ? texture(uTex[0], vTex0 + drift) : vec4(0.25, 0.4, 0.55, 0.7);
    vec4 second = uHasTex[0] ? texture(uTex[0], vTex0 * 1.7 - drift.yx) : first;
    vec4 water = mix(first, second, 0.5) * vColor;
    // The sun's glint where the eye sees it reflected off the level surface.
    vec3 toLight = -glightdir.xyz;
    if (dot(toLight, toLight) > 0.0) {
        vec3 bounced = reflect(normalize(vViewDir), vec3(0.0, 1.0, 0.0));
        water.rgb += pow(max(dot(bounced, normalize(toLight)), 0.0), 64.0) * glightdiffuse.rgb * 0.6;
    }
    water = clamp(water, 0.0, 1.0);
    if (uFog) water.rgb = mix(uFogColor.rgb, water.rgb, vFog);
    fragColor = water;
}
    end
# The shore strips: one pass a wave. The foam picture (the map's water pictures) lies across the strip
# from its front edge (row 0) back; uv_data gives the wave's phase, which slides the picture in from the
# open water (phase -1) onto the shore (0), and its fade. Without a picture the front is drawn as a plain
# crest of foam.
technique DW2020 DW2011 DW1111 DW110 DW00
  pass
    state ZEnable 1
    state AlphaBlendEnable 1
    state SrcBlend 5
    state DestBlend 6
    state ZWriteEnable 0
    sampler 0 Tex0
    pixel
uniform vec4 uv_data;
void main() {
    // The front wanders along the shore wherever it runs: the strip's own coordinate along the shore is
    // 0 all round a closed one, so the place on the piece moves the picture too.
    vec2 at = vObjectPos.xz;
    float wander = 0.05 * (sin(at.x * 0.0047 + at.y * 0.0021) + sin(at.y * 0.0061 - at.x * 0.0013));
    float v = vTex0.y + uv_data.x + wander;
    if (v <= 0.0 || v >= 1.0) discard;
    vec4 foam;
    if (uHasTex[0]) {
        foam = texture(uTex[0], vec2(vTex0.x * 0.5 + (at.x + at.y) / 1024.0, v));
    } else {
        float crest = exp(-v * 12.0);
        foam = vec4(mix(vec3(0.55, 0.72, 0.8), vec3(0.93, 0.96, 0.97), crest), 0.9 * crest + 0.25 * (1.0 - v));
    }
    // The fade is at most a half while the wave comes in: a whole wave is the picture's own alpha.
    float alpha = foam.a * clamp(uv_data.y * 2.0, 0.0, 1.0);
    vec3 colour = foam.rgb;
    if (uFog) colour = mix(uFogColor.rgb, colour, vFog);
    fragColor = vec4(colour, alpha);
}
    end
  pass like 0
  pass like 0
parameter gmatWorldViewProj
parameter Tex0
parameter Tex1
parameter time_0_X
parameter uv_data
parameter gFogColor
