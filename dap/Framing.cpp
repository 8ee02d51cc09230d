/*
 * Cuts a byte stream into JSON messages by their Content-Length, and frames outgoing ones the same
 * way. Feed and Next share buffer_: an incomplete message stays there untouched, and Next reads
 * its headers again once more bytes have come. One Feed may bring several messages, so a caller
 * has to repeat Next until it returns nothing, then look at Fault to tell waiting from a broken
 * stream.
 */
#include "Framing.h"

#include <charconv>

namespace Dap {

namespace {

// Header names are case-insensitive; only Content-Length matters, others are skipped.
bool IsContentLength(std::string_view name)
{
    constexpr std::string_view Wanted = "content-length";
    if (name.size() != Wanted.size())
        return false;
    // std::tolower needs a value in the range of unsigned char, so a byte above 127 is converted
    // first.
    for (size_t i = 0; i < name.size(); ++i)
        if (char(std::tolower(static_cast<unsigned char>(name[i]))) != Wanted[i])
            return false;
    return true;
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

} // namespace

// The empty result lets Next return this call directly. The reason must not be empty, since a
// non-empty fault_ is what stops later calls.
std::optional<nlohmann::json> MessageReader::Failed(std::string why)
{
    fault_ = std::move(why);
    buffer_.clear();
    return std::nullopt;
}

std::optional<nlohmann::json> MessageReader::Next()
{
    if (!fault_.empty())
        return std::nullopt;
    const size_t end = buffer_.find("\r\n\r\n");
    if (end == std::string::npos) {
        if (buffer_.size() > MaxHeaderBytes)
            return Failed("a message header without its end");
        return std::nullopt;
    }
    std::optional<size_t> length;
    std::string_view headers(buffer_.data(), end);
    while (!headers.empty()) {
        const size_t lineEnd = headers.find("\r\n");
        const std::string_view line = headers.substr(0, lineEnd);
        // The last header has no line end of its own, because headers stops where the empty line's
        // "\r\n\r\n" begins.
        headers.remove_prefix(lineEnd == std::string_view::npos ? headers.size() : lineEnd + 2);
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos)
            return Failed("a malformed message header '" + std::string(line.substr(0, 80)) + "'");
        if (!IsContentLength(Trim(line.substr(0, colon))))
            continue;
        const std::string_view value = Trim(line.substr(colon + 1));
        size_t n = 0;
        const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        if (ec != std::errc() || ptr != value.data() + value.size() || value.empty())
            return Failed("a wrong Content-Length '" + std::string(value.substr(0, 40)) + "'");
        length = n;
    }
    if (!length)
        return Failed("a message without Content-Length");
    // Checked before waiting for the body, so an oversized message is refused from its header
    // alone.
    if (*length > MaxMessageBytes)
        return Failed("a message of " + std::to_string(*length) + " bytes, over the limit of " +
                      std::to_string(MaxMessageBytes));
    // For "Content-Length: 2", the empty line and "{}", end is 17 and start 21, so 23 bytes must
    // be buffered.
    const size_t start = end + 4;
    if (buffer_.size() - start < *length)
        return std::nullopt;
    // With exceptions off, broken JSON comes back as a discarded value, which is tested below.
    nlohmann::json message = nlohmann::json::parse(buffer_.begin() + std::ptrdiff_t(start),
                                                   buffer_.begin() + std::ptrdiff_t(start + *length), nullptr, false);
    buffer_.erase(0, start + *length);
    if (message.is_discarded() || !message.is_object())
        return Failed("a message that is not a JSON object");
    return message;
}

std::string Frame(const nlohmann::json& message)
{
    // Invalid UTF-8 is replaced, where the default handler would throw. The length is taken from
    // the finished text, in bytes.
    const std::string body = message.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

} // namespace Dap
