/*
 * Works out the next processor step on copies of the registers and PSW. PreviewStep tests the
 * clock, WAIT and the HALT request, then hands the opcode to Preview::Run, which passes memory
 * operands through Operand and Resolve and collects their accesses in the StepPreview. Memory is
 * only peeked at, and instruction results are not calculated: the copies take just the side
 * effects of addressing and of the stack. The preview has to be taken before the step and
 * FinishPreview called after it, because the pushes of a trap entry depend on the SP the step
 * leaves.
 */
#include "StepPreview.h"

#include "MachinePeek.h"
#include "core/Decoder.h"
#include "core/Vectors.h"

namespace {

// RTI and RTT that pop a PC at or above this address also set the HALT mode bit in the PSW worked
// out for them.
constexpr uint16_t HaltModeReturnStart = 0xE000;

// The next step worked out on copies of the registers, as the handlers in core/ do it.
class Preview {
public:
    explicit Preview(StepPreview& out) : out(out)
    {
        for (unsigned n = 0; n < 8; ++n)
            r[n] = RegisterCell(n).Word();
        psw = PSW;
    }

    void Access(uint16_t address, uint8_t size, bool write)
    {
        // Past the array's end an access is dropped. ADD @-(R1),@-(R2) with a trace trap needs 9
        // of the 12 places: two pointers, two reads, one write, two vector words and the two
        // pushes added later.
        if (out.AccessCount < StepPreview::MostAccesses)
            out.Accesses[out.AccessCount++] = {address, size, write};
    }
    uint16_t ReadData(uint16_t address)
    {
        Access(address, 2, false);
        return PeekWord(address);
    }

    // The address of a memory field, with its register side effects; reads of the instruction
    // stream are left out of the accesses.
    uint16_t Resolve(unsigned field, uint16_t mask)
    {
        // The mode must be 1 to 7: mode 0 names a register and would fall into the default case,
        // so callers sort it out first.
        const unsigned mode = (field >> 3) & 7, n = field & 7;
        const bool plain = n < 6; // R0-R5 use the size mask in modes 1-5
        switch (mode) {
        case 1: return plain ? uint16_t(r[n] & mask) : r[n];
        case 2: {
            const uint16_t v = r[n];
            // The mask doubles as the step in 16-bit arithmetic: v - 0xFFFE is v + 2 for a word
            // and v - 0xFFFF is v + 1 for a byte. SP and PC step by 2 even for a byte. Mode 4 adds
            // the mask to step down the same way.
            r[n] = plain ? uint16_t(v - mask) : uint16_t(v + 2);
            if (n == 7)
                stream = true;
            return plain ? uint16_t(v & mask) : v;
        }
        case 3: {
            const uint16_t v = r[n];
            // The register points at a pointer here, so it steps by a whole word even for a byte
            // operand; mode 5 does likewise.
            r[n] = uint16_t(v + 2);
            const uint16_t at = plain ? uint16_t(v & 0xFFFE) : v;
            const uint16_t pointer = n == 7 ? PeekWord(at) : ReadData(at);
            return uint16_t(pointer & mask);
        }
        case 4: {
            const uint16_t v = plain ? uint16_t(r[n] + mask) : uint16_t(r[n] - 2);
            r[n] = v;
            return plain ? uint16_t(v & mask) : v;
        }
        case 5: {
            const uint16_t v = uint16_t(r[n] - 2);
            r[n] = v;
            return uint16_t(ReadData(plain ? uint16_t(v & 0xFFFE) : v) & mask);
        }
        case 6: {
            // The index word is taken before r[n] is read, because with PC as the register the sum
            // must use PC after that word. For an index word at 0x1002, x is added to 0x1004.
            const uint16_t x = IndexWord();
            return uint16_t((x + r[n]) & mask);
        }
        default: {
            const uint16_t x = IndexWord();
            return uint16_t(ReadData(uint16_t((x + r[n]) & 0xFFFE)) & mask);
        }
        }
    }
    uint16_t IndexWord()
    {
        const uint16_t x = PeekWord(r[7]);
        r[7] = uint16_t(r[7] + 2);
        return x;
    }

    // One operand: read, written or both, at the width of size (1 or 2).
    void Operand(unsigned field, uint8_t size, bool read, bool write)
    {
        // A register operand touches no memory and has no side effect, so nothing is recorded.
        if ((field & 0x38) == 0)
            return;
        // Resolve sets the flag only for #n, so it has to be cleared for each operand; left over
        // from a source, it would hide the read of the destination.
        stream = false;
        const uint16_t address = Resolve(field, size == 1 ? 0xFFFF : 0xFFFE);
        // The operand of #n is the instruction stream itself.
        if (read && !stream)
            Access(address, size, false);
        if (write)
            Access(address, size, true);
    }

    uint16_t Push()
    {
        r[6] = uint16_t(r[6] - 2);
        return r[6];
    }
    uint16_t Pop()
    {
        const uint16_t v = ReadData(r[6]);
        r[6] = uint16_t(r[6] + 2);
        return v;
    }

    void Run(uint16_t opcode, Op op)
    {
        using enum Op;
        // For 0x1540, src is 0x15, which is mode 2 with R5, and dst is 0. The source is resolved
        // first, so its side effects reach the destination: MOV (R1)+,(R1)+ with R1 at 0x1000
        // reads 0x1000 and writes 0x1002.
        const unsigned src = (opcode >> 6) & 0x3F, dst = opcode & 0x3F;
        const bool haltMode = psw & HaltModeBit;
        uint16_t pswAfter = psw; // the T bit the instruction leaves decides the trace trap
        auto haltModeOnly = [&] {
            if (!haltMode)
                out.Vector = ReservedInstructionVector;
            return haltMode;
        };
        switch (op) {
        case Mov:
            Operand(src, 2, true, false);
            Operand(dst, 2, false, true);
            break;
        case Movb:
            Operand(src, 1, true, false);
            Operand(dst, 1, false, true);
            break;
        case Cmp:
        case Bit:
            Operand(src, 2, true, false);
            Operand(dst, 2, true, false);
            break;
        case Cmpb:
        case Bitb:
            Operand(src, 1, true, false);
            Operand(dst, 1, true, false);
            break;
        case Bic:
        case Bis:
        case Add:
        case Sub:
            Operand(src, 2, true, false);
            Operand(dst, 2, true, true);
            break;
        case Bicb:
        case Bisb:
            Operand(src, 1, true, false);
            Operand(dst, 1, true, true);
            break;
        case Clr:
        case Sxt: Operand(dst, 2, false, true); break;
        case Clrb:
        case Mfps: Operand(dst, 1, false, true); break;
        case Tst:
        case Mul:
        case Div:
        case Ash:
        // Only the low six bits give a memory operand in this group, so src is left alone.
        case Ashc: Operand(dst, 2, true, false); break;
        case Tstb:
        case Mtps: Operand(dst, 1, true, false); break;
        case Com:
        case Inc:
        case Dec:
        case Neg:
        case Adc:
        case Sbc:
        case Ror:
        case Rol:
        case Asr:
        case Asl:
        case Swab:
        case Xor:
            Operand(dst, 2, true, true);
            break;
        case Comb:
        case Incb:
        case Decb:
        case Negb:
        case Adcb:
        case Sbcb:
        case Rorb:
        case Rolb:
        case Asrb:
        case Aslb:
            Operand(dst, 1, true, true);
            break;
        case Jmp:
        case Jsr: {
            if ((dst & 0x38) == 0) {
                out.Vector = RegisterJumpVector;
                break;
            }
            stream = false;
            // The target is resolved before the push, so a target taken through SP uses SP as it
            // was. Resolving also moves r[7] past an index word: a JSR at 0x1000 with one index
            // word returns to 0x1004.
            out.Target = uint16_t(Resolve(dst, 0xFFFE) & 0xFFFE);
            if (op == Jsr) {
                Access(Push(), 2, true);
                out.ReturnAddress = r[7];
            }
            break;
        }
        case Rts: Pop(); break;
        case Mark:
            // PC is already past the opcode: MARK 2 at 0x1000 sets SP to 0x1006 and pops the word
            // there.
            r[6] = uint16_t(r[7] + 2 * (opcode & 0x3F));
            Pop();
            break;
        case Rti:
        case Rtt: {
            // PC lies on top of the stack and PSW above it, so the order of the two pops matters:
            // the second word supplies the T bit.
            const uint16_t pc = Pop() & 0xFFFE;
            pswAfter = Pop();
            if (pc >= HaltModeReturnStart)
                pswAfter |= HaltModeBit;
            break;
        }
        case Halt:
            // HALT loads its vector without setting out.Vector, so FinishPreview adds no pushes
            // for it.
            ReadData(HaltVector);
            pswAfter = ReadData(HaltVector + 2) | HaltModeBit;
            break;
        case Go:
        case StepInstruction:
            if (haltModeOnly())
                pswAfter = CPS & uint16_t(~HaltModeBit);
            break;
        case Mfus:
            if (haltModeOnly()) {
                Access(uint16_t(r[5] & 0xFFFE), 2, false);
                pswAfter = CPS | HaltModeBit;
            }
            break;
        case Mtus:
            if (haltModeOnly()) {
                Access(uint16_t((r[5] - 2) & 0xFFFE), 2, true);
                pswAfter = CPS | HaltModeBit;
            }
            break;
        case Rsel:
        case Rcpc:
        case Rcps:
        case Wcpc:
        case Wcps: haltModeOnly(); break;
        case Bpt: out.Vector = BptVector; break;
        case Iot: out.Vector = IotVector; break;
        case Emt: out.Vector = EmtVector; break;
        case Trap: out.Vector = TrapVector; break;
        case Reserved:
        case FloatingPoint: out.Vector = ReservedInstructionVector; break;
        default: break; // branches, SOB, the condition codes, WAIT, RESET
        }
        // RTT's latch defers the trace trap by one step.
        if (out.Vector == 0 && (pswAfter & FlagT) && op != Rtt) {
            // Reached only when the instruction has no trap of its own, whose vector would
            // otherwise be overwritten.
            out.Vector = BptVector;
            out.TraceTrap = true;
        }
        // The trap entry's pushes go where SP is after the instruction, which only the step itself
        // knows for every instruction: FinishPreview adds them.
        if (out.Vector != 0) {
            ReadData(out.Vector);
            ReadData(uint16_t(out.Vector + 2));
        }
    }

    uint16_t r[8];
    uint16_t psw;
    bool stream = false;

private:
    StepPreview& out;
};

} // namespace

bool StepPreview::Touches(uint16_t first, uint16_t last, bool reads, bool writes) const
{
    for (int i = 0; i < AccessCount; ++i) {
        const MemoryAccess& a = Accesses[i];
        if (a.Write ? !writes : !reads)
            continue;
        // The last byte is worked out in 32 bits: a word at 0xFFFF ends at 0x10000, where 16 bits
        // would wrap to 0 and miss the range. A word at 0x1000 also counts for a range that is
        // just 0x1001.
        const uint32_t end = uint32_t(a.Address) + a.Size - 1;
        if (a.Address <= last && end >= first)
            return true;
    }
    return false;
}

StepPreview PreviewStep()
{
    StepPreview out;
    const bool keyHeld = KeyIndex1 != 0 || KeyIndex2 != 0;
    if (!(ControlRegister.Word() & ControlRunning) && !keyHeld)
        return out;
    const bool haltMode = PSW & HaltModeBit;
    // With StepLatch set or in HALT mode the request is passed over and the next instruction is
    // previewed instead; the request still ends a WAIT in the test below.
    const bool halt = HaltRequest && !StepLatch && !haltMode;
    if (WaitLatch && !HaltRequest)
        return out;
    out.Executes = true;
    Preview p(out);
    out.Pc = p.r[7];
    if (halt) {
        // HALT in place of the next instruction: PC stays where it is.
        out.Instruction = Op::Halt;
        p.Run(0x0000, Op::Halt);
        return out;
    }
    const uint16_t opcode = PeekWord(p.r[7]);
    // PC moves on before Run, because index words, immediates and return addresses are all counted
    // from the word after the opcode.
    p.r[7] = uint16_t(p.r[7] + 2);
    out.Instruction = DecodeWord(opcode);
    p.Run(opcode, out.Instruction);
    return out;
}

void FinishPreview(StepPreview& preview)
{
    // Either both pushes are added or neither. Call this once for each step, as a second call
    // would add them again.
    if (preview.Vector == 0 || preview.AccessCount + 2 > StepPreview::MostAccesses)
        return;
    // PSW was pushed first, through SP made even, then PC where SP now points.
    const uint16_t sp = SP.Word();
    // SP now points at the pushed PC. If it is 0x0FFC, PSW went to 0x0FFE and PC to 0x0FFC.
    preview.Accesses[preview.AccessCount++] = {uint16_t((sp + 2) & 0xFFFE), 2, true};
    preview.Accesses[preview.AccessCount++] = {sp, 2, true};
}
