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

constexpr const char* Usage = "usage: pv27-as SOURCE -o IMAGE [--list LISTING] [--symbols SYMBOLS]";

struct AsOptions {
    std::optional<std::string_view> source, output, list, symbols;
};

constexpr Cli::OptionSpec OptionSpecs[] = {{"--output", true, "-o"}, {"--list", true}, {"--symbols", true}};

std::optional<std::string> ParseArguments(std::span<const std::string_view> args, AsOptions& options)
{
    for (const Cli::Argument& arg : Cli::ReadArguments(args, OptionSpecs)) {
        const std::string name(arg.Name);
        if (arg.Fault == Cli::Problem::UnknownOption)
            return "unknown option " + name;
        if (arg.Fault == Cli::Problem::MissingValue || (arg.Spec && arg.Value.empty()))
            return "option " + name + " needs a file name";
        if (!arg.Spec) {
            if (options.source)
                return "more than one source given";
            options.source = arg.Name;
            continue;
        }
        std::optional<std::string_view>* slots[] = {&options.output, &options.list, &options.symbols};
        std::optional<std::string_view>& slot = *slots[arg.Spec - OptionSpecs];
        if (slot)
            return "option " + name + " given twice";
        slot = arg.Value;
    }
    if (!options.source || !options.output)
        return std::string(Usage);
    return std::nullopt;
}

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
    if (Cli::AsksForHelp(args)) {
        out << Usage << '\n';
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
    const std::optional<std::filesystem::path> listPath = pathOf(options.list), symbolsPath = pathOf(options.symbols);
    // The outputs, each a different file and none of them a source file.
    std::vector<std::filesystem::path> outputs{imagePath};
    for (const auto& path : {listPath, symbolsPath})
        if (path)
            outputs.push_back(*path);
    for (const std::filesystem::path& output : outputs)
        if (SameFile(sourcePath, output))
            return Fail(err, "an output file would replace the source " + std::string(*options.source));
    for (size_t a = 0; a < outputs.size(); ++a)
        for (size_t b = a + 1; b < outputs.size(); ++b)
            if (outputs[a].lexically_normal() == outputs[b].lexically_normal() || SameFile(outputs[a], outputs[b]))
                return Fail(err, "the image, the listing and the symbols need different files");

    const std::string name(*options.source);
    std::string problem;
    const auto source = ReadSourceFile(name, problem);
    if (!source)
        return Fail(err, problem);

    const SourceImage image = AssembleSourceFile(*source, name, listPath.has_value());
    if (!image.Errors.empty()) {
        for (const SourceMessage& e : image.Errors)
            err << (e.File.empty() ? name : e.File) << ':' << e.Line << ':' << e.Column << ": " << e.Text << '\n';
        if (image.ErrorCount > image.Errors.size())
            err << name << ": " << image.ErrorCount - image.Errors.size() << " more errors not shown\n";
        return 1;
    }
    for (const std::string& file : image.Files)
        for (const std::filesystem::path& output : outputs)
            if (SameFile(file, output))
                return Fail(err, "an output file would replace the source " + file);
    if (image.Bytes.empty()) {
        err << name << ": the source writes no bytes; nothing to put into an image\n";
        return 1;
    }

    // Each file is replaced only once it is whole on the disk; a device or /dev/stdout is written to.
    const std::string_view bytes(reinterpret_cast<const char*>(image.Bytes.data()), image.Bytes.size());
    if (const std::string error = SaveFile(imagePath.string(), bytes); !error.empty())
        return WriteFailure(err, *options.output, error);
    if (listPath) {
        if (const std::string error = SaveFile(listPath->string(), image.Listing); !error.empty())
            return WriteFailure(err, *options.list, error);
    }
    if (symbolsPath) {
        const std::string text =
            SymbolFileText(image.Labels, image.Radix, "symbols of " + std::filesystem::path(name).filename().string());
        if (const std::string error = SaveFile(symbolsPath->string(), text); !error.empty())
            return WriteFailure(err, *options.symbols, error);
    }
    return 0;
}
