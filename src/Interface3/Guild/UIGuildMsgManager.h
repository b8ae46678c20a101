#pragma once
// Page 291 of the guild window 287: the guild message manager. It keeps the guild notice being
// edited, the post list, the letter list and the ten parcel slots, sends their requests and takes
// their answers (0x2116-0x2120); its own refusals and the server's codes become one chat line.
#include "Interface/UIBase.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CUIGuildMsgManager : public CUIBase {
public:
    static constexpr int kWindowId = 291;
    static constexpr int kPostsMax = 10, kLettersMax = 30, kParcelSlots = 10, kParcelEntries = 12;
    // A 131-byte post record of the post list.
    struct Post {
        static constexpr int kWireSize = 131;
        uint32_t id = 0;
        std::string title;
        int number = 0;
        uint32_t choice = 0;
        std::string text;
        static Post Parse(const uint8_t* record);
    };
    // A 42-byte letter record of the letter list.
    struct Letter {
        static constexpr int kWireSize = 42;
        std::string name;
        uint32_t itemType = 0;
        int32_t time = 0;  // seconds since 1 January 1970
        static Letter Parse(const uint8_t* record);
    };
    // An inventory item put into the parcel.
    struct ParcelSlot {
        uint32_t typeWord = 0, id = 0;
        uint8_t inventory = 0, slot = 0;
        bool used = false;
    };

    CUIGuildMsgManager() : CUIBase(kWindowId) {}

    // The page's texts again from the guild model (the notice and the second guild text).
    void Redraw();
    const std::string& ShownNotice() const { return m_shownNotice; }
    const std::string& ShownText2() const { return m_shownText2; }

    // The notice (1-100 bytes) is sent and kept as pending until its answer.
    bool RequestSetNotice(const std::string& text);
    void OnNoticeAnswer(int result);
    // A result of the post, letter, address, second-text and the two master requests.
    void OnResult(int result);
    void OnPostList(int result, int count, const uint8_t* records);
    void OnLetterList(int result, int count, const uint8_t* records);
    bool RequestLetterList(int page);
    // The grade-authority value goes out only when it differs from the model's.
    bool RequestGradeRight(uint32_t value);
    void OnGradeRightAnswer(int result) { m_gradeRightResult = result; }
    int GetGradeRightResult() const { return m_gradeRightResult; }

    // The parcel: slots are filled from the inventory, sent together, and the answer names the
    // items the server gave back; the rest leave the inventory.
    bool SetParcelSlot(int index, const ParcelSlot& slot);
    bool SendParcel();
    void OnParcelAnswer(int result, int count, const uint8_t* entries);
    const std::array<ParcelSlot, kParcelSlots>& ParcelSlots() const { return m_parcel; }

    // Codes 1-9 of the manager are texts 1903100-1903108, any other 1903109.
    static int ResultText(int code) { return code >= 1 && code <= 9 ? 1903099 + code : 1903109; }
    void ReportResult(int code);

    const std::vector<Post>& Posts() const { return m_posts; }
    const std::vector<Letter>& Letters() const { return m_letters; }
    bool LetterListPending() const { return m_letterListPending; }

private:
    std::string m_shownNotice, m_shownText2, m_pendingNotice;
    std::vector<Post> m_posts;
    std::vector<Letter> m_letters;
    std::array<ParcelSlot, kParcelSlots> m_parcel{};
    int m_letterPage = 0;
    bool m_letterListPending = false;
    int m_gradeRightResult = 0;
};
