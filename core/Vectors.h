// The vectors: each a pair of words in the ROM, the new PC and the new PSW.
#pragma once

#include <cstdint>

constexpr uint16_t ResetVector = 0x0000;
constexpr uint16_t RegisterJumpVector = 0x0004;        // JMP or JSR with a register operand
constexpr uint16_t ReservedInstructionVector = 0x0008; // also HALT-mode instructions outside HALT mode
constexpr uint16_t BptVector = 0x000C;                 // BPT, and the trace trap
constexpr uint16_t IotVector = 0x0010;
constexpr uint16_t EmtVector = 0x0018;
constexpr uint16_t TrapVector = 0x001C;
constexpr uint16_t HaltVector = 0x0078; // HALT mode's entry
