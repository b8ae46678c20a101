# litdome: drawn on the fixed pipeline; the engine picks the technique by name and falls back to DM1.
technique DM1
  pass
    state ZEnable 1
    state ZWriteEnable 1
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
