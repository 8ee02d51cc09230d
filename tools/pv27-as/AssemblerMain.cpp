// The command line of pv27-as: reading the source, reporting, and writing the image and the
// listing only when the whole source assembled.
#include "AssemblerMain.h"

#include "toolchain/FirmwareAsm.h"
#include "tools/cli/CommandLine.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <ostream>
#include <random>

namespace {

constexpr const char* Usage = "usage: pv27-as SOURCE -o IMAGE [--list LISTING]";
constexpr size_t MaxErrorsShown = 100;

struct AsOptions {
    std::optional<std::string_view> source, output, list;
};

constexpr Cli::OptionSpec OptionSpecs[] = {{"--output", true, "-o"}, {"--list", true}};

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
        std::optional<std::string_view>& slot = arg.Spec == &OptionSpecs[0] ? options.output : options.list;
        if (slot)
            return "option " + name + " given twice";
        slot = arg.Value;
    }
    if (!options.source || !options.output)
        return std::string(Usage);
    return std::nullopt;
}

// Writes bytes to a new file beside path, to be renamed over it once everything is written, so
// that a failure never leaves a half-written image under the real name.
std::optional<std::filesystem::path> WriteTemporary(const std::filesystem::path& path, std::string_view bytes)
{
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::filesystem::path temporary = path;
        temporary += ".tmp" + std::to_string(random() % 1000000);
        // "x": never take over a file that already exists under that name.
        std::FILE* file = std::fopen(temporary.c_str(), "wbx");
        if (!file)
            continue;
        const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        const bool closed = std::fclose(file) == 0;
        if (written && closed)
            return temporary;
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return std::nullopt;
    }
    return std::nullopt;
}

bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

int Fail(std::ostream& err, const std::string& message) { return Cli::Fail(err, "pv27-as", message); }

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
    const std::optional<std::filesystem::path> listPath =
        options.list ? std::optional(std::filesystem::path(*options.list)) : std::nullopt;
    if (SameFile(sourcePath, imagePath) || (listPath && SameFile(sourcePath, *listPath)))
        return Fail(err, "an output file would replace the source " + std::string(*options.source));
    if (listPath && (imagePath.lexically_normal() == listPath->lexically_normal() || SameFile(imagePath, *listPath)))
        return Fail(err, "the image and the listing need two different files");

    const std::string name(*options.source);
    std::string problem;
    const auto source = ReadSourceFile(name, problem);
    if (!source)
        return Fail(err, problem);

    const SourceImage image = AssembleSourceFile(*source, name, listPath.has_value());
    if (!image.Errors.empty()) {
        for (size_t k = 0; k < image.Errors.size() && k < MaxErrorsShown; ++k) {
            const SourceMessage& e = image.Errors[k];
            err << (e.File.empty() ? name : e.File) << ':' << e.Line << ':' << e.Column << ": " << e.Text << '\n';
        }
        if (image.Errors.size() > MaxErrorsShown)
            err << name << ": " << image.Errors.size() - MaxErrorsShown << " more errors not shown\n";
        return 1;
    }
    for (const std::string& file : image.Files) {
        if (SameFile(file, imagePath) || (listPath && SameFile(file, *listPath)))
            return Fail(err, "an output file would replace the source " + file);
    }
    if (image.Bytes.empty()) {
        err << name << ": the source writes no bytes; nothing to put into an image\n";
        return 1;
    }

    const std::string_view bytes(reinterpret_cast<const char*>(image.Bytes.data()), image.Bytes.size());
    const auto imageTemporary = WriteTemporary(imagePath, bytes);
    if (!imageTemporary)
        return Fail(err, "cannot write " + std::string(*options.output));
    std::optional<std::filesystem::path> listTemporary;
    if (listPath) {
        listTemporary = WriteTemporary(*listPath, image.Listing);
        if (!listTemporary) {
            std::error_code ignored;
            std::filesystem::remove(*imageTemporary, ignored);
            return Fail(err, "cannot write " + std::string(*options.list));
        }
    }
    std::error_code error;
    std::filesystem::rename(*imageTemporary, imagePath, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(*imageTemporary, ignored);
        if (listTemporary)
            std::filesystem::remove(*listTemporary, ignored);
        return Fail(err, "cannot write " + std::string(*options.output));
    }
    if (listTemporary) {
        std::filesystem::rename(*listTemporary, *listPath, error);
        if (error) {
            std::error_code ignored;
            std::filesystem::remove(*listTemporary, ignored);
            return Fail(err, "cannot write " + std::string(*options.list));
        }
    }
    return 0;
}
