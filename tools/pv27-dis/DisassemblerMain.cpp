// The command line of pv27-dis: reading an image file and printing it as the debug window lists
// memory, or as a pv27-as source of its own bytes.
#include "DisassemblerMain.h"

#include "core/Def.h"
#include "debugger/Numbers.h"
#include "debugger/Symbols.h"
#include "toolchain/Pdp11list.h"
#include "tools/cli/CommandLine.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr const char* Usage =
    "usage: pv27-dis IMAGE [--base ADDR] [--from ADDR] [--to ADDR] [--radix R] [--symbols FILE] [--source]";

struct DisOptions {
    std::string_view image;
    std::optional<std::string_view> base, from, to, radix, symbols;
    bool source = false; // a pv27-as source of the image's own bytes instead of the listing
};

// Digits of Radix only, as the debugger's number fields allow, and at most a word.
std::optional<uint16_t> ParseAddress(std::string_view text)
{
    if (text.empty() || text.size() > size_t(WordDigits))
        return std::nullopt;
    for (char c : text)
        if (DigitValue(c) >= Radix)
            return std::nullopt;
    const int32_t value = TextToNumber(text, Radix);
    if (value > 0xFFFF)
        return std::nullopt;
    return uint16_t(value);
}

std::optional<int> ParseRadix(std::string_view text)
{
    const auto value = text.size() <= 2 ? Cli::ParseDecimal(text, 16) : std::nullopt;
    if (!value || *value < 8)
        return std::nullopt;
    return int(*value);
}

// clang-format off
constexpr Cli::OptionDef OptionDefs[] = {{"--base"},    {"--from"},    {"--to"},
                                           {"--radix"},   {"--symbols"}, {"--source", false}};
// clang-format on

// Fills options; on a bad command line returns the message to show.
std::optional<std::string> ParseArguments(std::span<const std::string_view> args, DisOptions& options)
{
    bool haveImage = false;
    for (const Cli::Argument& arg : Cli::ReadArguments(args, OptionDefs)) {
        if (arg.Fault == Cli::Problem::UnknownOption)
            return "unknown option " + std::string(arg.Name);
        if (arg.Fault == Cli::Problem::MissingValue)
            return "option " + std::string(arg.Name) + " needs a value";
        if (!arg.Def) {
            if (haveImage)
                return "more than one image given";
            options.image = arg.Name;
            haveImage = true;
            continue;
        }
        std::optional<std::string_view>* slots[] = {&options.base, &options.from, &options.to, &options.radix,
                                                    &options.symbols};
        const size_t k = size_t(arg.Def - OptionDefs);
        if (k < std::size(slots))
            *slots[k] = arg.Value;
        else
            options.source = true;
    }
    if (!haveImage)
        return std::string(Usage);
    if (options.source && options.symbols)
        return std::string("--symbols names the listing's addresses; a --source listing has none");
    return std::nullopt;
}

// Reads at most limit + 1 bytes, enough to tell that a file is too large without loading it all.
std::optional<std::vector<uint8_t>> ReadImage(std::string_view path, size_t limit)
{
    std::ifstream file{std::string(path), std::ios::binary};
    if (!file)
        return std::nullopt;
    std::vector<uint8_t> bytes(limit + 1);
    file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    if (file.bad())
        return std::nullopt;
    bytes.resize(size_t(file.gcount()));
    return bytes;
}

int Fail(std::ostream& err, const std::string& message) { return Cli::Fail(err, "pv27-dis", message); }

} // namespace

int DisassemblerMain(std::span<const std::string_view> args, std::ostream& out, std::ostream& err)
{
    if (Cli::AsksForHelp(args)) {
        out << Usage << '\n';
        return 0;
    }
    DisOptions options;
    if (const auto message = ParseArguments(args, options))
        return Fail(err, *message);

    int radix = 16;
    if (options.radix) {
        const auto r = ParseRadix(*options.radix);
        if (!r)
            return Fail(err, "bad radix " + std::string(*options.radix) + " (8 to 16)");
        radix = *r;
    }
    SetRadix(radix);

    uint16_t addresses[3] = {0, 0, 0};
    const std::optional<std::string_view>* given[3] = {&options.base, &options.from, &options.to};
    const char* names[3] = {"--base", "--from", "--to"};
    for (int i = 0; i < 3; ++i) {
        if (!*given[i])
            continue;
        const auto a = ParseAddress(**given[i]);
        if (!a)
            return Fail(err, "bad address " + std::string(**given[i]) + " for " + names[i] + " in radix " +
                                 std::to_string(Radix));
        addresses[i] = *a;
    }
    const uint16_t base = addresses[0];
    if (base & 1)
        return Fail(err, "the base address must be even");
    if (base >= MemorySize)
        return Fail(err, "the base address lies above the memory");

    const auto image = ReadImage(options.image, MemorySize - base);
    if (!image)
        return Fail(err, "cannot read " + std::string(options.image));
    if (image->empty())
        return Fail(err, std::string(options.image) + " is empty");
    if (image->size() > MemorySize - base)
        return Fail(err, std::string(options.image) + " does not fit below " + WordToText(MemorySize, '0') +
                             " from " + WordToText(base, '0'));

    // A symbol file asked for must be there; its malformed lines are skipped, as the debugger does.
    SymbolTable symbols;
    if (options.symbols) {
        const std::string path(*options.symbols);
        SymbolFile file = ReadSymbolFile(path);
        if (file.Missing)
            return Fail(err, "cannot read " + path);
        if (!file.Problem.empty())
            return Fail(err, "the symbol file " + path + " " + file.Problem);
        if (const std::string warning = SymbolFileWarning(path, file); !warning.empty())
            err << "pv27-dis: " << warning << '\n';
        symbols = std::move(file.Table);
    }

    // The words as the processor of a machine just reset would read them, 0x100-0x107 included.
    const ImageWords words(base, *image);

    if (options.source) {
        // Only the image's own bytes: a source that pv27-as turns back into them.
        const uint32_t imageEnd = base + uint32_t(image->size());
        const uint32_t from = options.from ? std::max<uint32_t>(addresses[1] & 0xFFFEu, base) : base;
        const uint32_t to = options.to ? std::min<uint32_t>(addresses[2], imageEnd) : imageEnd;
        if (from >= to)
            return Fail(err, "no byte of the image lies between --from and --to");
        out << SourceListing(words, uint16_t(from), to);
        out.flush();
        return out ? 0 : Fail(err, "cannot write the source");
    }

    // Odd starts are made even, as the debug window does with its listing start.
    uint32_t address = options.from ? (addresses[1] & 0xFFFEu) : base;
    const uint32_t end = options.to ? addresses[2] : base + uint32_t(image->size());
    if (address >= end)
        return Fail(err, options.to ? "--from must lie below --to" : "--from lies past the end of the image");
    while (address < end) {
        uint16_t next = 0;
        if (const auto* names = symbols.NamesAt(uint16_t(address)))
            out << LabelLineText(*names) << '\n';
        out << ListingLine(words, uint16_t(address), next, &symbols) << '\n';
        if (next <= address)
            break; // wrapped past 0xFFFF
        address = next;
    }
    out.flush();
    return out ? 0 : Fail(err, "cannot write the listing");
}
