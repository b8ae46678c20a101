# water: two drifting layers of the water picture and the sun's glint.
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
parameter gmatWorldViewProj
parameter Tex0
parameter Tex1
parameter time_0_X
parameter gFogColor
