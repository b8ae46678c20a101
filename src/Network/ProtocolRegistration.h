#pragma once
// Registration of every message kind with the network core. Each message unit adds its registrar
// to the list, registering its kinds with their real handlers; a group is marked landed once all of
// its kinds are registered. Kinds of units not yet built are not registered at all.
#include "Network/Disposer.h"

#include <cstdint>
#include <span>
#include <vector>

// Registers one kind with the values every registration shares (heaped, reliable, option 1,
// size limit 1023, time limit 3600 s). 1 when the opcode was already registered.
int RegisterProtocolKind(CDisposer& core, uint32_t opcode, FlatFunc pack, UnflatFunc unpack, uint32_t flags,
                         uint8_t priority = 0);
// One kind of a group's registration table.
struct ProtocolKindRow {
    uint32_t opcode;
    FlatFunc pack;
    UnflatFunc unpack;
};
// Registers every row of a table with the same flags; the number of rows newly registered.
int RegisterProtocolKinds(CDisposer& core, std::span<const ProtocolKindRow> rows, uint32_t flags);

using ProtocolRegistrar = void (*)(CDisposer& core);

// One opcode group (the high byte of the opcode), the number of kinds it registers, and whether
// all of them are registered by the listed registrars.
struct ProtocolGroup {
    uint8_t highByte;
    uint16_t kinds;
    const char* feature;
    bool landed;
};

constexpr size_t kProtocolGroupCount = 34;
constexpr int kProtocolKindTotal = 957;

const std::vector<ProtocolGroup>& ProtocolGroups();
// The registrars RegisterAllProtocols calls, in order.
const std::vector<ProtocolRegistrar>& ProtocolRegistrars();
// True once every group has its registrar.
bool AllProtocolGroupsLanded();

// Registers every landed group with the network core; nothing while the console variable
// "LOCALMODE" is non-zero or while the core does not exist.
void RegisterAllProtocols();
void RegisterAllProtocols(CDisposer& core);
