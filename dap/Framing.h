// The Debug Adapter Protocol's framing: "Content-Length: N" headers, an empty line, then N bytes of
// JSON. The reader takes bytes as they arrive, from a pipe or a socket, and hands out whole messages;
// a fault in the framing ends the connection, since nothing after it can be trusted to line up.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Dap {

// The largest message taken; a client that sends more is ended rather than buffered without limit.
inline constexpr size_t MaxMessageBytes = size_t(16) << 20;
// A header section longer than this without its empty line is not the protocol.
inline constexpr size_t MaxHeaderBytes = 4096;

class MessageReader {
public:
    void Feed(std::string_view bytes) { buffer_.append(bytes); }

    // The next whole message, or nothing while it is still arriving or after a fault.
    std::optional<nlohmann::json> Next();

    // Set once the stream cannot be read further; says why.
    const std::string& Fault() const { return fault_; }

private:
    std::optional<nlohmann::json> Failed(std::string why);

    std::string buffer_;
    std::string fault_;
};

// A message framed for sending.
std::string Frame(const nlohmann::json& message);

} // namespace Dap
