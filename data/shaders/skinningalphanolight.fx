# skinningalphanolight: the unlit mesh pass: its picture times the tint, the alpha test and fog.
technique DM1
  pass
    state ZEnable 1
    state AlphaBlendEnable 1
    state SrcBlend 5
    state DestBlend 6
    state ZWriteEnable 0
    pixel
uniform vec4 gTFactor;
void main() {
    vec4 base = uHasTex[0] ? texture(uTex[0], vTex0) : vec4(1.0);
    vec4 colour = clamp(base * gTFactor, 0.0, 1.0);
    if (!AlphaPasses(colour.a)) discard;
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
