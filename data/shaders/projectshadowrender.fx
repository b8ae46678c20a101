# projectshadowrender: the shadow receivers: the shadow picture laid through the coordinates the receivers carry.
technique DM1
  pass
    state ZEnable 1
    state AlphaBlendEnable 1
    state SrcBlend 5
    state DestBlend 6
    state ZWriteEnable 0
    sampler 0 Tex0
    pixel
void main() {
    // The receivers carry their place in the shadow picture; outside it there is no shadow (the
    // picture is not repeated over the ground).
    if (any(lessThan(vTex0, vec2(0.0))) || any(greaterThan(vTex0, vec2(1.0)))) discard;
    vec4 shadow = uHasTex[0] ? texture(uTex[0], vTex0) : vec4(0.0);
    if (shadow.a <= 0.0) discard;
    fragColor = shadow;
}
    end
parameter gmatWorldViewProj
parameter gmatProjectShadow
parameter ShadowMap
parameter ShadowColor
