# litdome: the sky dome coloured per pixel by the Preetham daylight model. Drawn first and without
# depth: it lies behind all drawn after it (its own far plane is much nearer than theirs).
technique DM1
  pass
    state ZEnable 1
    state ZWriteEnable 0
    pixel
uniform vec4 gPreetham_a_sunDirection;
uniform vec4 gPreetham_a_thetaSun;       // the sun's angle from the zenith; y its squared cosine
uniform vec4 gPreetham_a_zenithDirection;
uniform vec4 gPreetham_a_zenithColor;    // x, y and luminance Y at the zenith
uniform vec4 gPreetham_a_A;              // the Perez coefficients, one channel each of x, y, Y
uniform vec4 gPreetham_a_B;
uniform vec4 gPreetham_a_C;
uniform vec4 gPreetham_a_D;
uniform vec4 gPreetham_a_E;
uniform vec4 gPreetham_a_colorConvMat[4];  // XYZ to RGB, rows
uniform vec4 gPreetham_a_exposure;
vec3 Perez(float cosTheta, float gamma, float cosGamma) {
    return (1.0 + gPreetham_a_A.xyz * exp(gPreetham_a_B.xyz / cosTheta)) *
           (1.0 + gPreetham_a_C.xyz * exp(gPreetham_a_D.xyz * gamma) + gPreetham_a_E.xyz * cosGamma * cosGamma);
}
void main() {
    vec3 direction = normalize(vViewDir);
    vec3 zenith = dot(gPreetham_a_zenithDirection.xyz, gPreetham_a_zenithDirection.xyz) > 0.0
                      ? normalize(gPreetham_a_zenithDirection.xyz) : vec3(0.0, 1.0, 0.0);
    vec3 sun = dot(gPreetham_a_sunDirection.xyz, gPreetham_a_sunDirection.xyz) > 0.0
                   ? normalize(gPreetham_a_sunDirection.xyz) : zenith;
    // Below the horizon the sky keeps the horizon's colour.
    float cosTheta = max(dot(direction, zenith), 0.01);
    float cosGamma = clamp(dot(direction, sun), -1.0, 1.0);
    float gamma = acos(cosGamma);
    float thetaSun = gPreetham_a_thetaSun.x;
    vec3 atZenith = (1.0 + gPreetham_a_A.xyz * exp(gPreetham_a_B.xyz)) *
                    (1.0 + gPreetham_a_C.xyz * exp(gPreetham_a_D.xyz * thetaSun) + gPreetham_a_E.xyz * gPreetham_a_thetaSun.y);
    vec3 ratio = Perez(cosTheta, gamma, cosGamma) / atZenith;
    vec3 xyY = gPreetham_a_zenithColor.xyz * ratio;
    float y = max(xyY.y, 1e-4);
    // Exposure: bright skies saturate softly instead of clipping.
    float Y = 1.0 - exp(-xyY.z * gPreetham_a_exposure.x);
    vec3 XYZ = vec3(xyY.x / y * Y, Y, (1.0 - xyY.x - xyY.y) / y * Y);
    // Each row of the conversion makes one channel.
    vec3 rgb = vec3(dot(gPreetham_a_colorConvMat[0].xyz, XYZ), dot(gPreetham_a_colorConvMat[1].xyz, XYZ),
                    dot(gPreetham_a_colorConvMat[2].xyz, XYZ));
    fragColor = vec4(clamp(rgb, 0.0, 1.0), 1.0);
}
    end
parameter gmatWorldViewProj
parameter gPreetham.a_colorConvMat
parameter gPreetham.a_sunDirection
parameter gPreetham.a_thetaSun
parameter gPreetham.a_zenithDirection
parameter gPreetham.a_zenithColor
parameter gPreetham.a_A
parameter gPreetham.a_B
parameter gPreetham.a_C
parameter gPreetham.a_D
parameter gPreetham.a_E
parameter gPreetham.a_exposure
