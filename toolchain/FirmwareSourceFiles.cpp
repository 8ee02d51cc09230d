// Taking in .include'd files happens once, before the passes: both passes then walk the same
// lines, and a fault of an .include line is kept on that line for the second pass to report in
// line order with every other message.
#include "FirmwareSourceFiles.h"
#include "Blanks.h"

#include "FirmwareExpr.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// The same path for the same file however it was written, to find a file that includes itself.
std::string Identity(const std::string& path)
{
    // Resolves links and relative parts as far as the path exists. The error code form does not
    // throw for a path the file system rejects; the purely textual form then has to do.
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(fs::path(path), error);
    return error ? fs::path(path).lexically_normal().string() : canonical.string();
}

// Builds the expanded source by recursion: Take splits one text into lines, IncludeLine recognises
// an include among them, and Include checks the named file and hands its text back to Take. The
// lines of the file thus land right after the line that names it.
class Expander {
public:
    Expander(ExpandedSource& out, const SourceFileReader& read) : out(out), read(read) {}
    void Take(std::string_view text, const std::string& path);

private:
    ExpandedSource& out;
    const SourceFileReader& read;
    std::vector<std::string> open; // identities of the files being taken in, the main one first
    // Counts a file again each time it is included, and does not fall when a file ends.
    size_t totalBytes = 0;

    // The file an .include line names (as written) when the line is one; problem and column
    // describe a malformed one.
    bool IncludeLine(std::string_view raw, std::string& name, std::string& problem, size_t& column) const;
    // Takes in the file that the .include line at index names, or notes there why not.
    void Include(size_t index, const std::string& name, size_t column);
};

// Returns true for a malformed include as well, with problem set, so the caller must look at
// problem before using name. The column is 0-based here; the callers add 1.
bool Expander::IncludeLine(std::string_view raw, std::string& name, std::string& problem, size_t& column) const
{
    const std::string text = SourceStatementText(raw);
    size_t i = SkipBlanks(text, 0);
    // In 'lab: .INCLUDE "a.asm"' this moves i from 0 to 5, where the directive starts.
    while (i < text.size() && IsNameStart(text[i])) { // labels before it
        const size_t stop = NameEnd(text, i);
        if (stop >= text.size() || text[stop] != ':')
            break;
        i = SkipBlanks(text, stop + 1);
    }
    const size_t stop = i < text.size() && text[i] == '.' ? NameEnd(text, i + 1) : i;
    std::string directive(text.substr(i, stop - i));
    for (char& c : directive)
        c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    if (directive != ".include")
        return false;
    column = stop;
    // Testing for a space is enough, since SourceStatementText has already turned tabs into
    // spaces.
    if (stop < text.size() && text[stop] != ' ') {
        problem = "space expected after .include";
        return true;
    }
    const size_t open = SkipBlanks(text, stop);
    column = open;
    if (open >= text.size() || text[open] != '"') {
        problem = "a file name in double quotes expected";
        return true;
    }
    // A backslash has no special meaning in a file name: the next quote ends it.
    const size_t close = text.find('"', open + 1);
    if (close == std::string::npos) {
        problem = "this string has no closing '\"'";
        return true;
    }
    // Offsets in text are valid in raw because SourceStatementText keeps one character per byte.
    // Taking the name from raw preserves a tab in it.
    name = raw.substr(open + 1, close - open - 1);
    if (name.empty()) {
        problem = "a file name in double quotes expected";
        return true;
    }
    if (const size_t rest = SkipBlanks(text, close + 1); rest < text.size()) {
        column = rest;
        problem = "unexpected text after the directive";
    }
    return true;
}

// The line at index must already be in out.Lines, because its File gives the folder to start from.
// Each refusal leaves a fault on that line and takes in nothing.
void Expander::Include(size_t index, const std::string& name, size_t column)
{
    const fs::path includer(out.Files[size_t(out.Lines[index].File)]);
    // From src/main.asm, "../inc/io.asm" becomes inc/io.asm. An absolute name replaces the
    // includer's folder.
    const std::string path = (includer.parent_path() / fs::path(name)).lexically_normal().string();
    const std::string identity = Identity(path);
    const auto fault = [&](std::string text) { out.IncludeFaults[index] = {int(column) + 1, std::move(text)}; };
    // Only files still open are compared, so including one file twice in a row is allowed.
    for (const std::string& file : open) {
        if (file == identity)
            return fault("\"" + name + "\" is already being included here (a file includes itself)");
    }
    // open also holds the main source: with a limit of 8, nine open entries are the main source
    // and eight nested files, and the next is refused.
    if (open.size() > size_t(MaxIncludeDepth))
        return fault("\"" + name + "\" would be nested deeper than " + std::to_string(MaxIncludeDepth) + " included files");
    if (out.Files.size() > size_t(MaxIncludedFiles))
        return fault("more than " + std::to_string(MaxIncludedFiles) +
                     " files are included in all; is a file included over and over?");
    std::error_code error;
    // Turns away a huge file before it is read. If the size cannot be found out, the check on the
    // text after reading decides.
    if (const uintmax_t size = fs::file_size(path, error); !error && totalBytes + size > MaxSourceBytes)
        return fault("with " + path + " the sources pass 16 MiB; no source is that long");
    std::string problem;
    const std::optional<std::string> text = read(path, problem);
    if (!text)
        return fault(problem.empty() ? "cannot read " + path : problem);
    if (totalBytes + text->size() > MaxSourceBytes)
        return fault("with " + path + " the sources pass 16 MiB; no source is that long");
    Take(*text, path);
}

void Expander::Take(std::string_view source, const std::string& path)
{
    totalBytes += source.size();
    // Must precede the scan, so that an include of this very file is recognised; the pop at the
    // end matches it.
    open.push_back(Identity(path));
    const int file = int(out.Files.size());
    out.Files.push_back(path);
    out.Texts.emplace_back(source);
    // From here on the view refers to the stored copy. Adding to a deque's end does not move its
    // elements, so the view survives the texts that nested calls add.
    source = out.Texts.back();
    int number = 0;
    size_t start = 0;
    // No line after the last line end.
    const size_t size = !source.empty() && source.back() == '\n' ? source.size() - 1 : source.size();
    // With "a\nb\n" size is 3 and the lines are "a" and "b". The <= lets an empty text give one
    // empty line.
    while (start <= size) {
        size_t stop = source.find('\n', start);
        if (stop == std::string_view::npos || stop > size)
            stop = size;
        ExpandedLine line{uint32_t(start), uint32_t(stop - start), file, ++number};
        // Drops the carriage return of a CR LF line end.
        if (line.Length > 0 && source[stop - 1] == '\r')
            --line.Length;
        start = stop + 1;
        std::string name;
        std::string problem;
        size_t column = 0;
        const bool include = IncludeLine(source.substr(line.Start, line.Length), name, problem, column);
        // Must come before Include, which looks the line up by index and appends the file's lines
        // behind it.
        out.Lines.push_back(line);
        if (!include)
            continue;
        if (!problem.empty())
            out.IncludeFaults[out.Lines.size() - 1] = {int(column) + 1, problem};
        else
            Include(out.Lines.size() - 1, name, column);
    }
    open.pop_back();
}

} // namespace

std::optional<std::string> ReadSourceFile(const std::string& path, std::string& problem)
{
    std::ifstream file(path, std::ios::binary);
    std::string text;
    char chunk[1 << 16];
    // The last, short read sets the fail state but still delivers bytes, hence the test of gcount.
    // Reading stops soon after the limit is passed, however long the file is.
    while (file && text.size() <= MaxSourceBytes && file.read(chunk, sizeof chunk).gcount() > 0)
        text.append(chunk, size_t(file.gcount()));
    std::error_code error;
    // Tests bad() and not fail(), because reaching the end of the file also sets the fail state.
    if (!file.is_open() || file.bad() || fs::is_directory(path, error)) {
        problem = "cannot read " + path;
        return std::nullopt;
    }
    if (text.size() > MaxSourceBytes) {
        problem = path + " is larger than 16 MiB; no source is that long";
        return std::nullopt;
    }
    return text;
}

ExpandedSource ExpandSource(std::string_view source, const std::string& path, const SourceFileReader& read)
{
    ExpandedSource out;
    out.Lines.reserve(size_t(std::count(source.begin(), source.end(), '\n')) + 1); // no copies as it grows
    Expander(out, read).Take(source, path);
    return out;
}

std::string SourceStatementText(std::string_view raw)
{
    std::string text;
    bool inString = false;
    for (size_t i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (inString) {
            // An escaped character is copied along with its backslash, so \" does not end the
            // string.
            if (c == '\\' && i + 1 < raw.size()) {
                text += c;
                text += raw[++i] == '\t' ? ' ' : raw[i];
                continue;
            }
            if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (const size_t length = CharacterConstantLength(raw, i)) { // ';' is a character
            // Copied as it stands, so a quote or semicolon in the constant starts neither a string
            // nor a comment. The loop itself adds the last 1 to i.
            text += raw.substr(i, length);
            i += length - 1;
            continue;
        } else if (c == ';') {
            break;
        }
        text += c == '\t' ? ' ' : c;
    }
    return text;
}
