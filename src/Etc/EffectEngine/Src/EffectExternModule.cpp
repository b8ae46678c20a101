/*
 * Answers each query of the effect engine with "not known" when the game's module does not
 * override it. Every default clears its output before returning false, so a caller that ignores
 * the result reads a null pointer, a zero key or a zero vector and not stale data. The entity and
 * the other input pointers are never touched here, so null is accepted for them.
 */
#include "Etc/EffectEngine/Src/EffectExternModule.h"

bool EffectExternModule::EEM_GetEntityActorInst(void*, NuvorActorInstance*& out) {
    out = nullptr;
    return false;
}
bool EffectExternModule::EEM_GetEntityPosition(void*, gfx::Vector3& out) {
    out = {};
    return false;
}
bool EffectExternModule::EEM_GetEntityAngle(void*, gfx::Vector3& out) {
    out = {};
    return false;
}
bool EffectExternModule::EEM_GetEntityKey(void*, int32_t& typeWord, int32_t& id) {
    // Both words are cleared together, since the null key is the pair 0, 0.
    typeWord = id = 0;
    return false;
}
bool EffectExternModule::EEM_GetFlyingObjectStart(void*, gfx::Vector3& out) {
    out = {};
    return false;
}
bool EffectExternModule::EEM_GetFlyingObjectOffset(void*, gfx::Vector3& out) {
    out = {};
    return false;
}
bool EffectExternModule::EEM_GetStruckPosition(void*, gfx::Vector3& out, void*) {
    out = {};
    return false;
}
bool EffectExternModule::EEM_GetStruckFrontPosition(void*, gfx::Vector3& out, void*) {
    out = {};
    return false;
}
bool EffectExternModule::EEM_GetUpperBodyPosition(void*, gfx::Vector3& out) {
    out = {};
    return false;
}
bool EffectExternModule::EEM_GetHitPosition(void*, gfx::Vector3& out) {
    out = {};
    return false;
}
bool EffectExternModule::EEM_GetTargetPosition(void*, gfx::Vector3& out, void*) {
    out = {};
    return false;
}
bool EffectExternModule::EEM_GetNullPosition(void*, gfx::Vector3& out, void*) {
    out = {};
    return false;
}
