# terrain: the ground's single pass blends up to four layers in a program per layer count (DM1 to
# DM4): stage 0 the base layer, 1 the light map, 2-4 the further layers and 5-7 their alpha maps.
# Layer n's coordinates are the first pair through gUVMatrix[n] (rows 0, 1 and the translation in
# row 2); the light and alpha maps read the second pair. Without a base texture the ground is gBaseColour
# (white, or the colour of a base texture that is one colour throughout), without a light map the light
# is gLightColour (the same for a light map of one colour). The per-layer passes (37-40) draw on the
# fixed pipeline. The water reflection's ground (DNLM1 to DNLM4) draws as the ground itself.
technique DM1 DNLM1
  pass
    state ZEnable 1
    state ZWriteEnable 1
    pixel
uniform vec4 gUVMatrix[28];
uniform vec4 gBaseColour;
uniform vec4 gLightColour;
vec2 LayerUV(int n) {
    return vTex0.x * gUVMatrix[n * 4].xy + vTex0.y * gUVMatrix[n * 4 + 1].xy + gUVMatrix[n * 4 + 2].xy;
}
void main() {
    vec3 ground = uHasTex[0] ? texture(uTex[0], LayerUV(0)).rgb : gBaseColour.rgb;
    vec3 light = uHasTex[1] ? texture(uTex[1], vTex1).rgb : gLightColour.rgb;
    vec3 colour = clamp(ground * light * vColor.rgb, 0.0, 1.0);
    if (uFog) colour = mix(uFogColor.rgb, colour, vFog);
    fragColor = vec4(colour, 1.0);
}
    end
technique DM2 DNLM2
  pass
    state ZEnable 1
    state ZWriteEnable 1
    pixel
uniform vec4 gUVMatrix[28];
uniform vec4 gBaseColour;
uniform vec4 gLightColour;
vec2 LayerUV(int n) {
    return vTex0.x * gUVMatrix[n * 4].xy + vTex0.y * gUVMatrix[n * 4 + 1].xy + gUVMatrix[n * 4 + 2].xy;
}
void main() {
    vec3 ground = uHasTex[0] ? texture(uTex[0], LayerUV(0)).rgb : gBaseColour.rgb;
    if (uHasTex[2]) ground = mix(ground, texture(uTex[2], LayerUV(1)).rgb, uHasTex[5] ? texture(uTex[5], vTex1).a : 1.0);
    vec3 light = uHasTex[1] ? texture(uTex[1], vTex1).rgb : gLightColour.rgb;
    vec3 colour = clamp(ground * light * vColor.rgb, 0.0, 1.0);
    if (uFog) colour = mix(uFogColor.rgb, colour, vFog);
    fragColor = vec4(colour, 1.0);
}
    end
technique DM3 DNLM3
  pass
    state ZEnable 1
    state ZWriteEnable 1
    pixel
uniform vec4 gUVMatrix[28];
uniform vec4 gBaseColour;
uniform vec4 gLightColour;
vec2 LayerUV(int n) {
    return vTex0.x * gUVMatrix[n * 4].xy + vTex0.y * gUVMatrix[n * 4 + 1].xy + gUVMatrix[n * 4 + 2].xy;
}
void main() {
    vec3 ground = uHasTex[0] ? texture(uTex[0], LayerUV(0)).rgb : gBaseColour.rgb;
    if (uHasTex[2]) ground = mix(ground, texture(uTex[2], LayerUV(1)).rgb, uHasTex[5] ? texture(uTex[5], vTex1).a : 1.0);
    if (uHasTex[3]) ground = mix(ground, texture(uTex[3], LayerUV(2)).rgb, uHasTex[6] ? texture(uTex[6], vTex1).a : 1.0);
    vec3 light = uHasTex[1] ? texture(uTex[1], vTex1).rgb : gLightColour.rgb;
    vec3 colour = clamp(ground * light * vColor.rgb, 0.0, 1.0);
    if (uFog) colour = mix(uFogColor.rgb, colour, vFog);
    fragColor = vec4(colour, 1.0);
}
    end
technique DM4 DNLM4
  pass
    state ZEnable 1
    state ZWriteEnable 1
    pixel
uniform vec4 gUVMatrix[28];
uniform vec4 gBaseColour;
uniform vec4 gLightColour;
vec2 LayerUV(int n) {
    return vTex0.x * gUVMatrix[n * 4].xy + vTex0.y * gUVMatrix[n * 4 + 1].xy + gUVMatrix[n * 4 + 2].xy;
}
void main() {
    vec3 ground = uHasTex[0] ? texture(uTex[0], LayerUV(0)).rgb : gBaseColour.rgb;
    if (uHasTex[2]) ground = mix(ground, texture(uTex[2], LayerUV(1)).rgb, uHasTex[5] ? texture(uTex[5], vTex1).a : 1.0);
    if (uHasTex[3]) ground = mix(ground, texture(uTex[3], LayerUV(2)).rgb, uHasTex[6] ? texture(uTex[6], vTex1).a : 1.0);
    if (uHasTex[4]) ground = mix(ground, texture(uTex[4], LayerUV(3)).rgb, uHasTex[7] ? texture(uTex[7], vTex1).a : 1.0);
    vec3 light = uHasTex[1] ? texture(uTex[1], vTex1).rgb : gLightColour.rgb;
    vec3 colour = clamp(ground * light * vColor.rgb, 0.0, 1.0);
    if (uFog) colour = mix(uFogColor.rgb, colour, vFog);
    fragColor = vec4(colour, 1.0);
}
    end
parameter BaseTex0
parameter LayerTexture1
parameter LayerTexture2
parameter LayerTexture3
parameter LayerTexture4
parameter LayerTexture5
parameter LayerTexture6
parameter AlphaTexture1
parameter AlphaTexture2
parameter AlphaTexture3
parameter AlphaTexture4
parameter AlphaTexture5
parameter AlphaTexture6
parameter LightMap
parameter gUVMatrix
parameter gUVMatrix2
parameter gFogColor
parameter gBaseColour
parameter gLightColour
