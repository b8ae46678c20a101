#pragma once
// A small state machine with state and transition objects. The state changes only when its
// requested id is written; the change happens in the next update.
#include <cstdint>
#include <map>
#include <memory>

namespace PathFinder {

class FSM {
public:
    class FState {
    public:
        explicit FState(int32_t id) : m_id(id) {}
        virtual ~FState() = default;
        virtual bool Init() = 0;
        virtual bool Reset() = 0;  // never called by the machine
        virtual bool Enter() = 0;
        virtual bool Exit() = 0;
        virtual bool Update() = 0;
        int32_t GetId() const { return m_id; }
        FSM* GetOwner() const { return m_owner; }
        void SetOwner(FSM* owner) { m_owner = owner; }

    private:
        int32_t m_id;
        FSM* m_owner = nullptr;
    };

    class Transition {
    public:
        virtual ~Transition() = default;
        virtual bool Init() = 0;
        virtual bool Reset() = 0;  // never called by the machine
        virtual bool NextState(FState* state, int32_t& id) = 0;
        FSM* GetOwner() const { return m_owner; }
        void SetOwner(FSM* owner) { m_owner = owner; }

    private:
        FSM* m_owner = nullptr;
    };

    FSM() = default;
    virtual ~FSM();
    FSM(const FSM&) = delete;
    FSM& operator=(const FSM&) = delete;

    virtual bool Init();
    virtual bool Clear();
    // Takes both objects; refused (nothing taken) for a null object or an id already present.
    virtual bool AddState(FState* state, Transition* transition);
    virtual bool Update();

    FState* GetState(int32_t id) const;
    Transition* GetTransition(int32_t id) const;
    bool Start(int32_t id);
    bool ChangeState(int32_t id);
    bool CheckTransition();
    bool IsValidId(int32_t id) const { return id >= 0 && id < int32_t(m_states.size()); }

    int32_t GetCurrentId() const { return m_currentId; }
    int32_t GetRequestedId() const { return m_requestedId; }
    void RequestState(int32_t id) { m_requestedId = id; }
    bool IsStarted() const { return m_started; }

protected:
    bool StepTransition(bool updateState);

    int32_t m_currentId = -1;
    int32_t m_requestedId = -1;
    std::map<int32_t, std::unique_ptr<FState>> m_states;
    std::map<int32_t, std::unique_ptr<Transition>> m_transitions;
    bool m_started = false;
};

}  // namespace PathFinder
