/*
 * Turns the client's launch or attach arguments into a firmware image plus the symbols and line
 * map used to debug it. ReadProgram picks one of two paths: a source is assembled, which yields
 * bytes, labels and lines together, or a ROM image is loaded and its names and lines come from
 * separate files. The helpers share one convention, an error text on failure and an empty string
 * on success, and the first failure ends the read.
 */
#include "ProgramFiles.h"

#include "toolchain/FirmwareAsm.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace Dap {

namespace {

std::string ReadSymbols(const std::string& path, Program& program)
{
    SymbolFile file = ReadSymbolFile(path);
    if (file.Missing)
        return "no symbol file " + path;
    if (!file.Problem.empty())
        return file.Problem;
    program.Symbols = std::move(file.Table);
    return "";
}

std::string ReadLines(const std::string& path, Program& program)
{
    std::ifstream in(path);
    if (!in)
        return "cannot read the line file " + path;
    std::string error;
    // The third argument is the directory of the line file: "build/rom.lines" gives "build", a
    // bare file name gives an empty string.
    std::optional<LineMap> lines = LineMap::Read(in, error, std::filesystem::path(path).parent_path().string());
    if (!lines)
        return path + ": " + error;
    program.Lines = std::move(*lines);
    return "";
}

std::string Assemble(const std::string& path, FirmwareImage& image, Program& program)
{
    std::string problem;
    const std::optional<std::string> text = ReadSourceFile(path, problem);
    if (!text)
        return problem;
    const SourceImage assembled = AssembleSourceFile(*text, path, false);
    // One error is enough to refuse the source, before image or program is touched. The text lists
    // at most five, each as file:line:column, with the main path standing in where a message names
    // no file.
    if (!assembled.Errors.empty()) {
        std::string message = "the source does not assemble:";
        for (size_t i = 0; i < assembled.Errors.size() && i < 5; ++i) {
            const SourceMessage& e = assembled.Errors[i];
            message += "\n" + (e.File.empty() ? path : e.File) + ":" + std::to_string(e.Line) + ":" +
                       std::to_string(e.Column) + ": " + e.Text;
        }
        return message;
    }
    if (assembled.Bytes.empty())
        return path + ": the source writes no bytes";
    image.Base = assembled.Base;
    image.Bytes = assembled.Bytes;
    for (const SymbolEntry& label : assembled.Labels)
        program.Symbols.Add(label.Address, label.Name);
    for (const SourceLocation& at : assembled.Lines)
        program.Lines.Add(at.Address, at.File, at.Line);
    return "";
}

} // namespace

std::string ReadProgram(const nlohmann::json& arguments, bool needImage, FirmwareImage& image, Program& program)
{
    const std::string source = arguments.value("source", "");
    const std::string rom = arguments.value("rom", "");
    if (!source.empty() && !rom.empty())
        return "give \"source\" or \"rom\", not both";
    // The "symbols" and "lines" arguments are not read on this path, since the assembler supplies
    // both.
    if (!source.empty())
        return Assemble(source, image, program);
    if (rom.empty() && needImage)
        return "a launch needs \"source\" (a firmware source) or \"rom\" (a rom.bin)";
    if (!rom.empty()) {
        std::ifstream in(rom, std::ios::binary);
        if (!in)
            return "cannot read the ROM image " + rom;
        image.Base = 0;
        image.Bytes.assign(std::istreambuf_iterator<char>(in), {});
        // An image of exactly RomEnd bytes still fits; one byte more is refused.
        if (image.Bytes.size() > RomEnd)
            return rom + " is larger than the ROM (" + std::to_string(RomEnd) + " bytes)";
    }
    if (const std::string symbols = arguments.value("symbols", ""); !symbols.empty())
        if (std::string error = ReadSymbols(symbols, program); !error.empty())
            return error;
    if (const std::string lines = arguments.value("lines", ""); !lines.empty())
        if (std::string error = ReadLines(lines, program); !error.empty())
            return error;
    return "";
}

} // namespace Dap
