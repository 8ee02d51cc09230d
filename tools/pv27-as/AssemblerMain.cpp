// The command line of pv27-as: reading the source, reporting, and writing the image and the
// listing only when the whole source assembled.
#include "AssemblerMain.h"

#include "toolchain/FirmwareAsm.h"
#include "fileio/SaveFile.h"
#include "tools/cli/CommandLine.h"

#include <filesystem>
#include <optional>
#include <vector>
#include <ostream>

namespace {

// Also serves as the error message when the source or the -o option is missing.
constexpr const char* Usage =
    "usage: pv27-as SOURCE -o IMAGE [--rom] [--list LISTING] [--symbols SYMBOLS] [--lines LINES]";
constexpr const char* Help =
    "  -o IMAGE           the memory image: from the lowest address written to the highest\n"
    "  --rom              write the image from address 0, as rom.bin is loaded\n"
    "  --list LISTING     a listing: line numbers, addresses, words, macro expansions, symbol table\n"
    "  --symbols SYMBOLS  the labels as rom.sym, for the debugger, pv27-run --trace and pv27-dis\n"
    "  --lines LINES      the line of every instruction: \"ADDRESS LINE FILE\" lines\n"
    "The language: constants (NAME = value, .equ), expressions with C's operators, 'c' characters,\n"
    "0x/0o prefixes and 10. decimals, local labels (1$:), .macro/.endm, .if/.ifdef/.ifndef/.else/.endif,\n"
    "and the directives .org .word .byte .ascii .asciz .even .blkb .blkw .radix .include;\n"
    "docs/assembler.md describes it, docs/firmware.md the machine.";

// The names are views, so the argument text must outlive the options. An empty optional means the
// option was not given.
struct AsOptions {
    std::optional<std::string_view> source, output, list, symbols, lines;
    bool rom = false;
};

// The first four must stay in the order of the slots array in ParseArguments, which is indexed by
// position here. --rom has no slot and so comes last.
constexpr Cli::OptionDef OptionDefs[] = {
    {"--output", true, "-o"}, {"--list", true}, {"--symbols", true}, {"--lines", true}, {"--rom", false}};

// Returns the message to show, or nothing when the command line is good. After a message, options
// may be partly filled and should not be used.
std::optional<std::string> ParseArguments(std::span<const std::string_view> args, AsOptions& options)
{
    for (const Cli::Argument& arg : Cli::ReadArguments(args, OptionDefs)) {
        const std::string name(arg.Name);
        if (arg.Fault == Cli::Problem::UnknownOption)
            return "unknown option " + name;
        // Handled before the value check, because it takes no value, and before the slot lookup,
        // because its position 4 is past the last slot. Giving it twice does no harm.
        if (arg.Def && arg.Def->Name == "--rom") {
            options.rom = true;
            continue;
        }
        // An empty value, as in --list "", is refused like a missing one, so no empty path gets as
        // far as the file checks.
        if (arg.Fault == Cli::Problem::MissingValue || (arg.Def && arg.Value.empty()))
            return "option " + name + " needs a file name";
        if (!arg.Def) {
            if (options.source)
                return "more than one source given";
            options.source = arg.Name;
            continue;
        }
        std::optional<std::string_view>* slots[] = {&options.output, &options.list, &options.symbols, &options.lines};
        // Def points into OptionDefs, so the difference is the option's position: --symbols is at
        // 2 and fills slots[2].
        std::optional<std::string_view>& slot = *slots[arg.Def - OptionDefs];
        // -o and --output share a slot, so giving both is refused too, rather than letting the
        // last one win.
        if (slot)
            return "option " + name + " given twice";
        slot = arg.Value;
    }
    if (!options.source || !options.output)
        return std::string(Usage);
    return std::nullopt;
}

// Asks the file system, so two spellings of a path or a link to the same file count as equal. An
// error counts as different; files that do not exist yet must be compared by name instead.
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

int Fail(std::ostream& err, const std::string& message) { return Cli::Fail(err, "pv27-as", message); }

// One line and status 1: the source was good, an output could not be saved (its old file stays).
int WriteFailure(std::ostream& err, std::string_view file, const std::string& error)
{
    err << "pv27-as: cannot write " << file << ": " << error << '\n';
    return 1;
}

} // namespace

int AssemblerMain(std::span<const std::string_view> args, std::ostream& out, std::ostream& err)
{
    // Comes before parsing, so that help is given even when the source and -o are missing.
    if (Cli::AsksForHelp(args)) {
        out << Usage << '\n'
            << Help << '\n';
        return 0;
    }
    AsOptions options;
    if (const auto message = ParseArguments(args, options))
        return Fail(err, *message);
    const std::filesystem::path sourcePath(*options.source);
    const std::filesystem::path imagePath(*options.output);
    const auto pathOf = [](const std::optional<std::string_view>& name) {
        return name ? std::optional(std::filesystem::path(*name)) : std::nullopt;
    };
    const std::optional<std::filesystem::path> listPath = pathOf(options.list), symbolsPath = pathOf(options.symbols),
                                               linesPath = pathOf(options.lines);
    // The outputs, each a different file and none of them a source file.
    std::vector<std::filesystem::path> outputs{imagePath};
    for (const auto& path : {listPath, symbolsPath, linesPath})
        if (path)
            outputs.push_back(*path);
    // Checked before anything is read or written, so a slip such as naming the source after -o
    // costs nothing.
    for (const std::filesystem::path& output : outputs)
        if (SameFile(sourcePath, output))
            return Fail(err, "an output file would replace the source " + std::string(*options.source));
    // Both comparisons are needed: the normalized names catch out.bin and ./out.bin when neither
    // exists yet, and SameFile catches existing files reached through different paths.
    for (size_t a = 0; a < outputs.size(); ++a)
        for (size_t b = a + 1; b < outputs.size(); ++b)
            if (outputs[a].lexically_normal() == outputs[b].lexically_normal() || SameFile(outputs[a], outputs[b]))
                return Fail(err, "the image, the listing, the symbols and the lines need different files");

    const std::string name(*options.source);
    std::string problem;
    const auto source = ReadSourceFile(name, problem);
    if (!source)
        return Fail(err, problem);

    // The last argument is true only with --list, the one case in which image.Listing is used
    // below.
    const SourceImage image = AssembleSourceFile(*source, name, listPath.has_value());
    if (!image.Errors.empty()) {
        for (const SourceMessage& e : image.Errors) {
            // A message without a file name belongs to the source named on the command line.
            err << (e.File.empty() ? name : e.File) << ':' << e.Line << ':' << e.Column << ": " << e.Text << '\n';
            // Columns count from 1, so column 5 puts four spaces before the caret, after the same
            // indent as the source line. A column below 1 has no place to mark, and subtracting
            // from it would ask for an enormous string.
            if (!e.Source.empty() && e.Column >= 1)
                err << "    " << e.Source << "\n    " << std::string(size_t(e.Column - 1), ' ') << "^\n";
        }
        // ErrorCount can exceed the messages kept: 120 errors with 100 kept reports 20 more. The
        // comparison also keeps the unsigned subtraction from wrapping.
        if (image.ErrorCount > image.Errors.size())
            err << name << ": " << image.ErrorCount - image.Errors.size() << " more errors not shown\n";
        return 1;
    }
    // These names are known only after assembly, so the outputs are checked a second time here,
    // still before the first write.
    for (const std::string& file : image.Files)
        for (const std::filesystem::path& output : outputs)
            if (SameFile(file, output))
                return Fail(err, "an output file would replace the source " + file);
    // Past this point there is at least one byte, which the last address in the --rom message
    // below relies on.
    if (image.Bytes.empty()) {
        err << name << ": the source writes no bytes; nothing to put into an image\n";
        return 1;
    }

    // Declared outside the branch because written may point to it until the image is saved.
    std::vector<uint8_t> romBytes;
    const std::vector<uint8_t>* written = &image.Bytes;
    if (options.rom) {
        // The sum is the address after the last byte, so an image may end exactly at RomImageEnd:
        // 16 bytes from 1FF0 fit, 17 do not.
        if (uint32_t(image.Base) + image.Bytes.size() > RomImageEnd)
            return Fail(err, "--rom: the image reaches " + SourceNumberText(image.Base + image.Bytes.size() - 1, 16) +
                                 " (hexadecimal), past the ROM's end at 1FFF");
        // Zeros fill the space below the image, so each byte's offset in the file equals its
        // address: 16 bytes based at 0100 give a file of 256 + 16 = 272 bytes.
        romBytes.assign(image.Base, 0);
        romBytes.insert(romBytes.end(), image.Bytes.begin(), image.Bytes.end());
        written = &romBytes;
        // The low two bits stand for the PC and the next two for the PSW, and a half-written word
        // counts as missing: 0x07 has its PC but is reported as lacking its PSW. This is only a
        // warning, and the image is still written.
        if ((image.ResetVectorWritten & 0x0F) != 0x0F) {
            const bool pc = (image.ResetVectorWritten & 0x03) == 0x03, psw = (image.ResetVectorWritten & 0x0C) == 0x0C;
            err << "pv27-as: warning: the reset vector is not written: "
                << (!pc && !psw ? "neither its PC at 0000 nor its PSW at 0002"
                    : !pc       ? "its PC at 0000 is missing"
                                : "its PSW at 0002 is missing")
                << " (.org 0 then .word start, 0)\n";
        }
    } else if (image.Base > 0 && image.Base < RomImageEnd) {
        // An image based at 0 needs no warning, and one at or above RomImageEnd is not meant for
        // the ROM. One based at 0100 would land 0100 too low.
        err << "pv27-as: warning: the image starts at " << SourceNumberText(image.Base, 16, 4)
            << " (hexadecimal) in the ROM area, but as rom.bin it would load at 0000; --rom writes it from 0000\n";
    }

    // Each file is replaced only once it is whole on the disk; a device or /dev/stdout is written to.
    const std::string_view bytes(reinterpret_cast<const char*>(written->data()), written->size());
    // An empty string from SaveFile means success. The files are saved one after another, so when
    // a later one fails, those before it have already been replaced.
    if (const std::string error = SaveFile(imagePath.string(), bytes); !error.empty())
        return WriteFailure(err, *options.output, error);
    if (listPath) {
        if (const std::string error = SaveFile(listPath->string(), image.Listing); !error.empty())
            return WriteFailure(err, *options.list, error);
    }
    if (symbolsPath) {
        // Only the file name goes into the heading, so the text does not depend on the folder the
        // source was named with.
        const std::string text =
            SymbolFileText(image.Labels, image.Radix, "symbols of " + std::filesystem::path(name).filename().string());
        if (const std::string error = SaveFile(symbolsPath->string(), text); !error.empty())
            return WriteFailure(err, *options.symbols, error);
    }
    if (linesPath) {
        std::string text = "; lines of " + std::filesystem::path(name).filename().string() +
                           ": ADDRESS (hexadecimal) LINE FILE, one per instruction\n";
        // Addresses are hexadecimal here whatever radix the source uses, unlike the symbols, which
        // follow image.Radix. The file name comes last, so one with spaces can still be read as
        // the rest of the line.
        for (const SourceLocation& at : image.Lines)
            text += SourceNumberText(at.Address, 16, 4) + ' ' + std::to_string(at.Line) + ' ' + at.File + '\n';
        if (const std::string error = SaveFile(linesPath->string(), text); !error.empty())
            return WriteFailure(err, *options.lines, error);
    }
    // Warnings do not change the status; they appear only on err.
    return 0;
}
