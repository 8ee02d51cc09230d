// Branches, JMP, JSR, RTS, MARK and SOB.
#include <gtest/gtest.h>

#include <vector>

#include "CycleMachine.h"

namespace {

using cycle::Hex;
using cycle::StepCase;
using cycle::Words;

// PC comes first because every case names it; the others are given only where they matter. The
// defaults hold for expected states too, so a case that starts with R1 at 0x3001 must name R1
// again in its result, even if the instruction leaves it alone. R2, R3 and R4 are fixed at 0.
std::array<uint16_t, 8> Regs(uint16_t pc, uint16_t sp = 0x2400, uint16_t r0 = 0, uint16_t r1 = 0, uint16_t r5 = 0)
{
    // Reordered from the parameter order to the register numbers, with SP at index 6 and PC at
    // index 7.
    return {r0, r1, 0, 0, 0, r5, sp, pc};
}

// Every conditional branch against all 16 combinations of N, Z, V and C, each condition written
// out from the flags on its own.
TEST(Branch, ConditionsOverAllFlagCombinations)
{
    // An opcode paired with a separate statement of its condition, so the processor's result is
    // compared with a rule that does not come from the processor.
    struct Branch {
        const char* name;
        // The upper half of the instruction word. The lower half is the signed word offset, which
        // the loop below supplies.
        uint16_t highByte;
        // A plain function pointer is enough, since the lambdas in the table capture nothing.
        bool (*taken)(bool n, bool z, bool v, bool c);
    };
    // After BR the entries come in pairs of opposites: an odd high byte takes the branch exactly
    // when the even one just below it does not, as with BNE at 0x02 and BEQ at 0x03. A new or
    // changed row should keep its pair complementary.
    const Branch branches[] = {
        {"BR", 0x01, [](bool, bool, bool, bool) { return true; }},
        {"BNE", 0x02, [](bool, bool z, bool, bool) { return !z; }},
        {"BEQ", 0x03, [](bool, bool z, bool, bool) { return z; }},
        {"BGE", 0x04, [](bool n, bool, bool v, bool) { return n == v; }},
        {"BLT", 0x05, [](bool n, bool, bool v, bool) { return n != v; }},
        {"BGT", 0x06, [](bool n, bool z, bool v, bool) { return !z && n == v; }},
        {"BLE", 0x07, [](bool n, bool z, bool v, bool) { return z || n != v; }},
        {"BPL", 0x80, [](bool n, bool, bool, bool) { return !n; }},
        {"BMI", 0x81, [](bool n, bool, bool, bool) { return n; }},
        {"BHI", 0x82, [](bool, bool z, bool, bool c) { return !c && !z; }},
        {"BLOS", 0x83, [](bool, bool z, bool, bool c) { return c || z; }},
        {"BVC", 0x84, [](bool, bool, bool v, bool) { return !v; }},
        {"BVS", 0x85, [](bool, bool, bool v, bool) { return v; }},
        {"BCC", 0x86, [](bool, bool, bool, bool c) { return !c; }},
        {"BCS", 0x87, [](bool, bool, bool, bool c) { return c; }},
    };
    for (const Branch& b : branches) {
        // Counting from 0 to 15 runs through the low four bits of the status word, which hold the
        // condition flags.
        for (uint16_t flags = 0; flags < 16; ++flags) {
            // Each masked value turns into a bool when it is passed. That matters for n == v and n
            // != v: the raw masks are different bits, so N and V both set would not compare equal
            // as integers.
            const bool taken = b.taken(flags & FlagN, flags & FlagZ, flags & FlagV, flags & FlagC);
            // The same value is the starting and the expected status word, so the case also checks
            // that a branch leaves the flags as they were, taken or not.
            const uint16_t psw = uint16_t(0xFEE0 | flags); // the other bits do not matter
            // The offset of 5 words counts from the word after the branch: 0x2002 + 2 * 5 = 0x200C
            // when taken, 0x2002 when not. The two outcomes differ, so a wrong decision shows in
            // PC.
            cycle::RunCase({std::string(b.name) + " with NZVC " + Hex(flags),
                            {Regs(0x2000), psw, 0, 0, {{0x2000, uint16_t(b.highByte << 8 | 0x05)}}},
                            1,
                            {Regs(taken ? 0x200C : 0x2002), psw, 0, 0, {}}});
        }
    }
}

// Offsets count in words from the following instruction: 0x0180 is -128, so 0x2002 - 0x100 =
// 0x1F02. SOB subtracts its offset: 0x2002 - 2 * 5 = 0x1FF8. MARK 2 sets SP to 0x2002 + 4 =
// 0x2006, takes PC from R5 and then pops the new R5 from there, leaving SP at 0x2008. For the JSR
// at the top of RAM, SP drops to 0xDFFF; the low byte of the return address 0x2102 lands there,
// turning 0x00AA into 0x02AA, and the high byte falls beyond RAM.
TEST(Branch, Cases)
{
    // clang-format off
    const std::vector<StepCase> cases = {
        {"BR to itself", {Regs(0x2000), 0, 0, 0, {{0x2000, 0x01FF}}}, 1, {Regs(0x2000), 0, 0, 0, {}}},
        {"BR back 128 words", {Regs(0x2000), 0, 0, 0, {{0x2000, 0x0180}}}, 1, {Regs(0x1F02), 0, 0, 0, {}}},
        {"BR forward 127 words", {Regs(0x2000), 0, 0, 0, {{0x2000, 0x017F}}}, 1, {Regs(0x2100), 0, 0, 0, {}}},
        {"BR wraps below 0", {Regs(0x0000), 0, 0, 0, {{0x0000, 0x0180}}}, 1, {Regs(0xFF02), 0, 0, 0, {}}},
        {"BPL wraps above 0xFFFF", {Regs(0xDFFE), 0, 0, 0, {{0xDFFE, 0x807F}}}, 1, {Regs(0xE0FE), 0, 0, 0, {}}},

        // A register destination: the trap through 4 saves the PC of the following instruction.
        {"JMP R0", {Regs(0x2000, 0x2400, 0x3000), 0x00C5, 0, 0, {{0x2000, 0x0040}, {0x0004, 0x1004}, {0x0006, 0x00E0}}},
         1, {Regs(0x1004, 0x23FC, 0x3000), 0x00E0, 0, 0, {{0x23FE, 0x00C5}, {0x23FC, 0x2002}}}},
        {"JSR PC,R0", {Regs(0x2000, 0x2400, 0x3000), 0x00C5, 0, 0, {{0x2000, 0x09C0}, {0x0004, 0x1004}, {0x0006, 0x00E0}}},
         1, {Regs(0x1004, 0x23FC, 0x3000), 0x00E0, 0, 0, {{0x23FE, 0x00C5}, {0x23FC, 0x2002}}}},
        {"JMP (R1) drops bit 0", {Regs(0x2000, 0x2400, 0, 0x3001), 0, 0, 0, {{0x2000, 0x0049}}}, 1,
         {Regs(0x3000, 0x2400, 0, 0x3001), 0, 0, 0, {}}},
        {"JMP (SP) odd: the step drops bit 0", {Regs(0x2000, 0x3001), 0, 0, 0, {{0x2000, 0x004E}}}, 1,
         {Regs(0x3000, 0x3001), 0, 0, 0, {}}},
        {"JMP (R1)+", {Regs(0x2000, 0x2400, 0, 0x3000), 0, 0, 0, {{0x2000, 0x0051}}}, 1,
         {Regs(0x3000, 0x2400, 0, 0x3002), 0, 0, 0, {}}},
        {"JMP @#a", {Regs(0x2000), 0, 0, 0, {{0x2000, 0x005F}, {0x2002, 0x3456}}}, 1, {Regs(0x3456), 0, 0, 0, {}}},
        {"JMP X(PC)", {Regs(0x2000), 0, 0, 0, {{0x2000, 0x0077}, {0x2002, 0x0100}}}, 1, {Regs(0x2104), 0, 0, 0, {}}},
        {"JSR PC,@#a pushes the address after the index word",
         {Regs(0x2000), 0, 0, 0, {{0x2000, 0x09DF}, {0x2002, 0x3000}}}, 1,
         {Regs(0x3000, 0x23FE), 0, 0, 0, {{0x23FE, 0x2004}}}},
        {"JSR R5,@#a", {Regs(0x2000, 0x2400, 0, 0, 0x1234), 0, 0, 0, {{0x2000, 0x095F}, {0x2002, 0x3000}}}, 1,
         {Regs(0x3000, 0x23FE, 0, 0, 0x2004), 0, 0, 0, {{0x23FE, 0x1234}}}},
        {"JSR PC,@(SP)+ takes the target from the stack and pushes into the same word",
         {Regs(0x2000, 0x23FE), 0, 0, 0, {{0x2000, 0x09DE}, {0x23FE, 0x3000}}}, 1,
         {Regs(0x3000, 0x23FE), 0, 0, 0, {{0x23FE, 0x2002}}}},
        {"JSR SP,(R0) pushes the lowered SP", {Regs(0x2000, 0x2400, 0x3000), 0, 0, 0, {{0x2000, 0x0988}}}, 1,
         {Regs(0x3000, 0x2002, 0x3000), 0, 0, 0, {{0x23FE, 0x23FE}}}},
        // The first address decides: 0x1FFF is ROM, so the push is lost although 0x2000 is RAM.
        {"JSR pushing through an odd SP into ROM", {Regs(0x2100, 0x2001, 0x3000), 0, 0, 0, {{0x2100, 0x09C8}}}, 1,
         {Regs(0x3000, 0x1FFF, 0x3000), 0, 0, 0, {}}},
        {"JSR pushing through an odd SP at the top of RAM",
         {Regs(0x2100, 0xE001, 0x3000), 0, 0, 0, {{0x2100, 0x09C8}, {0xDFFE, 0x00AA}}}, 1,
         {Regs(0x3000, 0xDFFF, 0x3000), 0, 0, 0, {{0xDFFE, 0x02AA}}}},
        {"RTS PC", {Regs(0x3000, 0x23FE), 0, 0, 0, {{0x3000, 0x0087}, {0x23FE, 0x2004}}}, 1,
         {Regs(0x2004, 0x2400), 0, 0, 0, {}}},
        {"RTS R5", {Regs(0x3000, 0x23FE, 0, 0, 0x2005), 0, 0, 0, {{0x3000, 0x0085}, {0x23FE, 0x1234}}}, 1,
         {Regs(0x2004, 0x2400, 0, 0, 0x1234), 0, 0, 0, {}}},
        {"RTS SP", {Regs(0x3000, 0x23FE), 0, 0, 0, {{0x3000, 0x0086}, {0x23FE, 0x5555}}}, 1,
         {Regs(0x23FE, 0x5555), 0, 0, 0, {}}},
        {"MARK 0", {Regs(0x2000, 0x2400, 0, 0, 0x3001), 0, 0, 0, {{0x2000, 0x0D00}, {0x2002, 0x4444}}}, 1,
         {Regs(0x3000, 0x2004, 0, 0, 0x4444), 0, 0, 0, {}}},
        {"MARK 2", {Regs(0x2000, 0x2400, 0, 0, 0x3000), 0, 0, 0, {{0x2000, 0x0D02}, {0x2006, 0x4444}}}, 1,
         {Regs(0x3000, 0x2008, 0, 0, 0x4444), 0, 0, 0, {}}},
        {"MARK 63", {Regs(0x2000, 0x2400, 0, 0, 0x3000), 0, 0, 0, {{0x2000, 0x0D3F}, {0x2080, 0x4444}}}, 1,
         {Regs(0x3000, 0x2082, 0, 0, 0x4444), 0, 0, 0, {}}},
        {"SOB at 1 falls through", {Regs(0x2000, 0x2400, 0, 1), 0x000F, 0, 0, {{0x2000, 0x7E45}}}, 1,
         {Regs(0x2002, 0x2400, 0, 0), 0x000F, 0, 0, {}}},
        {"SOB at 0 wraps and branches", {Regs(0x2000, 0x2400, 0, 0), 0, 0, 0, {{0x2000, 0x7E45}}}, 1,
         {Regs(0x1FF8, 0x2400, 0, 0xFFFF), 0, 0, 0, {}}},
        {"SOB at 2 branches", {Regs(0x2000, 0x2400, 0, 2), 0, 0, 0, {{0x2000, 0x7E45}}}, 1,
         {Regs(0x1FF8, 0x2400, 0, 1), 0, 0, 0, {}}},
        // SOB R7,63: the counter is PC itself; the odd result loses bit 0 after the step.
        {"SOB PC,63", {Regs(0x2100), 0, 0, 0, {{0x2100, 0x7FFF}}}, 1, {Regs(0x2082), 0, 0, 0, {}}},
    };
    // clang-format on
    for (const StepCase& c : cases)
        cycle::RunCase(c);
}

// JSR R5 and the matching RTS R5 restore R5, SP and the flow.
TEST(Branch, CallAndReturnThroughR5)
{
    // clang-format off
    cycle::RunCase({"JSR R5,@#3000 then RTS R5",
                    {Regs(0x2000, 0x2400, 0, 0, 0x1234), 0, 0, 0,
                     {{0x2000, 0x095F}, {0x2002, 0x3000}, {0x2004, 0x01FF}, {0x3000, 0x0085}}},
                    3,
                    {Regs(0x2004, 0x2400, 0, 0, 0x1234), 0, 0, 0, {{0x23FE, 0x1234}}}});
    // clang-format on
}

} // namespace
