# skinningprojectshadow: the shadow caster: the silhouette in the caster pass's colour.
technique DM1
  pass
    state ZEnable 1
    state AlphaBlendEnable 1
    state SrcBlend 5
    state DestBlend 6
    state ZWriteEnable 0
    pixel
uniform vec4 ShadowColor;
void main() {
    // The silhouette is flat: only the caster pass's colour, whatever the mesh's pictures.
    fragColor = clamp(ShadowColor, 0.0, 1.0);
}
    end
parameter gBones
parameter gmatProjectShadow
parameter ShadowMap
parameter ShadowColor
