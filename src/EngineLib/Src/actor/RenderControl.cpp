/*
 * Keeps one process-wide last error behind a mutex and runs the time-based texture effects of a
 * submesh. A render control finds its material through the submesh's handle, makes a sequence
 * player when that material has a sequence, and gets a scroll layer on the first SetBasicUvShift.
 * GetUvOffset then derives the offsets from g_EngineTime and the layer's start time, so no
 * per-frame update of the layer is needed.
 */
#include "EngineLib/Src/actor/RenderControl.h"

#include "EngineLib/Src/actor/MaterialTable.h"
#include "EngineLib/Src/actor/NuvorCoreMaterial.h"
#include "EngineLib/Src/actor/NuvorCoreSubmesh.h"
#include "EngineLib/Src/actor/NuvorSubmesh.h"
#include "EngineLib/Src/render/NuvorException.h"
#include "EngineLib/Src/render/NuvorTextureSequence.h"
#include "platform/CodePage.h"
#include "platform/KeyboardLayout.h"
#include "platform/MessageBox.h"

#include <cmath>
#include <mutex>

double g_EngineTime = 0.0;

namespace {

const char* const kSource = "EngineLib\\Src\\actor\\RenderControl.cpp";

struct LastError {
    std::mutex lock;
    int32_t code = 0;
    std::string file;
    int32_t line = 0;
    std::string text;
};
LastError& TheLastError() {
    // Built on the first call, so an error can be recorded even while other static objects are
    // still being constructed.
    static LastError error;
    return error;
}

// "데이터에 손상이 있습니다. 다시 인스톨 하여 주십시요!" in code page 949.
const char kKoreanBrokenText[] =
    "\xB5\xA5\xC0\xCC\xC5\xCD\xBF\xA1\x20\xBC\xD5\xBB\xF3\xC0\xCC\x20\xC0\xD6\xBD\xC0\xB4\xCF\xB4\xD9\x2E\x20"
    "\xB4\xD9\xBD\xC3\x20\xC0\xCE\xBD\xBA\xC5\xE7\x20\xC7\xCF\xBF\xA9\x20\xC1\xD6\xBD\xCA\xBD\xC3\xBF\xE4\x21";
constexpr uint32_t kKoreanLocale = 1042;

}  // namespace

void SetLastError(int32_t code, const char* sourceFile, int32_t line, const char* text) {
    LastError& error = TheLastError();
    std::lock_guard<std::mutex> lock(error.lock);
    // 17 is the highest code kept as it is; 18 and -5 both become 1.
    error.code = code >= 18 || code < 0 ? 1 : code;
    // A std::string must not be assigned from a null pointer, so null arguments are stored as
    // empty text.
    error.file = sourceFile ? sourceFile : "";
    error.line = line;
    error.text = text ? text : "";
}

int32_t GetLastErrorCode() {
    LastError& error = TheLastError();
    std::lock_guard<std::mutex> lock(error.lock);
    return error.code;
}

std::string GetLastErrorText() {
    if (plat::UserDefaultLocaleId() == kKoreanLocale) return kKoreanBrokenText;
    return "Data file broken!! Reinstall it!!";
}

void ShowLastErrorBox() {
    const std::string text = GetLastErrorText();
    const bool korean = plat::UserDefaultLocaleId() == kKoreanLocale;
    // Only the Korean text needs converting from its code page 949 bytes; the English one is plain
    // ASCII, which is already valid UTF-8.
    plat::ShowMessageBox(korean ? plat::CodePageToUtf8(plat::CP_KOREAN, text) : text, "Nuvor Notifications!", plat::MB_OK);
}

// ---- render control ----

// The value the players of meshes are made with.
constexpr int32_t kPlayerValue = 8;

CRenderControl::CRenderControl(NuvorSubmesh* submesh) : m_submesh(submesh) {
    NuvorCoreMaterial* material = CoreMaterial("CRenderControl::CRenderControl");
    if (!material || !material->GetTextureSequence()) return;
    m_sequenceOn = 1;
    m_player = new TextureSequencePlayer(material->GetTextureSequence(), kPlayerValue);
}

CRenderControl::~CRenderControl() {
    delete m_player;
    if (m_layers) {
        delete m_layers[0];
        delete m_layers[1];
        delete[] m_layers;
    }
}

// Looks the handle up anew on each call, so the control holds no material pointer that could go
// stale. The function argument only names the caller in the report, and callers test the result
// for null.
NuvorCoreMaterial* CRenderControl::CoreMaterial(const char* function) const {
    NuvorCoreMaterial* material = nullptr;
    MaterialTable* table = MaterialTable::GetInstance();
    if (m_submesh && table) material = table->FindMaterial(m_submesh->material);
    if (!material) NuvorException(4, "Invalide Handle", function, kSource, __LINE__);
    return material;
}

ResHandle CRenderControl::GetSequenceFrame() const { return m_player ? m_player->GetFrame() : ResHandle::Null(); }

void CRenderControl::SetBasicUvShift(float u, float v) {
    // Set before the material is looked up, so IsScrollOn can be true while GetLayer still answers
    // null, as when the material has no type-1 map.
    m_scrollOn = 1;
    if (!m_layers) m_layers = new UvLayer*[2]{nullptr, nullptr};
    if (UvLayer* layer = m_layers[0]) {
        layer->rateU = u;
        layer->rateV = v;
        // The start time is carried over into the new animation, and the layer's own startTime is
        // untouched. Offsets are therefore recomputed from the original start: 2 seconds in, a
        // change of rate from 0.125 to 0.25 moves the offset from 0.25 to 0.5.
        const float start = layer->animation ? layer->animation->startTime : 0.0f;
        delete layer->animation;
        layer->animation = new UvLayer::Animation();
        layer->animation->startTime = start;
        return;
    }
    NuvorCoreMaterial* material = CoreMaterial("CRenderControl::SetBasicUvShift");
    if (!material) return;
    const int32_t index = material->GetMapIndex(1);
    if (index < 0) return;
    auto* layer = new UvLayer();
    layer->texture = material->GetMapHandle(index);
    layer->animation = new UvLayer::Animation();
    layer->startTime = float(g_EngineTime);
    layer->animation->startTime = layer->startTime;
    layer->rateU = u;
    layer->rateV = v;
    m_layers[0] = layer;
}

void CRenderControl::GetUvOffset(const UvLayer& layer, float& offsetU, float& offsetV) const {
    const double elapsed = g_EngineTime - double(layer.startTime);
    // fmod keeps the sign of its first argument: after 2.5 seconds a rate of 0.5 gives 1.25 and
    // wraps to 0.25, while -0.5 gives -0.25.
    offsetU = float(std::fmod(elapsed * double(layer.rateU), 1.0));
    offsetV = std::fmod(float(elapsed) * layer.rateV, 1.0f);
}
