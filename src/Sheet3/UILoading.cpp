#include "Sheet3/UILoading.h"

#include "EngineLib/Src/render/NuvorMultiRender.h"
#include "EntityObject/EntityObject.h"
#include "Interface/UIControlBase.h"
#include "Interface/UIControlImage.h"
#include "Text/FontClass.h"
#include "app/state/ContentsManager.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "tables/TextMgr.h"

#include <algorithm>
#include <cstring>

std::atomic<int32_t> LoadingPercent{0};
std::atomic<int32_t> LoadingTarget{90};
std::atomic<int32_t> LoadingTipId{-1};

namespace {

bool TipsOn() {
    CContentsManager* contents = CContentsManager::GetInstance();
    return contents && contents->IsContentEnabled(CUILoading::kTipsContent);
}

const char* GameText(int id) {
    CTextMgr* texts = CTextMgr::GetInstance();
    return texts ? texts->GetText(id) : nullptr;
}

int TextCodePage() {
    FontClass* font = FontClass::GetInstance();
    return font ? font->TextCodePage() : plat::AnsiCodePage();
}

// The line back in the code page, cut to the line buffer's size.
std::string Narrow(const std::u16string& line, int codePage) {
    std::string bytes = plat::Utf16ToCodePage(codePage, line);
    if (bytes.size() > CUILoading::kTipLineBytes - 1) bytes.resize(CUILoading::kTipLineBytes - 1);
    return bytes;
}

gfx::Texture* ImageOf(const CUIControlBase* control) {
    if (!control || control->GetType() != CUIControlBase::kImage) return nullptr;
    return InterfaceImageTexture(static_cast<const CUIControlImage*>(control)->GetImageId());
}

}  // namespace

CUILoading::CUILoading(CLoadingSheet* owner, int x, int y, int width, int height, int startPercent)
    : CUIBase(kInnerWindowId, x, y, width, height), m_owner(owner) {
    LoadUI(LayoutPath(kLayoutFile).c_str());
    UpdateChildPositions();
    LoadingPercent = startPercent;
    LoadingTarget = 90;
    m_lastTime = m_lastTime2 = plat::TickCount();
    PickTip();
    WrapTip();
}

CUILoading::~CUILoading() { LoadingTipId = -1; }

void CUILoading::FinishProgress() {
    LoadingPercent = LoadingTarget.load();
    LoadingTarget = 100;
}

void CUILoading::PickTip() {
    if (!TipsOn() || LoadingTipId > 0) return;
    CTextMgr* texts = CTextMgr::GetInstance();
    const int count = texts ? std::min(texts->CountTextRun(kFirstTipText), kLastTipText - kFirstTipText + 1) : 0;
    if (count < 1) return;
    const float chosen = float(kFirstTipText) + RandomFloatRange(0.0f, float(count - 1));
    LoadingTipId = int32_t(chosen);
}

void CUILoading::WrapTip() {
    if (!TipsOn() || LoadingTipId < 0) return;
    CUIControlBase* box = GetControl(0);
    if (!box || box->GetType() != CUIControlBase::kTextBox) return;
    const int limit = box->GetWidth() - 24;
    const int codePage = TextCodePage();
    // The tips run from text 1910002 to the first number without one.
    const char* text = GameText(LoadingTipId);
    std::u16string wide = plat::CodePageToUtf16(codePage, text ? text : "");
    if (wide.size() > 512) wide.resize(512);
    m_tipLineCount = 0;
    FontClass* font = FontClass::GetInstance();
    std::u16string line;
    for (char16_t ch : wide) {
        line.push_back(ch);
        const std::string bytes = Narrow(line, codePage);
        const int width = font ? font->GetTextWidth(bytes.c_str(), kTipFont) : 0;
        if (width < limit) continue;
        m_tipLines[m_tipLineCount++] = bytes;
        line.clear();
        if (m_tipLineCount >= kMaxTipLines) return;
    }
    if (!line.empty() && m_tipLineCount < kMaxTipLines) m_tipLines[m_tipLineCount++] = Narrow(line, codePage);
}

int CUILoading::BarWidth(int percent, int controlWidth) {
    return int(float(percent) * 0.01f * float(controlWidth));
}

void CUILoading::Advance() {
    const uint32_t now = plat::TickCount();
    m_timeBank += now - m_lastTime;
    m_lastTime = m_lastTime2 = now;
    if (m_timeBank < kStepMs) return;
    const int32_t target = LoadingTarget;
    int32_t percent = LoadingPercent;
    if (percent < target) LoadingPercent = percent + 1;
    m_timeBank %= kStepMs;
}

void CUILoading::DrawTip() {
    if (!TipsOn() || LoadingTipId <= 0 || m_tipLineCount == 0) return;
    FontClass* font = FontClass::GetInstance();
    CUIControlBase* box = GetControl(0);
    if (!font || !box || box->GetType() != CUIControlBase::kTextBox) return;
    const int x = box->GetX(), y = box->GetY(), w = box->GetWidth(), h = box->GetHeight();
    const int lineHeight = font->GetFontHeight(kTipFont) + 4;
    for (int i = 0; i < m_tipLineCount; ++i) {
        const int offset = i * lineHeight;
        const char* line = m_tipLines[i].c_str();
        font->DrawTextARGB(kTipFont, line, gfx::Rect{x - 2, y + 4 + offset, x - 2 + w, y + 4 + h}, 192, 0, 0, 0, 8, 3, 0);
        font->DrawTextARGB(kTipFont, line, gfx::Rect{x, y + offset, x - 2 + w, y + 4 + h}, 255, 223, 223, 223, 8, 3, 0);
    }
}

void CUILoading::Show() {
    // Follow a change of screen size.
    ApplyAnchor(GetAnchorKind());
    UpdateChildPositions();
    NuvorMultiRender* batcher = NuvorMultiRender::GetInstance();
    if (batcher) {
        for (size_t i = 0; i < GetImageCount(); ++i) {
            CUIControlBase* image = GetImageControl(int(i));
            if (gfx::Texture* texture = ImageOf(image))
                batcher->DrawTextureRect(texture, gfx::Rect{0, 0, image->GetWidth(), image->GetHeight()},
                                         float(image->GetX()), float(image->GetY()), 2);
        }
        CUIControlBase* bar = GetControl(1);
        if (gfx::Texture* texture = ImageOf(bar))
            batcher->DrawTextureRect(texture, gfx::Rect{0, 0, BarWidth(LoadingPercent, bar->GetWidth()), bar->GetHeight()},
                                     float(bar->GetX()), float(bar->GetY()), 2);
    }
    Advance();
    DrawTip();
}
