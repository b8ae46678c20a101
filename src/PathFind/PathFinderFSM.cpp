#include "PathFind/PathFinderFSM.h"

namespace PathFinder {

FSM::~FSM() = default;

bool FSM::Init() {
    Clear();
    m_currentId = -1;
    return true;
}

bool FSM::Clear() {
    m_states.clear();
    m_transitions.clear();
    m_currentId = -1;
    m_started = false;
    return true;
}

bool FSM::AddState(FState* state, Transition* transition) {
    if (!state || !transition) return false;
    const int32_t id = state->GetId();
    if (IsValidId(id) || m_states.count(id) || m_transitions.count(id)) return false;
    state->SetOwner(this);
    transition->SetOwner(this);
    m_states[id].reset(state);
    m_transitions[id].reset(transition);
    return true;
}

FSM::FState* FSM::GetState(int32_t id) const {
    if (!IsValidId(id)) return nullptr;
    auto it = m_states.find(id);
    return it == m_states.end() ? nullptr : it->second.get();
}

FSM::Transition* FSM::GetTransition(int32_t id) const {
    if (!IsValidId(id)) return nullptr;
    auto it = m_transitions.find(id);
    return it == m_transitions.end() ? nullptr : it->second.get();
}

bool FSM::Start(int32_t id) {
    if (m_started || !IsValidId(id)) return false;
    FState* state = GetState(id);
    if (!state || !state->Enter()) return false;
    m_currentId = id;
    m_started = true;
    return true;
}

bool FSM::ChangeState(int32_t id) {
    if (!IsValidId(id) || id == m_currentId) return false;
    FState* current = GetState(m_currentId);
    if (current && !current->Exit()) return false;
    m_currentId = id;
    FState* next = GetState(id);
    return next && next->Enter();
}

bool FSM::StepTransition(bool updateState) {
    FState* state = GetState(m_currentId);
    Transition* transition = GetTransition(m_currentId);
    if (!state || !transition) return false;
    if (updateState) state->Update();
    int32_t next = m_currentId;
    transition->NextState(state, next);
    if (next != m_requestedId || !IsValidId(next)) return false;
    if (next != m_currentId) ChangeState(next);
    m_requestedId = -1;
    return true;
}

bool FSM::Update() { return StepTransition(true); }

bool FSM::CheckTransition() { return StepTransition(false); }

}  // namespace PathFinder
