#pragma once
// Tab 227 of the guild manager page 125, laid out by "Guild_Guild_Tab4_Z.ui" (10 controls): 0 apply,
// 1 the member's name, 3 look up, 4-8 the authorities 0x01-0x10, 9 back to the grade authority tab.
// A member is looked up by name (0x1C0D), the answer checks the member's authorities, and apply
// sends the checked set (0x1C0E).
#include "Interface/UIBase.h"

#include <cstdint>
#include <string>

class CGuildManager_2;

class CGuildMemberAuthorityTab_2 : public CUIBase {
public:
    static constexpr int kWindowId = 227;
    static constexpr int kControlCount = 10;
    enum Control { kApply = 0, kNameEdit = 1, kLookUp = 3, kFirstBox = 4, kGradeTab = 9 };
    static constexpr int kNameInput = 14, kNameField = 21;
    static constexpr int kRefusedNameText = 1000008;
    // The member shown (both words hold the character id).
    struct MemberId {
        uint32_t kindWord = 0, characterId = 0;
        bool IsNull() const { return kindWord == 0 && characterId == 0; }
    };

    explicit CGuildMemberAuthorityTab_2(CGuildManager_2* owner);

    void SetAuthorityChecks(int bits);
    int GetAuthorityChecks() const;
    // False when the name check refused it (text 1000008) or nothing went out.
    bool LookUpMember(const char* name);
    // A 7-byte 0x1C0D answer: result, member id, authority bits, unused.
    void OnAuthorityAnswer(const uint8_t* answer);

    const std::string& GetRequestedName() const { return requestedName; }
    const MemberId& GetMemberId() const { return memberId; }
    const std::string& GetMemberName() const { return memberName; }
    int GetLookupResult() const { return lookupResult; }
    int GetAuthorityBits() const { return authorityBits; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Show() override;
    void Deactivate() override;
    void SetPosition(int x, int y) override { MoveAndPlace(x, y); }

private:
    void ClearMember();
    std::string TypedName() const;

    CGuildManager_2* owner;
    std::string requestedName;
    MemberId memberId;
    std::string memberName;
    int lookupResult = 0;
    int authorityBits = 0;
};
