// The debug window disassembles a page on every paint and assembles on every Enter: neither may
// allocate per word beyond the texts it returns. Counted by replacing the global operator new.
#include "DebuggerFixture.h"

#include "debugger/Pdp11dis.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace {
std::atomic<long> Allocations{0};
}

void* operator new(std::size_t size)
{
    ++Allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// The library's temporary buffers (std::stable_sort) take the nothrow form; it must come from the
// same heap as the delete below.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    ++Allocations;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using AllocationTest = DebuggerTest;

// A text allocates only when it outgrows the string's own small buffer.
long HeapTexts(const DisassembledInstruction& ins)
{
    const size_t inPlace = std::string().capacity();
    return long(ins.Mnemonic.size() > inPlace) + long(ins.Operands.size() > inPlace);
}

TEST_F(AllocationTest, DisassemblingAPageAllocatesOnlyLongTexts)
{
    for (int radix : {16, 8}) {
        SetRadix(radix);
        PutWords(0x2000, {0x15C0, 0x1234, 0x9DF1, 0x0004, 0x0006, 0x0A1F, 0x2000, 0x0165, 0x7E42, 0x00AF,
                          0x88FF, 0x0D05, 0x1C3F, 0xFFFF, 0xFFFF, 0x0087, 0x0000, 0x0007, 0x8A77, 0x0100});
        long allowed = 0;
        const long before = Allocations;
        uint16_t a = 0x2000;
        for (int line = 0; line < 14; ++line) {
            const DisassembledInstruction ins = DisassembleInstruction(a);
            allowed += HeapTexts(ins);
            a = EffectiveAddress;
        }
        EXPECT_LE(Allocations - before, allowed) << "radix " << radix;
    }
}

TEST_F(AllocationTest, AssemblingALineAllocatesNothing)
{
    {
        const long before = Allocations;
        std::string probe(100, 'x');
        volatile char seen = probe[50];
        (void)seen;
        ASSERT_GT(Allocations - before, 0) << "the counter does not see allocations";
    }
    AsmLine.reserve(AsmLineMax);
    // clang-format off
    const char* lines[] = {"mov #1234,r0", "movb @#2000,-(sp)", "mov 3000,@2000", "br 20cc", "sob r1,200e",
                           "clear cv",     "jmp @5(pc)",        "mov r1,r9",      "xyz",     ".word 1234"};
    // clang-format on
    for (const char* line : lines) {
        AsmLine = line;
        EffectiveAddress = 0x2000;
        const long before = Allocations;
        AssembleLine();
        EXPECT_EQ(Allocations - before, 0) << line;
    }
}

} // namespace
