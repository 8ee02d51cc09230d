// pv27-dap's device: the firmware a launch names, in a machine of its own that no window shows,
// started in a run folder or in none.
#pragma once

#include "dap/ProgramFiles.h"
#include "dap/Session.h"
#include "session/MemoryImages.h"

#include <functional>
#include <string>

class DeviceHost final : public Dap::Host {
public:
    // Messages for the client's debug console (the warnings of start-up and close).
    explicit DeviceHost(std::function<void(const std::string&)> say) : say(std::move(say)) {}

    std::string Launch(const nlohmann::json& arguments, Dap::Program& program) override;
    std::string Attach(const nlohmann::json& arguments, Dap::Program& program) override;
    void Disconnect(bool terminate) override;

private:
    std::function<void(const std::string&)> say;
    bool inFolder = false;
    RamImageState ramImage = RamImageState::Missing;
};
