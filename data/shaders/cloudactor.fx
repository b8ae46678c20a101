# cloudactor: drawn on the fixed pipeline; the engine picks the technique by name and falls back to DM1.
technique DM1
  pass
    state ZEnable 1
    state AlphaBlendEnable 1
    state SrcBlend 5
    state DestBlend 6
    state ZWriteEnable 0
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
