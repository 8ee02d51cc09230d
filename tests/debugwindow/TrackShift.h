// The debug window on the demo firmware as its pictures show it: single steps, as F7 takes them,
// into the subroutine the main loop calls first (track_shift), so that the listing starts at PC
// whenever F3 came, and a breakpoint by name on one of its later lines (shift_on), so that the
// listing shows both marks and the labels. rom.sym must name them.
#pragma once

#include "core/Def.h"
#include "debugwindow/DebugForm.h"

#include <gtest/gtest.h>

inline void StepIntoTrackShift(TDebugForm& form)
{
    form.BpEdit->setText(QStringLiteral("track_shift"));
    const int32_t subroutine = form.Run.BreakpointShown();
    ASSERT_GE(subroutine, 0) << "no track_shift in rom.sym";
    for (int step = 0; step < 100000 && PC.Word() != subroutine; ++step)
        form.Run.StepKey();
    ASSERT_EQ(PC.Word(), subroutine) << "the firmware never reached track_shift";
    form.List.SetListOrigin(PC.Word());
    form.BpEdit->setText(QStringLiteral("shift_on"));
}
