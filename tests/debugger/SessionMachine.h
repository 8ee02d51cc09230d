// A machine for the debugger engine's tests: cleared, the largest RAM, the clock running, and a
// program assembled by pv27-as's assembler into memory, its labels at hand.
#pragma once

#include "DebuggerFixture.h"
#include "MemoryWords.h"
#include "core/Cpu.h"
#include "core/Vectors.h"
#include "debugger/DebugSession.h"
#include "debugger/Symbols.h"
#include "toolchain/FirmwareAsm.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

class SessionTest : public DebuggerTest {
protected:
    // Assembles source (".radix 16" and hexadecimal as in the firmware) into Memory and sets PC to
    // the label "start", SP to 2800.
    void Load(const std::string& source)
    {
        const SourceImage image = AssembleSource(source);
        ASSERT_EQ(image.ErrorCount, 0u) << (image.Errors.empty() ? "" : image.Errors[0].Text);
        std::memcpy(Memory + image.Base, image.Bytes.data(), image.Bytes.size());
        for (const SymbolEntry& e : image.Labels)
            symbols.Add(e.Address, e.Name);
        ControlRegister.SetWord(ControlAfterReset);
        PC.SetWord(Label("start"));
        SP.SetWord(0x2800);
        session.SetSymbols(&symbols);
    }
    uint16_t Label(const std::string& name)
    {
        const auto a = symbols.Find(name);
        EXPECT_TRUE(a.has_value()) << name;
        return a.value_or(0);
    }
    Condition Parse(const std::string& text)
    {
        std::string error;
        Condition c = Condition::Parse(text, error, &symbols);
        EXPECT_EQ(error, "") << text;
        return c;
    }

    SymbolTable symbols;
    DebugSession session;
};
