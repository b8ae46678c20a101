# skinningdiffusespecularreflectionlights: the mesh pass with the light's specular highlight over the lit picture and light map.
technique DM1
  pass
    state ZEnable 1
    state ZWriteEnable 1
    pixel
uniform vec4 gTFactor;
uniform vec4 lights_vDir;
uniform vec4 lights_vDiffuse;
uniform vec4 material_specular;
uniform vec4 material_power;
void main() {
    vec4 base = uHasTex[0] ? texture(uTex[0], vTex0) : vec4(1.0);
    vec4 colour = vec4(base.rgb * vColor.rgb, base.a * gTFactor.a);
    if (uHasTex[1]) colour.rgb *= texture(uTex[1], vTex1).rgb;
    if (!AlphaPasses(colour.a)) discard;
    // The light's highlight, where the eye looks along its reflection off the surface.
    vec3 toLight = -lights_vDir.xyz;
    if (dot(toLight, toLight) > 0.0) {
        vec3 bounced = reflect(normalize(vViewDir), normalize(vNormal));
        float highlight = pow(max(dot(bounced, normalize(toLight)), 0.0), max(material_power.x, 1.0));
        colour.rgb += highlight * material_specular.rgb * lights_vDiffuse.rgb * base.a;
    }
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
