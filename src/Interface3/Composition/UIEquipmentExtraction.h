#pragma once
// Window 350, laid out by "08_Made_7.ui".
#include "Interface3/Composition/UIProcessAnswer.h"
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"
#include "Interface/UIWindowStates.h"
#include "item/QrItem.h"

#include <vector>

class CUIMgr;

class CUIEquipmentExtraction : public CUIBase, public UIRequestState, public NpcServiceWindow, public UIProcessAnswer {
public:
    static constexpr int kWindowId = 350;
    static constexpr size_t kAnswerSize = 1161;  // the answer to 0x2309
    static constexpr int kRecords = 19;
    explicit CUIEquipmentExtraction(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {
        LoadLayout("08_Made_7.ui");
    }
    CUIMgr* GetManager() const { return m_manager; }
    // The answer to 0x2309: result 0 keeps the records that name an item (the 19 of the block,
    // each read only when whole); another result resets the window and shows the error.
    void TakeExtraction(const uint8_t* bytes, size_t size);
    void ResetExtraction();
    const std::vector<QR_ITEM>& GetRecords() const { return records; }

    std::vector<QR_ITEM> records;

private:
    CUIMgr* m_manager;
};
