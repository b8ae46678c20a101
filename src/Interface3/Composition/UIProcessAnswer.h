#pragma once
// The answer a processing window's request got (reinforcement, extraction, the boosters): kept
// whole for the window's page to read, cut or zero-filled to its block.
#include <cstddef>
#include <cstdint>
#include <vector>

class NuvorItem;
struct QR_ITEM;

class UIProcessAnswer {
public:
    void KeepAnswer(const uint8_t* bytes, size_t size, size_t blockSize);
    void ForgetAnswer() { m_answer.clear(); }
    bool HasAnswer() const { return !m_answer.empty(); }
    const std::vector<uint8_t>& GetAnswer() const { return m_answer; }
    // The answer's result byte; -1 when none is kept.
    int AnswerResult() const { return m_answer.empty() ? -1 : int(m_answer[0]); }

    // The server's new record of an item the window worked on: the old copy goes, the new one is
    // placed for the local player. Null when the record names no item or cannot be placed.
    static NuvorItem* ApplyItemRecord(const QR_ITEM& record, const char* reason);
    // The item-process error text of a refused answer.
    static void ShowProcessError(int code);

private:
    std::vector<uint8_t> m_answer;
};
