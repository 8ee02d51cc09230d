/*
 * Adds up time units and instructions by routine while the firmware runs, and prints them as a
 * table. The constructor copies the labels and sizes the tallies once, so BeforeStep can keep a
 * pointer to the tally of the step under way, which AfterStep then charges. The two calls must
 * enclose each step.
 */
#include "RunProfile.h"

#include <algorithm>
#include <cstdio>

#include "core/Def.h"
#include "debugger/ProcessorState.h"
#include "debugger/Symbols.h"

namespace {

std::string Hex4(uint16_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%04X", value);
    return text;
}

// What the next step costs, as the processor's run charges it.
int32_t StepCost()
{
    const int32_t clock = (ControlRegister.Word() & ControlFastClock) ? 1 : 8;
    return ResetLatch ? clock * 8 : clock;
}

} // namespace

RunProfile::RunProfile(const SymbolTable& symbols)
{
    // Walking the addresses upward leaves routines sorted, which the binary search in IndexAt
    // relies on.
    for (uint32_t address = 0; address <= 0xFFFF && routines.size() < symbols.Size(); ++address)
        if (const std::string_view name = symbols.NameAt(uint16_t(address)); !name.empty())
            routines.emplace_back(uint16_t(address), std::string(name));
    tallies.resize(routines.empty() ? 0x10000 : routines.size() + 1);
}

size_t RunProfile::IndexAt(uint16_t pc) const
{
    if (routines.empty())
        return pc;
    // The count of labels at or below pc is the index. With labels at 2000 and 2100, 2050 gives 1,
    // the first label, and 1FFF gives 0.
    const auto after = std::upper_bound(routines.begin(), routines.end(), pc,
                                        [](uint16_t a, const std::pair<uint16_t, std::string>& r) { return a < r.first; });
    return size_t(after - routines.begin());
}

std::string RunProfile::NameOf(size_t index) const
{
    if (routines.empty())
        return Hex4(uint16_t(index));
    return index == 0 ? "(below " + routines.front().second + ")" : routines[index - 1].second;
}

void RunProfile::BeforeStep()
{
    // Cost and place are taken before the step, because the step itself may change the clock, the
    // RESET latch or PC.
    cost = StepCost();
    switch (CurrentProcessorState()) {
    case ProcessorState::ClockStopped:
        step = &stopped;
        break;
    case ProcessorState::Waiting:
        step = &waiting;
        break;
    default:
        step = &tallies[IndexAt(PC.Word())];
        break;
    }
}

void RunProfile::AfterStep()
{
    if (!step)
        return;
    step->Units += cost;
    ++step->Instructions;
    // Cleared so that a step is charged once.
    step = nullptr;
}

std::string RunProfile::Text(int64_t ticks) const
{
    std::vector<std::pair<std::string, Tally>> rows;
    Tally total;
    for (size_t index = 0; index < tallies.size(); ++index) {
        const Tally& tally = tallies[index];
        if (tally.Instructions == 0)
            continue;
        rows.emplace_back(NameOf(index), tally);
        total.Units += tally.Units;
        total.Instructions += tally.Instructions;
    }
    // Idle steps show their time but 0 instructions, and are left out of the instruction total
    // while their units count in the percentages.
    if (stopped.Instructions)
        rows.emplace_back("(clock stopped)", Tally{stopped.Units, 0});
    if (waiting.Instructions)
        rows.emplace_back("(wait)", Tally{waiting.Units, 0});
    const int64_t allUnits = total.Units + stopped.Units + waiting.Units;
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.second.Units > b.second.Units; });

    std::string text = "; pv27-run profile: " + std::to_string(total.Instructions) + " instructions, " +
                       std::to_string(allUnits) + " time units in " + std::to_string(ticks) + " ticks; " +
                       (routines.empty() ? "by the address of each instruction\n"
                                         : "by the rom.sym label at or below PC\n");
    text += ";      units       %  instructions  routine\n";
    char line[96];
    for (const auto& [name, tally] : rows) {
        // 800 of 3200 units show as 25.00; a run without any steps would otherwise divide by zero.
        const double share = allUnits ? 100.0 * double(tally.Units) / double(allUnits) : 0.0;
        std::snprintf(line, sizeof line, "%12lld  %6.2f  %12lld  ", static_cast<long long>(tally.Units), share,
                      static_cast<long long>(tally.Instructions));
        // The name is appended outside the fixed buffer, so a long label is not cut.
        text += line + name + "\n";
    }
    return text;
}
