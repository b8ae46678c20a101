#pragma once
// The local player's character as the map login's character answer describes it: one record for
// the whole client, refilled at every game entry. Values whose use lies with other parts of the
// client are kept here under their wire positions.
#include <cstdint>
#include <string>

struct CharacterInfo {
    uint8_t authorityLevel = 0;  // the server-given authority of the player
    int32_t characterId = 0;
    std::string name;
    uint32_t typeWord = 0;
    uint16_t level = 0;  // the character's level, as the character list shows it
    uint16_t value35 = 0;
    uint8_t value41 = 0;
    uint8_t value42 = 0;
    uint16_t value44 = 0;
    uint16_t value46 = 0;
    uint16_t baseAttributes[6] = {};
    uint16_t value60 = 0;
    int32_t value72 = 0;
    int32_t value76 = 0;
    float x = 0, y = 0, z = 0;
    // Rotation about x, y and z; the map answer leaves it 0, display models turn to face backwards.
    float angleX = 0, angleY = 0, angleZ = 0;
    int32_t value121 = 0;
    int32_t value172 = 0;
    int32_t value176 = 0;
    // The two gauges the answer does not carry start full.
    int32_t gaugeA = 100;
    int32_t gaugeB = 100;

    // The local player's values of the same answer.
    uint8_t displayFlags = 0;
    int32_t mapNumber = 0;
    int32_t appearanceFlags = 0;
    int32_t timedState[2] = {};
    int32_t timedDuration = 0;
    uint8_t timedByte = 0;
    int32_t timedValues[2] = {};
    uint32_t timedStateEnd = 0;  // tick count; 0 when the duration was not positive
    uint8_t value142 = 0;
    int32_t value143 = 0;
    uint8_t value147 = 0;
    int32_t value148 = 0;
    uint8_t value152 = 0;
    uint8_t environment[3] = {};  // clock, weather, and the alive-call seed
    int32_t value180 = 0;
    int32_t value184 = 0;
    bool hidden = false;  // any of the appearance bits 0x10-0x80
};

extern CharacterInfo g_CharacterInfo;
