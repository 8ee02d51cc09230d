#include "FirmwareListing.h"

#include "FirmwareAsm.h"

namespace {

constexpr int WordsPerRow = 3; // as many as one instruction has

int DigitsOf(uint32_t value, int radix) { return int(SourceNumberText(value, radix).size()); }

// The data of one row, at most a row's width: words when the line makes words, else bytes.
std::string DataText(const ListedLine& line, size_t& next, size_t width)
{
    const int wordDigits = DigitsOf(0xFFFF, line.Radix);
    const int byteDigits = DigitsOf(0xFF, line.Radix);
    std::string text;
    if (line.Words) {
        for (int k = 0; k < WordsPerRow && next + 1 < line.Bytes.size(); ++k, next += 2) {
            if (!text.empty())
                text += ' ';
            text += SourceNumberText(uint32_t(line.Bytes[next] | line.Bytes[next + 1] << 8), line.Radix, wordDigits);
        }
    } else {
        while (next < line.Bytes.size() && text.size() + size_t(byteDigits) + (text.empty() ? 0 : 1) <= width) {
            if (!text.empty())
                text += ' ';
            text += SourceNumberText(line.Bytes[next++], line.Radix, byteDigits);
        }
    }
    return text;
}

} // namespace

std::string ListingText(const std::vector<ListedLine>& lines, const std::vector<std::string_view>& source)
{
    std::string out;
    for (size_t n = 0; n < lines.size() && n < source.size(); ++n) {
        const ListedLine& line = lines[n];
        const int wordDigits = DigitsOf(0xFFFF, line.Radix);
        const size_t width = size_t(WordsPerRow * (wordDigits + 1) - 1);
        size_t next = 0;
        bool first = true;
        do {
            std::string row;
            if (line.HasAddress || !line.Bytes.empty())
                row = SourceNumberText(uint16_t(line.Address + next), line.Radix, wordDigits);
            row.resize(size_t(wordDigits) + 2, ' ');
            row += DataText(line, next, width);
            if (first) {
                row.resize(size_t(wordDigits) + 2 + width + 2, ' ');
                row += source[n];
            }
            row.erase(row.find_last_not_of(' ') + 1);
            out += row;
            out += '\n';
            first = false;
        } while (next < line.Bytes.size() && !(line.Words && next + 1 >= line.Bytes.size()));
    }
    return out;
}
