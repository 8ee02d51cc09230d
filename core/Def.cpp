#include "Def.h"

#include <cstring>
#include <initializer_list>

void ClearMachine()
{
    std::memset(Memory, 0, sizeof Memory);
    std::memset(DisplayRam, 0, sizeof DisplayRam);
    std::memset(RegisterBytes, 0, sizeof RegisterBytes);
    for (uint8_t* bytes : {KeyboardPortBytes, WriteOnlyRegisterBytes, ControlRegisterBytes, ZeroCellBytes,
                           DiscardCellBytes})
        bytes[0] = bytes[1] = 0;
    SetRamSize(MinRamSize);
    KeyIndex1 = KeyIndex2 = 0;
    PSW = CPC = CPS = Opcode = EffectiveAddress = 0;
    SizeMask = 0xFFFE;
    WaitLatch = HaltRequest = StepLatch = ResetLatch = RttLatch = false;
    CpuSpeed = 1000;
    RunBudget = 0;
    SkipTicks = 0;
    TraceCount = -1;
    BreakAddress = -1;
    EmulationPaused = false;
    RunObserver = nullptr;
}
