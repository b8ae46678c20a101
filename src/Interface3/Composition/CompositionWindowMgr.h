#pragma once
// Window 38: the composition service of an NPC. Owns the twelve tab pages (the ten recipe windows
// and the ascent-skill and option-item pages when their switches are on), the recipe tables, the set
// scripts with their icons and the 4-second gauge; input, frames and the server's answers go to the
// current tab only.
#include "Interface3/NpcService/NpcServiceWindow.h"
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class CUIMgr;
class CUIGauge;
class CMoneyExplain;
class CItemCombinationTable;
class CItemUpgradeTable;
class CClientSetItemScript;
class CClientSetItemAdvanceScript;
class CCompositionBase;
class CCompositionAscentSkill;
class CCompositionOptionItem;

// A composition page that asks its own confirmation box (kind 60).
class CompositionConfirmPage {
public:
    virtual ~CompositionConfirmPage() = default;
    virtual void OnMsgBoxOk() {}
    virtual void OnMsgBoxCancel() {}
};

class CCompositionWindowMgr : public CUIBase, public NpcServiceWindow, public screens::ModelListener {
public:
    static constexpr int kWindowId = screens::kCompositionWindow;
    static constexpr int kTabs = 12;
    static constexpr float kGaugeSeconds = 4.0f;
    static constexpr float kNpcRange = 1000.0f;

    explicit CCompositionWindowMgr(CUIMgr* manager);
    ~CCompositionWindowMgr() override;
    CUIMgr* GetManager() const { return m_manager; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override { return false; }
    bool OnMouseMove() override;
    bool OnRButtonDown() override { return false; }
    bool OnRButtonUp() override { return false; }
    bool OnKeyDown(int vk, int flags) override;
    bool OnKeyUp(int vk, int flags) override;
    bool OnChar(int ch, int flags) override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    bool HitTest() override;

    // The tab window (1-12) while it exists and its switch is on; null otherwise.
    CUIBase* GetTab(int tab) const;
    CUIBase* GetCurrent() const { return m_current; }
    int CurrentTab() const;
    void SelectTab(int tab, int arg);
    bool IsCurrentWindowActive() const;
    void MoveAllWindows(int x, int y);
    void StartGauge();
    void DestroyGauge();
    CUIGauge* GetGauge() const { return m_gauge.get(); }
    void ShowCostTooltip(int64_t amount);
    bool IsNpcInRange() const;
    bool IsBusy() const;
    // The close key passes window 38 over while a composition runs.
    bool HasWorkInProgress() const { return IsBusy(); }
    void ShowCompositionError(int code, int value);

    bool OnMsgBoxOk();
    bool OnMsgBoxCancel();
    // The ascent-skill and option-item pages are other windows' work; they answer the box through here.
    void SetCurrentPage(CompositionConfirmPage* page) { m_confirmPage = page; }

    // Result entries: the decoded answers of the network layer. An answer for a tab that is not
    // current is dropped.
    bool OnWeaponShieldResult(const uint8_t* record, size_t size);
    bool OnWeaponShieldResultEx(const uint8_t* record, size_t size);
    bool OnArmorResult(const uint8_t* record, size_t size);
    bool OnArmorResultEx(const uint8_t* record, size_t size);
    bool OnPotionResult(const uint8_t* record, size_t size);
    bool OnPotionSingleResult(const uint8_t* record, size_t size);
    bool OnPotionResultEx(const uint8_t* record, size_t size);
    bool OnUpgradeResult(const uint8_t* record, size_t size);
    bool OnUpgradeResultEx(const uint8_t* record, size_t size);
    bool OnAscentSkillResult(const uint8_t* record, size_t size);
    bool OnOptionItemResult(const uint8_t* record, size_t size);
    bool OnCompositionFailed(int code);
    // A composition answer the model kept for this window: to its result entry, or its failure.
    void OnModelChanged(int change) override;

    // The recipe tables file their lists by the result's item script: they are read once the item
    // scripts exist (the window factory runs before them); null until then.
    const CItemCombinationTable* GetCombinationTable() const;
    const CItemUpgradeTable* GetUpgradeTable() const;
    const CClientSetItemScript* GetSetScript() const { return m_sets.get(); }
    const CClientSetItemAdvanceScript* GetSetAdvanceScript() const { return m_advanceSets.get(); }

    // The two request flags the shield pages share.
    bool shieldPending = false, shieldAnswered = false;
    float gaugeDuration = kGaugeSeconds;

private:
    CCompositionBase* RecipeTab(int first, int last) const;
    void MakeSwitchedTabs();

    CUIMgr* m_manager;
    std::unique_ptr<CCompositionBase> m_tabs[10];
    // Tabs 11 and 12: made only under their switches (134, 183).
    std::unique_ptr<CCompositionAscentSkill> m_ascentSkill;
    std::unique_ptr<CCompositionOptionItem> m_optionItem;
    CUIBase* m_current = nullptr;
    // Set as the window opens: the next update moves the pages clear of the bags opened with it.
    bool m_clearOfBags = false;
    void KeepClearOfBags();
    void LoadTables() const;
    mutable std::unique_ptr<CItemCombinationTable> m_combinations;
    mutable std::unique_ptr<CItemUpgradeTable> m_upgrades;
    std::unique_ptr<CClientSetItemScript> m_sets;
    std::unique_ptr<CClientSetItemAdvanceScript> m_advanceSets;
    std::unique_ptr<CMoneyExplain> m_money;
    std::unique_ptr<CUIGauge> m_gauge;
    CompositionConfirmPage* m_confirmPage = nullptr;
};
