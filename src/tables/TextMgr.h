#pragma once
// The text tables: every visible text is looked up by number. Game texts (Text.bin) carry optional
// system-voice files; layout texts (UIText.bin) are the texts of window layouts. Texts are byte
// strings in the client's code page, kept as they are.
#include "app/base/Singleton.h"

#include <cstddef>
#include <functional>
#include <map>
#include <string>

class CRecordTable;

class CTextMgr : public Singleton<CTextMgr> {
public:
    // Loads dataFolder + "\Text.bin", then dataFolder + "\UIText.bin".
    explicit CTextMgr(const char* dataFolder);
    virtual ~CTextMgr();

    // The game text of a number; the empty text for an unknown number. A voiced text below
    // 7,000,033 becomes the pending voice.
    const char* GetText(int number);
    const char* GetUIText(int number);
    // How many consecutive numbers from firstNumber have a game text.
    int CountTextRun(int firstNumber) const;

    // The text of number with its placeholders {0} .. {9} filled from the arguments, which
    // argFormat formats and its commas separate (at most 10). out holds outSize bytes and the
    // result is cut to fit. Returns out, or null (out empty) for a null out, an empty text, an
    // empty argument list or more than 10 arguments.
    char* FormatText(int number, char* out, size_t outSize, const char* argFormat, ...)
        __attribute__((format(printf, 5, 6)));

    // Voice file of a game text by its text or number; sex 0 the woman's, 1 the man's voice.
    std::string GetVoiceByText(const std::string& text, int sex) const;
    std::string GetVoiceById(int number, int sex) const;

    // Code tables.
    const char* GetFlagGroupText(unsigned code);      // race of a type word
    const char* GetJobText(unsigned typeWord);        // class of a player type word
    const char* GetCodeText6405(int code);            // collect kind
    const char* GetCollectGradeText(int grade);
    const char* GetCodeText70428(int code);           // item code of tooltips

    // Which voice column sets the pending voice: 0 the woman's, 1 the man's.
    void SetVoiceSelector(int selector) { m_voiceSelector = selector; }
    int GetVoiceSelector() const { return m_voiceSelector; }
    // Show-text-ids mode: missing texts show their numbers. Once on it stays on.
    void EnableShowTextIds() { m_showTextIds = true; }
    bool IsShowTextIds() const { return m_showTextIds; }

    // Loading one record of each table (file order; the first record of a number stays).
    void AddTextRecord(int number, const std::string& text, std::string womanVoice, std::string manVoice, float maxTime);
    void AddUITextRecord(int number, const std::string& text);

    // Every game text's voices (woman's, man's; empty when none) and its maximum time in seconds,
    // by text number.
    void ForEachTextVoice(const std::function<void(const std::string& womanVoice, const std::string& manVoice,
                                                   float maxTime)>& visit) const {
        for (const auto& [number, entry] : m_texts) visit(entry.womanVoice, entry.manVoice, entry.maxTime);
    }

    // The last voiced text number looked up; -1 when none. The main loop plays it and resets it.
    int PendingVoiceNumber = -1;

    static constexpr int kVoicedTextLimit = 7000033;

private:
    struct TextEntry {
        int number;
        std::string text, womanVoice, manVoice;
        float maxTime;
    };

    void LoadTextFile(const std::string& path);
    void LoadUITextFile(const std::string& path);
    const char* NumberText(const char* format, int number);

    int m_voiceSelector = 0;
    std::string m_empty;
    std::map<int, TextEntry> m_texts;
    std::map<int, std::string> m_uiTexts;
    std::map<std::string, int> m_voicedTexts;
    bool m_showTextIds = false;
    char m_numberBuffer[128] = {};
};

namespace texts {

// Game text n; empty when the table or the entry is missing.
inline const char* Text(int number) {
    CTextMgr* table = CTextMgr::GetInstance();
    const char* text = table ? table->GetText(number) : nullptr;
    return text ? text : "";
}

}  // namespace texts
