#pragma once
// The small hierarchical state machine of the test units: states numbered under an implicit root,
// a current state, transitions by number that exit and enter the states on the tree path, and the
// message and tick chains. The machine knows nothing of the game; states act through their unit.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace nft {

struct TestMessage;
class TestHsm;
class TestUnit;

class TestState {
public:
    // Path actions: pass (no call), exit, enter, enter and make current.
    enum Action { kPass = 1, kExit = 2, kEnter = 3, kEnterCurrent = 4 };
    using Path = std::vector<std::pair<Action, TestState*>>;

    TestState() = default;
    virtual ~TestState() { DeleteChildren(); }
    TestState(const TestState&) = delete;
    TestState& operator=(const TestState&) = delete;

    // Stores the three values and appends this state to the parent's children unless the parent's
    // subtree has the number already; false when it was refused (the caller still owns it then).
    virtual bool Init(TestHsm* machine, uint32_t number, TestState* parent);
    virtual void OnEnter() {}
    // The next state to offer the message or tick to; none ends the chain.
    virtual TestState* OnMessage(const TestMessage& message) {
        (void)message;
        return nullptr;
    }
    virtual TestState* Tick() { return nullptr; }
    virtual void OnExit() {}
    virtual void DeleteChildren();

    bool Contains(uint32_t number) const;
    bool FindPath(uint32_t number, Path& path);
    bool FindPathDown(uint32_t number, Path& path);

    uint32_t GetNumber() const { return m_number; }
    TestState* GetParent() const { return m_parent; }
    TestHsm* GetMachine() const { return m_machine; }
    const std::vector<TestState*>& GetChildren() const { return m_children; }

protected:
    // The unit that runs this state's machine.
    TestUnit* Unit() const;

private:
    TestHsm* m_machine = nullptr;
    uint32_t m_number = 0;
    TestState* m_parent = nullptr;
    std::vector<TestState*> m_children;
};

class TestHsm {
public:
    TestHsm() = default;
    virtual ~TestHsm() { m_root.DeleteChildren(); }
    TestHsm(const TestHsm&) = delete;
    TestHsm& operator=(const TestHsm&) = delete;

    // Creates the machine's states and attaches them (Attach).
    virtual void Setup() = 0;

    // Owner set, root current, then Setup.
    void Init(TestUnit* owner);
    // Exits and enters along the tree path to the state of that number; nothing before Init or for
    // a number no state has. The target becomes current after its enter step.
    void Transition(uint32_t number);
    void Dispatch(const TestMessage& message);
    void Tick();
    // Deletes every state (without exiting them); the machine has no current state afterwards.
    void Clear();

    TestUnit* GetOwner() const { return m_owner; }
    TestState* GetCurrent() const { return m_current; }
    TestState& Root() { return m_root; }

protected:
    // Attaches a new state under the root; a state the root refuses (its number is taken) is deleted.
    void Attach(TestState* state, uint32_t number);

private:
    TestUnit* m_owner = nullptr;
    TestState m_root;
    TestState* m_current = nullptr;
};

// A named state that only logs "Enter> name" and "Exit> name"; used as an end state.
class TestStateDummy : public TestState {
public:
    explicit TestStateDummy(std::string name) : m_name(std::move(name)) {}
    void OnEnter() override;
    void OnExit() override;
    const std::string& GetName() const { return m_name; }

private:
    std::string m_name;
};

}  // namespace nft
