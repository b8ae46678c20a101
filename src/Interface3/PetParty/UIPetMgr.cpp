#include "Interface3/PetParty/UIPetMgr.h"

#include "Interface/UIMgr.h"
#include "Interface3/PetParty/UIMiniPetStatus.h"
#include "app/ContentsManager.h"
#include "app/NuvorSystem.h"

namespace {

uint32_t Le32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

bool MiniShown() {
    CContentsManager* contents = CContentsManager::GetInstance();
    return contents && contents->IsContentEnabled(195);
}

}  // namespace

CUIPetMgr* CUIPetMgr::Find() {
    CUIMgr* ui = CUIMgr::GetInstance();
    return ui ? dynamic_cast<CUIPetMgr*>(ui->FindWindowById(kWindowId)) : nullptr;
}

int CUIPetMgr::PetWindowKind(int petNumber) {
    static constexpr int kKinds[] = {-1, 1, 2, 0, 3, 4, 5, 6, 7, 8, 9, 10, 16, 17, 18, 11, 12, 13, 14, 15};
    return petNumber >= 1 && petNumber <= 19 ? kKinds[petNumber] : -1;
}

PetPageState* CUIPetMgr::Mini() {
    if (!MiniShown() || !m_manager) return nullptr;
    auto* mini = dynamic_cast<CUIMiniPetStatus*>(m_manager->FindWindowById(CUIMiniPetStatus::kWindowId));
    return mini ? &mini->page : nullptr;
}

template <class F> void CUIPetMgr::Both(F&& change) {
    change(m_page);
    if (PetPageState* mini = Mini()) change(*mini);
}

void CUIPetMgr::ShowPetPage(int petNumber, NuvorItem* item) {
    currentPetItem = item;
    currentKind = int16_t(PetWindowKind(petNumber));
    Both([&](PetPageState& page) {
        page = PetPageState();
        page.petNumber = petNumber;
        page.shown = true;
    });
    if (m_manager) m_manager->OpenWindow(kWindowId, 0);
}

void CUIPetMgr::ClosePetPage(int petNumber) {
    (void)petNumber;
    currentPetItem = nullptr;
    currentKind = -1;
    Both([](PetPageState& page) { page = PetPageState(); });
    if (m_manager) m_manager->CloseWindow(kWindowId);
}

void CUIPetMgr::RefreshPetPage(int petNumber) {
    Both([&](PetPageState& page) {
        if (page.petNumber == petNumber) ++page.refreshes;
    });
}

void CUIPetMgr::SetPetInfo(int petNumber, const uint8_t* body) {
    if (!body) return;
    const double now = FrameClockNow();
    Both([&](PetPageState& page) {
        page.petNumber = petNumber;
        page.stage = body[1] + 1;
        page.countdownB = Le32(body + 6);
        page.packedCounters = int32_t(Le32(body + 10));
        page.extraValue = (petNumber == 3 || petNumber == 8 || petNumber == 10 || petNumber == 12) ? Le32(body + 14) : 0;
        page.countdownA = Le32(body + 32);
        page.countdownStamp = now;
        page.value = body[37];
    });
}

void CUIPetMgr::SetPetStage(int petNumber, int stage) {
    Both([&](PetPageState& page) {
        if (page.petNumber == petNumber) page.stage = stage;
    });
}

void CUIPetMgr::SetPetValue(int petNumber, int value) {
    Both([&](PetPageState& page) {
        if (page.petNumber == petNumber) page.value = value;
    });
}

void CUIPetMgr::OnFeedAnswer(int petNumber, uint32_t word0, uint32_t word1) {
    const double now = FrameClockNow();
    Both([&](PetPageState& page) {
        if (page.petNumber != petNumber) return;
        page.feedWord0 = word0;
        page.feedWord1 = word1;
        page.feedStamp = now;
    });
}
