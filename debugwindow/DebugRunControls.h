// The run controls: a single step with the window open, and runs by a count of steps or to a
// breakpoint, which hide the window and leave the stopping to the run slice.
#pragma once

#include "DebugListPane.h"
#include "DebugPaneEditing.h"

#include <functional>

class DebugSession;

class TRunControls {
public:
    TRunControls(TPaneEditing& editing, TListPane& list) : editing(editing), list(list) {}

    TGroupBox* StepGroupBox = nullptr;
    TGroupBox* TraceGroupBox = nullptr;
    TDebugEdit* TraceEdit = nullptr;
    TGroupBox* BpGroupBox = nullptr;
    TDebugEdit* BpEdit = nullptr;

    // Hides the window, which resumes emulation.
    std::function<void()> HideWindow;
    // The engine whose steps keep its call stack, counters and history; may be null.
    DebugSession* Engine = nullptr;
    // Around every step the window makes, so that it can show what the step changed.
    std::function<void()> BeforeStep, AfterStep;

    void StepGroupBoxClick();
    void StepButtonClick();
    void TraceGroupBoxClick();
    void TraceEditChange();
    void TraceButtonClick();
    void BpGroupBoxClick();
    void BpEditChange();
    // Runs to the breakpoint field's address or label; a name that no label has starts nothing.
    void BpButtonClick();

    // The address in the breakpoint field, which the listing marks; -1 while the field is empty
    // or names no label.
    int32_t BreakpointShown() const;

    // The keys' single step: one step, and the listing follows PC only when PC leaves the lines
    // shown, so that the PC's mark walks down the page.
    void StepKey();
    // The engine's step over (DebugSession::StepOverReturn): a jsr or trap instruction at PC runs
    // until the instruction after it, through a breakpoint of its own that leaves the breakpoint
    // field as it is; anything else is a single step.
    void StepOver();
    // Runs until PC reaches address, as the breakpoint does, with the breakpoint field untouched.
    void RunTo(uint16_t address);

    // Sets the control register's running bit, as a key press does, so that a firmware that
    // stopped its clock while nobody types can be stepped.
    void StartClock();

private:
    // One step of the processor, through the engine when there is one.
    void Step();

    TPaneEditing& editing;
    TListPane& list;
};
