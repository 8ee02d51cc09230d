#include "DeviceHost.h"

#include "core/Cpu.h"
#include "core/Def.h"
#include "debugger/Numbers.h"
#include "host/Warning.h"
#include "session/Settings.h"
#include "session/Startup.h"

#include <QDir>
#include <algorithm>
#include <cstring>

std::string DeviceHost::Launch(const nlohmann::json& arguments, Dap::Program& program)
{
    Dap::FirmwareImage image;
    if (std::string error = Dap::ReadProgram(arguments, true, image, program); !error.empty())
        return error;
    // The warnings of start-up go to the debug console; the session goes on, as the window does.
    SetWarningFunction([this](const QString& text) { say(text.toStdString()); });
    const std::string folder = arguments.value("folder", "");
    ClearMachine();
    if (!folder.empty()) {
        // The folder's own files only: its settings and its ram.bin (a rom.bin there is replaced by
        // the launched firmware below).
        if (!QDir::setCurrent(QString::fromStdString(folder)))
            return "cannot enter the folder " + folder;
        inFolder = true;
        ramImage = CreateMachine();
        SetRadix(ReadDebuggerRadix());
    } else {
        SetRamSize(MinRamSize);
    }
    ReleaseKeysAndRunFreely();
    // A ROM image lies from address 0; a program assembled for the RAM is loaded there.
    for (size_t i = 0; i < image.Bytes.size(); ++i) {
        const uint32_t address = image.Base + i;
        if (address < RomEnd || address <= RamTop)
            Memory[address] = image.Bytes[i];
    }
    PowerOn();
    if (image.Base >= RomEnd)
        PC.SetWord(image.Base); // a RAM program starts at its first byte
    return "";
}

std::string DeviceHost::Attach(const nlohmann::json&, Dap::Program&)
{
    return "pv27-dap starts a firmware with launch; to debug the window's device, start pv27 with "
           "--dap-port PORT and attach to that port";
}

void DeviceHost::Disconnect(bool)
{
    // The run folder keeps its RAM as when the window closes; without a folder nothing is written.
    if (inFolder)
        CloseMachine(ramImage);
    inFolder = false;
}
