# HDRLighting: the glow chain's passes. Each pass's pixel program reads the pass's source on
# stage 0 (and the glow on stage 1 in the final pass) over the first texture coordinates.
technique DownScale4x4
  pass
    state ZEnable 0
    state ZWriteEnable 0
    state AlphaBlendEnable 0
    pixel
uniform vec4 g_avSampleOffsets[16];
void main() {
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 16; ++i) sum += texture(uTex[0], vTex0 + g_avSampleOffsets[i].xy);
    fragColor = sum / 16.0;
}
    end
technique BrightPassFilter
  pass
    state ZEnable 0
    state ZWriteEnable 0
    state AlphaBlendEnable 0
    pixel
uniform vec4 g_fMiddleGray;
void main() {
    vec3 c = texture(uTex[0], vTex0).rgb;
    // What lies above the threshold, stretched back to the full range.
    fragColor = vec4(max(c - vec3(0.5), vec3(0.0)) * 2.0, 1.0);
}
    end
technique Bloom
  pass
    state ZEnable 0
    state ZWriteEnable 0
    state AlphaBlendEnable 0
    pixel
uniform vec4 g_avSampleOffsets[16];
uniform vec4 g_avSampleWeights[16];
void main() {
    vec4 sum = vec4(0.0);
    for (int i = 0; i < 16; ++i)
        sum += g_avSampleWeights[i] * texture(uTex[0], vTex0 + g_avSampleOffsets[i].xy);
    fragColor = vec4(sum.rgb, 1.0);
}
    end
technique FinalScenePass
  pass
    state ZEnable 0
    state ZWriteEnable 0
    state AlphaBlendEnable 0
    pixel
uniform vec4 g_fBloomScale;
uniform vec4 g_fOriginScale;
void main() {
    vec3 scene = texture(uTex[0], vTex0).rgb;
    vec3 glow = texture(uTex[1], vTex0).rgb;
    fragColor = vec4(clamp(scene * g_fOriginScale.x + glow * g_fBloomScale.x, 0.0, 1.0), 1.0);
}
    end
technique Copy
  pass
    state ZEnable 0
    state ZWriteEnable 0
    pixel
void main() {
    fragColor = texture(uTex[0], vTex0);
}
    end
technique DM1
  pass
    state ZEnable 1
    state ZWriteEnable 1
parameter g_avSampleOffsets
parameter g_avSampleWeights
parameter g_fBloomScale
parameter g_fMiddleGray
parameter g_fStarScale
parameter g_fOriginScale
parameter Tex0
parameter Tex1
parameter Tex2
