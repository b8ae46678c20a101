#include "EntityManager/MonsterVoiceSoundManager.h"

CMonsterVoiceSoundManager::CMonsterVoiceSoundManager() = default;
CMonsterVoiceSoundManager::~CMonsterVoiceSoundManager() = default;

int CMonsterVoiceSoundManager::Load(const char* fileName) { return m_table.Load(fileName); }
