/*
 * Moves a unit's machine between numbered states: a transition first collects the whole tree path
 * as a list of actions, then runs them in order. Messages and ticks start at the current state and
 * go on to whichever state the handler returns, until one returns null. Parents own their
 * children, so deleting a state deletes its subtree.
 */
#include "devtools/TestHsm.h"

#include "devtools/TestManager.h"

namespace nft {

bool TestState::Init(TestHsm* machine, uint32_t number, TestState* parent) {
    m_machine = machine;
    m_number = number;
    m_parent = parent;
    if (!parent) return true;
    if (parent->Contains(number)) return false;
    parent->m_children.push_back(this);
    return true;
}

void TestState::DeleteChildren() {
    for (TestState* child : m_children) {
        child->DeleteChildren();
        delete child;
    }
    m_children.clear();
}

bool TestState::Contains(uint32_t number) const {
    if (m_number == number) return true;
    for (const TestState* child : m_children)
        if (child->Contains(number)) return true;
    return false;
}

// Climbs until a subtree holds the number, noting an exit for each state left, then descends. With
// states 1 and 2 under the root and 1 current, asking for 2 gives exit 1, pass root, enter 2. On
// failure the path keeps its exits, so the caller must discard it.
bool TestState::FindPath(uint32_t number, Path& path) {
    TestState* state = this;
    while (!state->Contains(number)) {
        path.emplace_back(kExit, state);
        state = state->m_parent;
        if (!state) return false;
    }
    if (state->m_number == number) {
        path.emplace_back(kEnterCurrent, state);
        return true;
    }
    path.emplace_back(kPass, state);
    return state->FindPathDown(number, path);
}

bool TestState::FindPathDown(uint32_t number, Path& path) {
    for (TestState* child : m_children)
        if (child->Contains(number)) return child->FindPath(number, path);
    return false;
}

TestUnit* TestState::Unit() const { return m_machine ? m_machine->GetOwner() : nullptr; }

void TestHsm::Init(TestUnit* owner) {
    m_owner = owner;
    m_current = &m_root;
    Setup();
}

// The root keeps number 0, so a state attached as 0 is refused and deleted too; its pointer must
// not be used afterwards.
void TestHsm::Attach(TestState* state, uint32_t number) {
    if (!state->Init(this, number, &m_root)) delete state;
}

void TestHsm::Transition(uint32_t number) {
    if (!m_current) return;
    TestState::Path path;
    if (!m_current->FindPath(number, path)) return;
    for (const auto& [action, state] : path) {
        switch (action) {
        case TestState::kExit:
            state->OnExit();
            break;
        case TestState::kEnter:
            state->OnEnter();
            break;
        case TestState::kEnterCurrent:
            // Current only once its enter step is over: what arrives meanwhile goes to the old state.
            state->OnEnter();
            m_current = state;
            break;
        case TestState::kPass:
            break;
        }
    }
}

void TestHsm::Dispatch(const TestMessage& message) {
    for (TestState* state = m_current; state;) state = state->OnMessage(message);
}

void TestHsm::Tick() {
    for (TestState* state = m_current; state;) state = state->Tick();
}

void TestHsm::Clear() {
    m_root.DeleteChildren();
    // With null here, Transition, Dispatch and Tick do nothing instead of reaching a deleted
    // state.
    m_current = nullptr;
}

void TestStateDummy::OnEnter() { TestManager::Log("Enter> %s", m_name.c_str()); }

void TestStateDummy::OnExit() { TestManager::Log("Exit> %s", m_name.c_str()); }

}  // namespace nft
