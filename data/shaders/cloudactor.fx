# cloudactor: the cloud shell around the camera. Stage 0 holds the cloud picture, stage 1 the one
# the weather (or a texture replacement) fades to; gScale.y is how far the fade has come, the
# tint's fourth component the darkness that follows the sun, gUVShift the drift.
technique DM1
  pass
    state ZEnable 1
    state AlphaBlendEnable 1
    state SrcBlend 5
    state DestBlend 6
    state ZWriteEnable 0
    pixel
uniform vec4 gScale;
uniform vec4 gTFactor;
uniform vec4 gUVShift;
void main() {
    vec2 uv = vTex0 + gUVShift.xy;
    vec4 first = texture(uTex[0], uv);
    vec4 second = texture(uTex[1], uv);
    vec4 cloud = mix(first, second, clamp(gScale.y, 0.0, 1.0));
    fragColor = vec4(cloud.rgb * vColor.rgb * (1.0 - gTFactor.w), cloud.a * vColor.a);
}
    end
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
parameter cloudcolor
parameter gScale
parameter gFogStartEnd
parameter Tex0
parameter Tex4
