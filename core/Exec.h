// Instruction handlers. Each takes no arguments, reads Opcode and returns 0 or the vector through
// which CpuStep then traps. On entry PC points at the word after the instruction.
#pragma once

#include "Srcdst.h"

using Handler = uint16_t (*)();

// Operand fields of Opcode.
inline unsigned SourceField() { return (Opcode >> 6) & 0x3F; }
inline unsigned DestinationField() { return Opcode & 0x3F; }
inline unsigned RegisterField() { return (Opcode >> 6) & 7; } // JSR, SOB and the extended set
inline bool DestinationIsRegister() { return (Opcode & 0x38) == 0; }

// Condition codes. SetNZ only sets bits; callers clear N, Z, V (and C) first.
inline void SetNZ(int32_t value) { PSW |= uint16_t((value < 0 ? FlagN : 0) | (value == 0 ? FlagZ : 0)); }
// V := N XOR C, for the shifts and rotates, after N, Z and C are set and V cleared.
inline void SetShiftV() { PSW |= ((PSW >> 2) ^ (PSW << 1)) & FlagV; }

// Traps and reserved opcodes (ExecTrap.cpp).
uint16_t ReservedInstruction();
uint16_t Bpt();
uint16_t Iot();
uint16_t Emt();
uint16_t Trap();

// System and HALT-mode instructions (ExecSystem.cpp).
uint16_t Halt();
uint16_t Wait();
uint16_t Rti();
uint16_t Rtt();
uint16_t ResetInstruction();
uint16_t Go();
uint16_t StepInstruction();
uint16_t Rsel();
uint16_t Mfus();
uint16_t Rcpc();
uint16_t Rcps();
uint16_t Mtus();
uint16_t Wcpc();
uint16_t Wcps();

// Branches, jumps and subroutines (ExecBranch.cpp).
uint16_t TakeBranch(); // BR
uint16_t Bne();
uint16_t Beq();
uint16_t Bge();
uint16_t Blt();
uint16_t Bgt();
uint16_t Ble();
uint16_t Bpl();
uint16_t Bmi();
uint16_t Bhi();
uint16_t Blos();
uint16_t Bvc();
uint16_t Bvs();
uint16_t Bcc();
uint16_t Bcs();
uint16_t Jmp();
uint16_t Jsr();
uint16_t Rts();
uint16_t Mark();
uint16_t Sob();

// Two-operand instructions (ExecDouble.cpp).
uint16_t Mov();
uint16_t Cmp();
uint16_t Bit();
uint16_t Bic();
uint16_t Bis();
uint16_t Add();
uint16_t Sub();
uint16_t Movb();
uint16_t Cmpb();
uint16_t Bitb();
uint16_t Bicb();
uint16_t Bisb();

// Single-operand instructions (ExecSingle.cpp).
uint16_t Clr();
uint16_t Com();
uint16_t Inc();
uint16_t Dec();
uint16_t Neg();
uint16_t Adc();
uint16_t Sbc();
uint16_t Tst();
uint16_t Ror();
uint16_t Rol();
uint16_t Asr();
uint16_t Asl();
uint16_t Clrb();
uint16_t Comb();
uint16_t Incb();
uint16_t Decb();
uint16_t Negb();
uint16_t Adcb();
uint16_t Sbcb();
uint16_t Tstb();
uint16_t Rorb();
uint16_t Rolb();
uint16_t Asrb();
uint16_t Aslb();
uint16_t Swab();
uint16_t Sxt();
uint16_t Mtps();
uint16_t Mfps();
uint16_t ClearConditionCodes(); // 0x00A0-0x00AF
uint16_t SetConditionCodes();   // 0x00B0-0x00BF

// Extended arithmetic and floating-point codes (ExecExtended.cpp).
uint16_t Mul();
uint16_t Div();
uint16_t Ash();
uint16_t Ashc();
uint16_t Xor();
uint16_t FloatingPoint(); // high byte 0x7A
