#pragma once
// Window 43.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"
#include "Interface/UIWindowStates.h"
#include "item/NuvorItemManager.h"
#include "Network/StoreMessages.h"

#include <cstdint>
#include <utility>
#include <vector>

class CUIMgr;

// The register page of the consignment window: the item offered for sale.
class CUIConsignmentRegisteItem : public UIHeldItem {
public:
    // Takes the item only when it holds none.
    bool SetItem(NuvorItem* item) {
        if (!item || GetItem()) return false;
        UIHeldItem::SetItem(item);
        return true;
    }
};

class CUIConsignmentSellMgr : public CUIBase, public NpcServiceWindow {
public:
    static constexpr int kWindowId = 43;
    explicit CUIConsignmentSellMgr(CUIMgr* manager) : CUIBase(kWindowId), m_manager(manager) {}
    CUIMgr* GetManager() const { return m_manager; }
    CUIConsignmentRegisteItem* GetRegisterPage() { return &m_registerPage; }
    // The storage's refusal of a take, shown by the window as an item error.
    void ShowStorageError(int code) {
        lastStorageError = code;
        NuvorItemManager::ShowError(code);
    }
    int lastStorageError = 0;

    // The consignment answers (0x1D19-0x1D1E) as the window's pages receive them: the register
    // page's list (kind 201), the storage page's list (202) with its money, and the last page
    // result of each request (0 success, else the error code) with the answer's bytes.
    static constexpr int kRegisterListKind = 201, kStorageListKind = 202;
    void FillList(int kind, int64_t money, std::vector<ConsignEntry> entries) {
        if (kind == kRegisterListKind) {
            registerList = std::move(entries);
        } else if (kind == kStorageListKind) {
            storageList = std::move(entries);
            storageMoney = money;
        }
    }
    void OnPageAnswer(uint32_t opcode, int result, std::vector<uint8_t> bytes) {
        lastAnswerOpcode = opcode;
        lastAnswerResult = result;
        lastAnswerBytes = std::move(bytes);
    }
    std::vector<ConsignEntry> registerList, storageList;
    int64_t storageMoney = 0;
    uint32_t lastAnswerOpcode = 0;
    int lastAnswerResult = 0;
    std::vector<uint8_t> lastAnswerBytes;

private:
    CUIMgr* m_manager;
    CUIConsignmentRegisteItem m_registerPage;
};
