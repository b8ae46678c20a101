# terrain: drawn on the fixed pipeline; the engine picks the technique by name and falls back to DM1.
technique DM1
  pass
    state ZEnable 1
    state ZWriteEnable 1
parameter BaseTex0
parameter LayerTexture1
parameter LayerTexture2
parameter LayerTexture3
parameter LayerTexture4
parameter LayerTexture5
parameter LayerTexture6
parameter AlphaTexture1
parameter AlphaTexture2
parameter AlphaTexture3
parameter AlphaTexture4
parameter AlphaTexture5
parameter AlphaTexture6
parameter LightMap
parameter gUVMatrix
parameter gUVMatrix2
parameter gFogColor
