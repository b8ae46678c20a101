#pragma once
// The current instance dungeon, held by the game frame while the player is in one (kinds 0 and 2).
// The talk menu's dungeon rows send its requests: the dice start, a mission choice and the leave
// position request.
#include <cstdint>
#include <string>

class CIndunSystem {
public:
    static constexpr uint32_t kStartOpcode = 0x251F;
    static constexpr uint32_t kChoiceOpcode = 0x252B;
    static constexpr uint32_t kPositionOpcode = 0x2507;

    explicit CIndunSystem(int kind) : m_kind(kind) {}
    virtual ~CIndunSystem() = default;
    int GetKind() const { return m_kind; }

    // 0x251F {1}, unless a start request still waits for its answer.
    bool RequestStart();
    void OnStartAnswer() { m_startPending = false; }
    bool IsStartPending() const { return m_startPending; }
    // 0x252B {int32 choice}.
    bool RequestChoice(int32_t choice);
    // The current dungeon's name: its dungeon info record's; empty when unknown.
    std::string GetDungeonName() const;
    // 0x2507 {uint32 dungeon key}: the request to leave for the dungeon's exit position.
    virtual bool SendPosition();

    // From the dungeon information answer.
    void SetInfo(uint32_t key, int dungeonType) {
        m_key = key;
        m_dungeonType = dungeonType;
    }
    uint32_t GetKey() const { return m_key; }
    // The stage the dungeon stands at (8 until the first stage answer; 2 while it is being left).
    int GetStageState() const { return m_stageState; }
    void SetStageState(int state) { m_stageState = state; }

private:
    int m_kind;
    uint32_t m_key = 0;
    int m_dungeonType = -1;
    bool m_startPending = false;
    int m_stageState = 8;
};
