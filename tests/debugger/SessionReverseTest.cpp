// Running backwards on the demo firmware with random keys: every moment reached backwards is the
// whole machine exactly as the forward run left it there, and running forward again from the past
// arrives byte for byte where the forward run did.
#include "SessionMachine.h"

#include "debugger/MachineImage.h"
#include "debugger/ProcessorState.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

namespace {

struct Seen {
    int64_t step;
    MachineImage image;
};

MachineImage Image()
{
    MachineImage image;
    image.Capture();
    return image;
}

class SessionReverseTest : public SessionTest {
protected:
    void SetUp() override
    {
        ClearMachine();
        SetRadix(16);
        const char* folder = std::getenv("PV27_BINARY_DIR");
        std::ifstream in(std::string(folder ? folder : ".") + "/assets/rom.bin", std::ios::binary);
        const std::vector<char> rom{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (rom.empty())
            GTEST_SKIP() << "no demo firmware built";
        std::memcpy(Memory, rom.data(), std::min(rom.size(), size_t(RomEnd)));
        CpuReset();
    }
    // A random hand on the keys: mostly no key or a key of the face, now and then a HALT request.
    void Keys(std::mt19937& random)
    {
        const unsigned choice = random() % 16;
        KeyIndex2 = choice < 7 ? 0 : int32_t(1 + random() % 75);
        if (choice == 15)
            HaltRequest = true;
    }
    void ExpectMachine(const MachineImage& expected, const char* what, int i)
    {
        const MachineImage now = Image();
        EXPECT_TRUE(now == expected) << what << " " << i << ": " << now.FirstDifference(expected);
    }
};

TEST_F(SessionReverseTest, RunningBackToAnyMomentGivesTheMachineOfTheForwardRun)
{
    for (unsigned trial = 1; trial <= 3; ++trial) {
        std::mt19937 random(trial);
        std::vector<Seen> seen;
        for (int i = 0; i < 80; ++i) {
            Keys(random);
            seen.push_back({session.Now().Step, Image()});
            session.Run(1 + random() % 40000);
        }
        const Seen present{session.Now().Step, Image()};
        for (int i = 0; i < 12; ++i) {
            const Seen& at = seen[random() % seen.size()];
            session.RunBackTo(at.step);
            ASSERT_EQ(session.Now().Step, at.step);
            ExpectMachine(at.image, "moment", i);
        }
        session.RunBackTo(present.step);
        EXPECT_FALSE(session.InThePast());
        ExpectMachine(present.image, "present", int(trial));
    }
}

TEST_F(SessionReverseTest, StepBackUndoesEachInstructionAndForwardAgainIsTheSame)
{
    std::mt19937 random(7);
    for (int i = 0; i < 30; ++i) {
        Keys(random);
        session.Run(1 + random() % 30000);
    }
    HaltRequest = false;
    KeyIndex2 = 26; // a held key keeps the clock running
    std::vector<MachineImage> before;
    for (int i = 0; i < 300; ++i) {
        if (i % 50 == 25)
            KeyIndex2 = int32_t(1 + random() % 75);
        const bool executes = NextStepExecutes();
        const MachineImage image = Image();
        session.StepInto();
        if (executes)
            before.push_back(image);
    }
    ASSERT_GT(before.size(), 200u);
    const MachineImage end = Image();
    const int64_t endStep = session.Now().Step;
    for (size_t i = before.size(); i-- > 0;) {
        ASSERT_EQ(session.StepBack().Kind, StopKind::StepDone);
        ExpectMachine(before[i], "step back", int(i));
    }
    while (session.Now().Step < endStep)
        session.StepInto();
    ExpectMachine(end, "forward again", 0);
    EXPECT_FALSE(session.InThePast());

    // Back again, and a new key in the past: the recorded future is gone, the run goes its own way.
    for (int i = 0; i < 10; ++i)
        session.StepBack();
    EXPECT_TRUE(session.InThePast());
    KeyIndex2 = 0;
    KeyIndex1 = 12;
    session.StepInto();
    EXPECT_FALSE(session.InThePast());
}

TEST_F(SessionReverseTest, ReverseContinueFindsTheEarlierHitsOneByOne)
{
    std::mt19937 random(11);
    for (int i = 0; i < 10; ++i) {
        Keys(random);
        session.Run(1 + random() % 30000);
    }
    const int id = session.Watchpoints().Add(0x0080, 0x00FF, WatchKind::Write);
    std::vector<Seen> hits;
    for (int i = 0; i < 400 && hits.size() < 8; ++i) {
        const StopReason stop = session.Run(1 + random() % 20000);
        // Keys pressed at a moment are part of it, as the history keeps them: they are pressed
        // before the moment is kept.
        if (i % 3 == 0)
            Keys(random);
        if (stop.Kind == StopKind::Watchpoint)
            hits.push_back({session.Now().Step, Image()});
    }
    ASSERT_EQ(hits.size(), 8u);
    EXPECT_EQ(session.Watchpoints().Find(id)->Hits, 8);
    // From the last hit back to each one before it; every write stopped the run, so there is no
    // other hit between them.
    for (size_t i = hits.size() - 1; i-- > 0;) {
        const StopReason stop = session.ReverseContinue();
        ASSERT_EQ(stop.Kind, StopKind::Watchpoint) << i;
        EXPECT_TRUE(stop.Write);
        ASSERT_EQ(session.Now().Step, hits[i].step) << i;
        ExpectMachine(hits[i].image, "hit", int(i));
    }
    EXPECT_EQ(session.Watchpoints().Find(id)->Hits, 8) << "running backwards counts no hits";
}

} // namespace
