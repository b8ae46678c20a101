# skinningminspec: the mesh pass: its picture lit by the vertex lights, the light map on stage 1 when bound, the tint's alpha, the alpha test and fog.
technique DM1
  pass
    state ZEnable 1
    state ZWriteEnable 1
    pixel
uniform vec4 gTFactor;
void main() {
    vec4 base = uHasTex[0] ? texture(uTex[0], vTex0) : vec4(1.0);
    vec4 colour = vec4(base.rgb * vColor.rgb, base.a * gTFactor.a);
    if (uHasTex[1]) colour.rgb *= texture(uTex[1], vTex1).rgb;
    if (!AlphaPasses(colour.a)) discard;
    colour = clamp(colour, 0.0, 1.0);
    if (uFog) colour.rgb = mix(uFogColor.rgb, colour.rgb, vFog);
    fragColor = colour;
}
    end
parameter gBones
parameter gmatWorld
parameter gmatViewProj
parameter gTFactor
parameter BaseTex0
parameter gUVShift
parameter g_PerObjBloomScale
parameter geyePosition
parameter glightdir
parameter glightdiffuse
parameter gAmbient
