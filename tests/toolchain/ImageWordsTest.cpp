// The toolchain lists and assembles files without the machine: whatever the machine holds, a
// listing of an image reads the same and the machine is left as it was.
#include "DebuggerFixture.h"

#include "core/Bus.h"
#include "toolchain/FirmwareAsm.h"
#include "toolchain/ImageWords.h"
#include "toolchain/Pdp11list.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

using ImageWordsTest = DebuggerTest;

// mov #1234,r0 at 00FC, then the four I/O register words, then nop.
const std::vector<uint8_t> Bytes = {0xC0, 0x15, 0x34, 0x12, 0x11, 0x11, 0x22, 0x22,
                                    0x33, 0x33, 0x44, 0x44, 0xA0, 0x00};

std::string ListAll(const ImageWords& image)
{
    std::string text;
    for (uint32_t a = image.Base(); a < image.End();) {
        uint16_t next = 0;
        text += ListingLine(image, uint16_t(a), next) + '\n';
        a = next;
    }
    return text;
}

TEST_F(ImageWordsTest, TheProcessorsViewHidesTheImageAtTheIoRegistersOnly)
{
    const ImageWords image(0x00FC, Bytes);
    EXPECT_EQ(image.ReadWord(0x00FC), 0x15C0);
    EXPECT_EQ(image.ReadWord(0x0100), 0x0000); // keyboard port, no key held
    EXPECT_EQ(image.ReadWord(0x0102), 0x0000);
    EXPECT_EQ(image.ReadWord(0x0104), ControlAfterReset);
    EXPECT_EQ(image.ReadWord(0x0106), 0x0000);
    EXPECT_EQ(image.ReadWord(0x0108), 0x00A0);
    EXPECT_EQ(image.ReadWord(0x010A), 0x0000); // past the image
    EXPECT_EQ(image.ReadWord(0x00FA), 0x0000); // before it
    EXPECT_EQ(image.Word(0x0104), 0x3333);     // the image's own word
    EXPECT_EQ(image.Byte(0x0109), 0x00);
}

TEST_F(ImageWordsTest, ListingsAndAssemblyLeaveTheMachineAlone)
{
    const ImageWords image(0x00FC, Bytes);
    const std::string listing = ListAll(image);
    const std::string source = SourceListing(image, 0x00FC, image.End());

    // A machine in any other state: memory, registers, RAM size and cursor all different.
    std::memset(Memory, 0xAA, sizeof Memory);
    ControlRegister.SetWord(0x0C00);
    KeyIndex1 = 5;
    SetRamSize(MinRamSize);
    EffectiveAddress = 0x1234;
    AsmLine = "clr r1";
    const std::vector<uint8_t> memoryBefore(Memory, Memory + sizeof Memory);

    EXPECT_EQ(ListAll(image), listing);
    EXPECT_EQ(SourceListing(image, 0x00FC, image.End()), source);
    std::vector<uint16_t> words;
    EXPECT_TRUE(AssembleSourceLine("mov #5,r2", 0x3000, 16, words));
    EXPECT_EQ(AssembleSource(".org 2000\nstart: br start\n").Bytes, (std::vector<uint8_t>{0xFF, 0x01}));

    EXPECT_EQ(EffectiveAddress, 0x1234);
    EXPECT_EQ(AsmLine, "clr r1");
    EXPECT_EQ(ControlRegister.Word(), 0x0C00);
    EXPECT_TRUE(std::vector<uint8_t>(Memory, Memory + sizeof Memory) == memoryBefore);
    EXPECT_EQ(listing, "00FC: 15C0 1234       mov   #1234,r0\n"
                       "0100: 0000            halt\n"
                       "0102: 0000            halt\n"
                       "0104: 0500            blt   0106\n"
                       "0106: 0000            halt\n"
                       "0108: 00A0            nop\n");
}

} // namespace
