#pragma once
// Window 373, laid out by "Mini_Pet.ui": the pet page in small, kept by the pet window (50).
#include "Interface/UIBase.h"
#include "Interface3/PetParty/UIPetMgr.h"

class CUIMgr;

class CUIMiniPetStatus : public CUIBase {
public:
    static constexpr int kWindowId = 373;
    explicit CUIMiniPetStatus(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("Mini_Pet.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }

    PetPageState page;

private:
    CUIMgr* m_manager;
};
