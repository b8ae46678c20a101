/*
 * Reads a map's lighting, material, fog and terrain values from a binary file and hands them to
 * the device, the light list and the environment. LoadFrom picks one of two base layouts by the
 * version, then reads the blocks that later versions appended. Apply first remembers a copy of the
 * record, then replaces the two extra lights and sets the device and the fog. ApplyLastAgain
 * replays that copy, so it depends on an earlier Apply.
 */
#include "EntityManager/MapPref.h"

#include "EngineLib/Src/actor/EngineMemoryFile.h"
#include "EngineLib/Src/render/Nuvor3D.h"
#include "EngineLib/Src/render/NuvorCamera.h"
#include "EngineLib/Src/render/NuvorDevice.h"
#include "EntityManager/EnviornmentSystem.h"

#include <cmath>
#include <memory>

NuvorLight* g_pPrefLight1 = nullptr;
NuvorLight* g_pPrefLight2 = nullptr;

namespace {

// What the last Apply handed over, with its clock flag.
struct LastApplied {
    MapPrefClass prefs;
    bool refreshClock = false;
};
// The function-local static is built on first use, and the reference lets Apply replace the record
// in place. It stays null until the first Apply.
std::unique_ptr<LastApplied>& Last() {
    static std::unique_ptr<LastApplied> last;
    return last;
}

// Checked reads that stop at the first field the file does not hold.
bool Floats(EngineMemoryFile& f, float* out, int count) {
    // Values read before a failure stay in the output, so a cut file can leave an array partly
    // filled.
    for (int i = 0; i < count; ++i)
        if (!f.ReadFloat(&out[i])) return false;
    return true;
}
bool Ints(EngineMemoryFile& f, int32_t* out, int count) {
    for (int i = 0; i < count; ++i)
        if (!f.ReadInt(&out[i])) return false;
    return true;
}
// Layout 0 writes its colours as floats; they are kept truncated.
bool FloatsAsInts(EngineMemoryFile& f, int32_t* out, int count) {
    for (int i = 0; i < count; ++i) {
        float value = 0.0f;
        if (!f.ReadFloat(&value)) return false;
        // Converting a float outside the int32 range is undefined, so NaN, infinities and
        // magnitudes from 2.0e9 up become 0. A value of 254.9 is kept as 254.
        out[i] = std::isfinite(value) && std::fabs(value) < 2.0e9f ? int32_t(value) : 0;
    }
    return true;
}

}  // namespace

void RemovePrefLights() {
    NuvorLightList* lights = NuvorLightList::GetInstance();
    if (lights) {
        if (g_pPrefLight1) lights->RemoveLight(g_pPrefLight1);
        if (g_pPrefLight2) lights->RemoveLight(g_pPrefLight2);
    }
    // Cleared even when the light list is gone, so a later call cannot remove the same lights
    // twice.
    g_pPrefLight1 = g_pPrefLight2 = nullptr;
}

void MapPrefClass::Load(const std::string& path) {
    EngineMemoryFile file;
    if (!file.Open(path.c_str())) return;
    if (file.m_BufSize > 0) LoadFrom(file);
    file.Close();
}

void MapPrefClass::LoadFrom(EngineMemoryFile& file) {
    // A file without the tag is read again from its first byte as version 0.0. The tag is tested on
    // its length first, so a headerless file's first float never reads as a string length.
    m_version = 0.0f;
    int32_t length = 0;
    bool tagged = false;
    // The 16 bytes are the 4 of the length and the 12 of the tag. The version float comes after
    // them, and a file that ends before it counts as untagged.
    if (file.m_BufSize >= 16 && file.ReadInt(&length) && length == 12) {
        char tag[12];
        tagged = file.Read(tag, 12) && std::string(tag, 12) == kTag && file.ReadFloat(&m_version);
    }
    if (!tagged) {
        m_version = 0.0f;
        // The attempt above has moved the read position, and layout 0 has to start at byte 0.
        file.m_ReadPos = 0;
    }
    if (m_version < 1.0f) {
        ReadLayout0(file);
        return;
    }
    if (!ReadLayout1(file)) return;
    // The blocks add up: a version 1.2 file reads the 1.1 block, then the 1.2 block, and stops.
    // Each block starts where the one before ended, so their order is the file format. The f
    // suffix matters as well: 1.3f lies slightly below 1.3, so a file of version 1.3 would fail a
    // comparison with the double constant.
    if (m_version >= 1.1f && !Ints(file, reserved11, 6)) return;
    if (m_version >= 1.2f) {
        if (!Ints(file, reserved12, 4) || !file.ReadStdString(text4) || !file.ReadStdString(text5) ||
            !Floats(file, reservedValues12, 2))
            return;
    }
    if (m_version >= 1.3f && !file.ReadStdString(skyName)) return;
    if (m_version >= 1.4f && (!Floats(file, light2Direction, 3) || !Ints(file, light2Color, 3))) return;
    if (m_version >= 2.0f) {
        if (!file.ReadFloat(&hemiScale) || !file.ReadFloat(&diffuseScale) || !Ints(file, hemiSkyColor, 3) ||
            !Ints(file, hemiGroundColor, 3) || !Floats(file, light3Direction, 3) || !Ints(file, light3Color, 3) ||
            !Ints(file, renderValues, 3) || !Ints(file, objectDiffuseColor, 3) || !Ints(file, renderColorB, 3) ||
            !Ints(file, renderColorC, 3))
            return;
        // The result is not needed, since nothing follows this field.
        file.ReadInt(&renderValueC);
    }
}

// The && chain runs left to right and stops at the first failure, so the order of the terms is the
// order in the file: 33 floats in all. Fields this layout lacks, such as hnear, hfar and the
// materials, keep their previous values.
bool MapPrefClass::ReadLayout0(EngineMemoryFile& f) {
    return Floats(f, sunDirection, 3) && FloatsAsInts(f, sunColor, 3) && FloatsAsInts(f, ambientColor, 3) &&
           FloatsAsInts(f, fogColor, 3) && Floats(f, reservedA, 4) && f.ReadFloat(&cellSize) &&
           f.ReadFloat(&pageRange) && Floats(f, reservedB, 3) && f.ReadFloat(&minHeight) &&
           f.ReadFloat(&maxHeight) && Floats(f, reservedC, 10);
}

// Here reservedA takes 2 of its 4 values and reservedC 6 of its 10; the rest stay untouched. The
// three strings at the end vary in length, so the blocks after them have no fixed offset and must
// be read in sequence.
bool MapPrefClass::ReadLayout1(EngineMemoryFile& f) {
    return Ints(f, fogColor, 3) && Floats(f, reservedA, 2) && f.ReadFloat(&hnear) && f.ReadFloat(&hfar) &&
           f.ReadFloat(&snear) && f.ReadFloat(&sfar) && Floats(f, sunDirection, 3) && Ints(f, sunColor, 3) &&
           Floats(f, light1Direction, 3) && Ints(f, light1Color, 3) && Ints(f, ambientColor, 3) &&
           Ints(f, materialDiffuse, 3) && Ints(f, materialAmbient, 3) && Ints(f, materialEmissive, 3) &&
           Ints(f, materialSpecular, 3) && f.ReadInt(&specularPower) && f.ReadFloat(&cellSize) &&
           f.ReadFloat(&pageRange) && f.ReadFloat(&minHeight) && f.ReadFloat(&maxHeight) &&
           Floats(f, reservedC, 6) && f.ReadStdString(text1) && f.ReadStdString(text2) && f.ReadStdString(text3);
}

namespace {

// Maps 0..255 to 0..1, so 255 gives 1.0 and 51 gives 0.2. Nothing is clamped: a larger number in
// the file gives a component above 1.
gfx::Color4 Unit(const int32_t* c, float alpha) {
    return gfx::Color4{float(c[0]) / 255.0f, float(c[1]) / 255.0f, float(c[2]) / 255.0f, alpha};
}

// The colour goes in on its 0..255 scale, unlike the sun colour in Apply, which is divided by 255.
NuvorLight* AddExtraLight(NuvorLightList& lights, const float* direction, const int32_t* color) {
    gfx::Vector3 d(direction[0], direction[1], direction[2]);
    d.Normalize();  // a zero-length direction stays as it is
    return lights.AddLight(NuvorLight::Directional, 900.0f, float(color[0]), float(color[1]), float(color[2]),
                           gfx::Vector3(), -1.0f, 3.1415925f, 3.1415925f, 0.005f, d);
}

}  // namespace

void MapPrefClass::ApplyLastAgain() {
    // A copy: the Apply keeps its own record anew.
    if (const std::unique_ptr<LastApplied>& last = Last()) {
        // Apply assigns Last(), which destroys the record held there. Running Apply on that record
        // directly would leave it reading freed fields for the rest of the call.
        const LastApplied again = *last;
        again.prefs.Apply(again.refreshClock);
    }
}

void MapPrefClass::Apply(bool refreshClock) const {
    // Kept before the device is looked up, so an Apply made without a device can still be replayed
    // once there is one.
    Last() = std::make_unique<LastApplied>(LastApplied{*this, refreshClock});
    // The previous lights have to go before new ones are added: their pointers are overwritten
    // below, and the old lights could then no longer be removed.
    RemovePrefLights();
    Nuvor3D* root = g_pNuvor3D;
    NuvorDevice* device = root ? root->GetDevice() : nullptr;
    if (device) {
        device->InitLightingDefaults();
        gfx::Material& m = device->CurrentMaterial();
        // The file holds three channels per colour, so the alpha of the current material is
        // carried over.
        m.diffuse = Unit(materialDiffuse, m.diffuse.a);
        m.ambient = Unit(materialAmbient, m.ambient.a);
        m.emissive = Unit(materialEmissive, m.emissive.a);
        m.specular = Unit(materialSpecular, m.specular.a);
        m.power = float(specularPower);
        device->ApplyMaterial();
    }
    if (NuvorLightList* lights = NuvorLightList::GetInstance()) {
        g_pPrefLight1 = AddExtraLight(*lights, light1Direction, light1Color);
        // A zero direction means there is no second light, which is how a fresh record read from a
        // file older than version 1.4 arrives. The first light is added without such a test.
        if (light2Direction[0] != 0.0f || light2Direction[1] != 0.0f || light2Direction[2] != 0.0f)
            g_pPrefLight2 = AddExtraLight(*lights, light2Direction, light2Color);
    }
    if (device) {
        device->SetSunLight(sunDirection[0], sunDirection[1], sunDirection[2], float(sunColor[0]) / 255.0f,
                            float(sunColor[1]) / 255.0f, float(sunColor[2]) / 255.0f);
        // Ambient is passed on the 0..255 scale, while the sun before it and the secondary light
        // after it are scaled to 0..1.
        device->SetAmbientLight(float(ambientColor[0]), float(ambientColor[1]), float(ambientColor[2]));
        device->SetSecondaryLight(light3Direction[0], light3Direction[1], light3Direction[2],
                                  float(light3Color[0]) / 255.0f, float(light3Color[1]) / 255.0f,
                                  float(light3Color[2]) / 255.0f);
        NuvorShadingValues& s = device->shading;
        for (int i = 0; i < 3; ++i) {
            s.renderValues[i] = float(renderValues[i]);
            s.hemiSky[i] = float(hemiSkyColor[i]) / 255.0f;
            s.hemiGround[i] = float(hemiGroundColor[i]) / 255.0f;
        }
        const gfx::Color4 c = Unit(renderColorC, 1.0f), o = Unit(objectDiffuseColor, 1.0f),
                          b = Unit(renderColorB, 1.0f);
        const float cc[4] = {c.r, c.g, c.b, c.a}, oo[4] = {o.r, o.g, o.b, o.a}, bb[4] = {b.r, b.g, b.b, b.a};
        for (int i = 0; i < 4; ++i) {
            s.colorC[i] = cc[i];
            s.objectDiffuse[i] = oo[i];
            s.colorB[i] = bb[i];
        }
        s.valueC = float(renderValueC);
        s.hemiScale = hemiScale;
        s.diffuseScale = diffuseScale;
        device->SetAmbientScale(1.0f);
    }
    EnviornmentSystemClass* environment = EnviornmentSystemClass::GetInstance();
    if (!environment) return;
    NuvorCamera* camera = root ? root->GetCamera() : nullptr;
    const float range = camera ? camera->GetFar() - camera->GetNear() : 0.0f;
    // Without a camera, or with an empty depth range, the fractions set earlier stay, and the
    // division below is avoided.
    if (range > 0.0f) {
        // The fractions grow as the camera's range shrinks: a range of 81870 gives k = 1, and
        // 40935 gives k = 2, so an hnear of 0.25 is passed as 0.5.
        const float k = 81870.0f / range;
        environment->SetFogFractions(k * hnear, k * hfar);
    }
    environment->ApplyWeatherFog(0.0f);
    // The clock is set to the time it already shows, so no game time passes.
    if (refreshClock) environment->SetTime(environment->hour, environment->minute, environment->second);
}
