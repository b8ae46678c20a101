#include "tables/EffectTableSchemas.h"

const TableLayout& SkillSoundTableLayout() {
    static const TableLayout layout = LayoutBuilder("skillsound.bin", 1282)
                                          .UInt16("Skill Kind", 0)
                                          .Text("WomanCastingVoice", 514, 256)
                                          .Text("WomanFiringVoice", 770, 256)
                                          .Text("ManCastingVoice", 2, 256)
                                          .Text("ManFiringVoice", 258, 256)
                                          .Text("BeginEffectSound", 1026, 256)
                                          .Build();
    return layout;
}

const TableLayout& EtcEffectTableLayout() {
    static const TableLayout layout = LayoutBuilder("etceffect.bin", 212)
                                          .Int32("ID", 0)
                                          .Text("ModelFile", 4, 50)
                                          .Text("EffectName", 54, 50)
                                          .Text("SoundFile", 104, 50)
                                          .Text("UV Shift Material", 154, 50)
                                          .Float("UV Shift U", 204)
                                          .Float("UV Shift V", 208)
                                          .Build();
    return layout;
}

const TableLayout& FarDistanceAmbiSoundTableLayout() {
    static const TableLayout layout = LayoutBuilder("fardistanceambisound.bin", 208)
                                          .Int32("ID", 0)
                                          .Text("T0 Sound", 4, 50)
                                          .Text("T6 Sound", 54, 50)
                                          .Text("T12 Sound", 104, 50)
                                          .Text("T18 Sound", 154, 50)
                                          .Int32("Region ID", 204)
                                          .Build();
    return layout;
}

const TableLayout& GameEffectTableLayout() {
    static const TableLayout layout = LayoutBuilder("gameeffect.bin", 268)
                                          .UInt32("ID", 0)
                                          .Int32("OwnerKey", 4)
                                          .Text("OwnerText", 8, 50)
                                          .Text("Type", 58, 50)
                                          .Text("SubType", 108, 50)
                                          .Text("EffectName", 158, 50)
                                          .UInt8("CheckRange", 208)
                                          .Text("RangeText", 212, 52)
                                          .UInt32("Disabled", 264)
                                          .Build();
    return layout;
}

const std::vector<const TableLayout*>& EffectTableLayouts() {
    static const std::vector<const TableLayout*> all = {&SkillSoundTableLayout(), &EtcEffectTableLayout(),
                                                        &FarDistanceAmbiSoundTableLayout(), &GameEffectTableLayout()};
    return all;
}
