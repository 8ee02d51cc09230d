/*
 * Converts bytes to padded Base64 text and back; decoding gives nullopt for text it cannot decode.
 */
#include "Base64.h"

namespace Dap {

namespace {

constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Sextet(char c)
{
    const size_t at = Alphabet.find(c);
    return at == std::string_view::npos ? -1 : int(at);
}

} // namespace

std::string EncodeBase64(const std::vector<uint8_t>& bytes)
{
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        uint32_t v = uint32_t(bytes[i]) << 16;
        if (n > 1)
            v |= uint32_t(bytes[i + 1]) << 8;
        if (n > 2)
            v |= bytes[i + 2];
        // n bytes fill n + 1 sextets and '=' takes the rest: the single byte 0x4D makes v
        // 0x4D0000, sextets 19 and 16, hence "TQ==".
        for (size_t k = 0; k < 4; ++k)
            out += k <= n ? Alphabet[(v >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> DecodeBase64(std::string_view text)
{
    while (!text.empty() && text.back() == '=')
        text.remove_suffix(1);
    // A lone last character carries 6 bits, too few for a byte; remainders 2 and 3 end in one and
    // two bytes.
    if (text.size() % 4 == 1)
        return std::nullopt;
    std::vector<uint8_t> out;
    uint32_t v = 0;
    int bits = 0;
    for (char c : text) {
        const int s = Sextet(c);
        if (s < 0)
            return std::nullopt;
        // Bytes already stored may shift out of the top, since at most 12 low bits are still
        // needed.
        v = (v << 6) | uint32_t(s);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(uint8_t(v >> bits));
        }
    }
    return out;
}

} // namespace Dap
