// The lines pv27-as assembles: its source with the lines of every .include'd file in place, each
// line knowing its file and its line there, so that messages point into the file that holds it.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr int MaxIncludeDepth = 8; // files open inside one another below the main source
// Files taken in by .include in all: a file that includes another many times over, nested, would
// otherwise read and scan the same lines exponentially often before the size limit stopped it.
constexpr int MaxIncludedFiles = 256;
constexpr size_t MaxSourceBytes = 16u << 20;

// Kept small: a source may have millions of lines. The text stays in ExpandedSource::Texts.
struct ExpandedLine {
    uint32_t Start = 0;  // offset into the text of its file
    uint32_t Length = 0; // without the line end
    int File = 0;        // index into ExpandedSource::Files; 0 is the main source
    int Line = 0;        // 1-based, in its own file
};

// An .include line whose file was not taken in.
struct IncludeFault {
    int Column = 0; // 1-based
    std::string Text;
};

struct ExpandedSource {
    std::vector<std::string> Files; // names as given, an included one joined to its includer's folder
    std::deque<std::string> Texts;  // each file's text, by the same index (a deque: lines view into them)
    std::vector<ExpandedLine> Lines;
    std::map<size_t, IncludeFault> IncludeFaults; // by index into Lines

    // The line as read (strings take their bytes from it).
    std::string_view Raw(const ExpandedLine& line) const
    {
        return std::string_view(Texts[size_t(line.File)]).substr(line.Start, line.Length);
    }
};

// Reads a whole file: its text, or nothing with problem set to a one-line message.
using SourceFileReader = std::function<std::optional<std::string>(const std::string& path, std::string& problem)>;

// The reader pv27-as uses: the file from disk, refused when it passes MaxSourceBytes.
std::optional<std::string> ReadSourceFile(const std::string& path, std::string& problem);

// Splits source (named path; "" for a text without a file) into lines and takes in what its
// .include "FILE" lines name, FILE relative to the folder of the file that includes it.
ExpandedSource ExpandSource(std::string_view source, const std::string& path, const SourceFileReader& read);

// What is scanned of a line: the text before its comment (the first ";" outside a string), tabs
// as spaces so that every byte stays one column.
std::string SourceStatementText(std::string_view raw);
