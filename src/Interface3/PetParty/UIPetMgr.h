#pragma once
// Window 50: the summoned pet's window. It owns one window per pet kind (id 277, created by content
// switch) and shows the one of the current pet window kind, forwarding input, drawing and updates to
// it. It also keeps the pet item of the summoned pet (set when the summon request leaves, cleared by
// a refused summon or a dismissal) and the feeding entry of the auto-battle assistant.
#include "Interface/UIBase.h"
#include "utility/ScreenIds.h"
#include "utility/ScreenPort.h"
#include "Network/ItemPetMessages.h"

#include <cstdint>
#include <string>

class CUIMgr;
class NuvorItem;
class CUIPetKindWindow;
class CUIMiniPetStatus;

class CUIPetMgr : public CUIBase, public UIWindowGroup, public screens::ModelListener, public screens::WindowQuestions {
public:
    static constexpr int kWindowId = 50;
    static constexpr int kInfoSize = kItemPetInfoAnswerSize;
    static constexpr int kEntries = 18;
    static constexpr int kMiniStatusEntry = 9;

    explicit CUIPetMgr(CUIMgr* manager);
    ~CUIPetMgr() override;
    CUIMgr* GetManager() const { return m_manager; }

    // The window manager's pet window, or null when pets are switched off.
    static CUIPetMgr* Find();
    // The pet window kind (0..18) of a pet number; -1 for none.
    static int PetWindowKind(int petNumber);
    // The table entry of a pet window kind or of a pet number; -1 for none.
    static int EntryOfKind(int kind);
    static int EntryOfPetNumber(int petNumber);
    // The content switch that creates an entry (0: always).
    static int EntrySwitch(int entry);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Show() override;
    void Activate() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override;
    bool HitTest() override;
    void OnResolutionChanged() override;
    void ResetPosition() override;

    void SelectPetWindow(int16_t kind);
    bool IsFeedReady() const;
    bool FeedPet(NuvorItem* food);
    void SetHungerMax(int milliseconds);
    static bool CanPetEat(NuvorItem* food);
    static bool IsPetActionBlocked();
    // Developer output of the current window's address and place.
    void DumpPetWindow();

    CUIBase* GetEntry(int entry) const { return entry >= 0 && entry < kEntries ? m_windows[entry] : nullptr; }
    CUIBase* GetCurrentWindow() const { return m_current; }
    // The kind window of an entry, of a pet number, and the current one; null for none.
    CUIPetKindWindow* KindWindow(int entry) const;
    CUIPetKindWindow* KindWindowOfPet(int petNumber) const;
    CUIPetKindWindow* CurrentKindWindow() const;
    CUIMiniPetStatus* MiniStatus() const;
    // The text of the last off-screen report of Activate (empty before one).
    const std::string& LastPlacementReport() const { return m_lastReport; }

    // The pet answers (itempet::GetPetBoard()) reach the kind windows and the mini status.
    void OnModelChanged(int change) override;
    // Whether the local healer pet's kind window uses its heal by itself.
    int AnswerModel(int question) const override;
    // The summoned pet's item, kept by the pet answers.
    NuvorItem* CurrentPetItem() const { return itempet::GetPetBoard().summonedItem; }
    int16_t currentKind = -1;

private:
    CUIMgr* m_manager;
    CUIBase* m_current = nullptr;
    CUIBase* m_windows[kEntries] = {};
    std::string m_lastReport;
};
