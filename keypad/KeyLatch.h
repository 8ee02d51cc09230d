// The one rule that lets the firmware see every key press, however short: a key the user lets go
// stays down for the firmware until it has been down MinHoldUnits of device time, and the next
// press waits until the key has then been up as long. Presses that come meanwhile wait in order,
// so ten key-down/key-up pairs sent back to back (remote desktops, macro tools, a finger's tap)
// type ten keys. A press longer than the minimum changes nothing: the key goes down and up when
// the user's does.
//
// Two sources, as the keyboard port has: the mouse's key (KeyIndex1) and the PC keyboard's
// (KeyIndex2). The latch is part of the machine's keyboard and writes those two variables; the
// window, the web page and paste all press keys through it (keypad/Keys.h).
#pragma once

#include <cstdint>
#include <functional>

namespace KeyLatch {

// Measured on our firmware (tests/firmware/FirmwareKeyScanTest.cpp): waiting for keys at the slow
// clock (8 units a step) it reads the keyboard port every 120 units, and as soon after it has
// stopped its clock; a typed key is handled at the fast clock (1 unit a step) and the port read
// again within about 1,650 units. Down 4,000 units and up as long is more than twice what a key
// needs to be seen going down and up: 40 ms at the default CpuSpeed, 4 run slices, the pace at
// which paste always typed.
constexpr int64_t MinHoldUnits = 4000;

enum Source : int { Mouse = 0,
                    Keyboard = 1 };

// The user's key of source went down, or another replaced it (0: every key up). shiftMask is ORed
// into the firmware's shift byte when the key reaches the firmware.
void Press(Source source, int32_t key, uint8_t shiftMask = 0);
void Release(Source source);
// The key of source up at once, for the firmware too, and nothing waiting: the keys the emulator
// acts on itself when they are released (HALT, OFF) are not held on for the firmware.
void ReleaseNow(Source source);
// The key the user holds now on source (the firmware may still see an earlier one).
int32_t Held(Source source);
// Whether a press or a release of source still waits for its turn.
bool Waiting(Source source);

// units of device time ran: waiting presses and releases whose time has come reach the firmware.
void Advance(int64_t units);

// No key down, nothing waiting, for the firmware and for the user (KeyIndex1 and KeyIndex2 0).
void Clear();

// One run slice (core/Cpu.h RunSlice) and the device time it ran. Every front end runs its slices
// through here so that the latch keeps time with the processor.
void RunSlice(const std::function<void()>& showDebugWindow);

} // namespace KeyLatch
