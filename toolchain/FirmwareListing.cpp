/*
 * Turns the recorded lines and symbols into a listing with fixed columns: line number, address,
 * data, source text. ListingText walks the lines in order and asks DataText for one row of data at
 * a time. The two share the position next: DataText moves it on, and the row loop tests it to see
 * whether the line needs another row. The symbol table follows only when there are symbols.
 */
#include "FirmwareListing.h"

#include "FirmwareAsm.h"

#include <algorithm>

namespace {

constexpr int WordsPerRow = 3; // as many as one instruction has
constexpr size_t LineNumberWidth = 6;

// Measured on the finished text, so the columns fit whatever form SourceNumberText gives a radix.
int DigitsOf(uint32_t value, int radix) { return int(SourceNumberText(value, radix).size()); }

// The data of one row, at most a row's width: words when the line makes words, else bytes.
std::string DataText(const ListedLine& line, size_t& next, size_t width)
{
    const int wordDigits = DigitsOf(0xFFFF, line.Radix);
    const int byteDigits = DigitsOf(0xFF, line.Radix);
    std::string text;
    if (line.Words) {
        // Takes whole words only. A single byte left over does not move next, so the row loop in
        // ListingText must end on it by itself.
        for (int k = 0; k < WordsPerRow && next + 1 < line.Bytes.size(); ++k, next += 2) {
            if (!text.empty())
                text += ' ';
            text += SourceNumberText(uint32_t(line.Bytes[next] | line.Bytes[next + 1] << 8), line.Radix, wordDigits);
        }
    } else {
        // If a word has 4 characters and a byte 2, width is 3 * 5 - 1 = 14 and five bytes fit: 10
        // digits and 4 spaces.
        while (next < line.Bytes.size() && text.size() + size_t(byteDigits) + (text.empty() ? 0 : 1) <= width) {
            if (!text.empty())
                text += ' ';
            text += SourceNumberText(line.Bytes[next++], line.Radix, byteDigits);
        }
    }
    return text;
}

} // namespace

std::string ListingText(const std::deque<ListedLine>& lines, const std::vector<std::string>& files,
                        const std::vector<ListedSymbol>& symbols, int radix)
{
    std::string out;
    int file = -1;
    for (const ListedLine& line : lines) {
        // Also true on the way back from an included file, so the includer's name is written
        // again.
        if (line.File != file) {
            file = line.File;
            if (size_t(file) < files.size() && !files[size_t(file)].empty())
                out += "; " + files[size_t(file)] + '\n';
        }
        const int wordDigits = DigitsOf(0xFFFF, line.Radix);
        const size_t width = size_t(WordsPerRow * (wordDigits + 1) - 1);
        size_t next = 0;
        bool first = true;
        // A line without bytes still gets one row; 8 bytes shown as words get two, of 6 and 2
        // bytes.
        do {
            std::string row;
            if (first) {
                row = std::to_string(line.Line);
                // The min keeps the unsigned difference from wrapping when the number is wider
                // than its column.
                row.insert(0, LineNumberWidth - std::min(LineNumberWidth, row.size()), ' ');
                row += line.Expansion ? '+' : ' ';
            }
            row.resize(LineNumberWidth + 2, ' ');
            if (line.HasAddress || !line.Bytes.empty())
                row += SourceNumberText(uint16_t(line.Address + next), line.Radix, wordDigits);
            row.resize(LineNumberWidth + 2 + size_t(wordDigits) + 2, ' ');
            row += DataText(line, next, width);
            if (first) {
                row.resize(LineNumberWidth + 2 + size_t(wordDigits) + 2 + width + 2, ' ');
                row += line.Text;
            }
            row.erase(row.find_last_not_of(' ') + 1);
            out += row;
            out += '\n';
            first = false;
        } while (next < line.Bytes.size() && !(line.Words && next + 1 >= line.Bytes.size()));
    }
    if (symbols.empty())
        return out;
    size_t nameWidth = 4;
    for (const ListedSymbol& symbol : symbols)
        nameWidth = std::max(nameWidth, symbol.Name.size());
    const int wordDigits = DigitsOf(0xFFFF, radix);
    // Pads to width and two spaces more, and never cuts a longer text.
    const auto column = [](std::string text, size_t width) {
        text.resize(std::max(width, text.size()) + 2, ' ');
        return text;
    };
    out += "\nSymbols (radix " + std::to_string(radix) + "):\n";
    out += column("name", nameWidth) + column("value", size_t(wordDigits)) + column("kind", 8) + "defined\n";
    for (const ListedSymbol& symbol : symbols)
        out += column(symbol.Name, nameWidth) + column(SourceNumberText(symbol.Value, radix, wordDigits), size_t(wordDigits)) +
               column(symbol.Constant ? "constant" : "label", 8) + symbol.Where + '\n';
    return out;
}
