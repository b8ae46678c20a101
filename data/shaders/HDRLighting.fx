# HDRLighting: drawn on the fixed pipeline; the engine picks the technique by name and falls back to DM1.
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
