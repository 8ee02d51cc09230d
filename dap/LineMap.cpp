/*
 * Keeps two indexes over the same lines, one from address to source line and one from file and
 * line to address. Add fills both, and Read builds a map by calling it for each entry of a text
 * file. Paths pass through NormalPath when stored and when looked up, so a caller may give any
 * spelling.
 */
#include "LineMap.h"

#include <charconv>
#include <filesystem>
#include <system_error>

namespace Dap {

std::string LineMap::NormalPath(const std::string& path)
{
    std::error_code ec;
    std::filesystem::path p = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    // When links cannot be resolved, the path is still made absolute and its dots are removed by
    // text alone.
    if (ec)
        p = std::filesystem::absolute(path, ec).lexically_normal();
    return p.string();
}

void LineMap::Add(uint16_t address, const std::string& file, int line)
{
    const std::string path = NormalPath(file);
    byAddress.try_emplace(address, SourceLine{path, line});
    auto [it, added] = byFile[path].try_emplace(line, address);
    if (!added && address < it->second)
        it->second = address;
}

const SourceLine* LineMap::At(uint16_t address) const
{
    const auto it = byAddress.find(address);
    return it == byAddress.end() ? nullptr : &it->second;
}

bool LineMap::HasFile(const std::string& file) const { return byFile.count(NormalPath(file)) != 0; }

std::optional<LineMap::Placed> LineMap::Place(const std::string& file, int line) const
{
    const auto f = byFile.find(NormalPath(file));
    if (f == byFile.end())
        return std::nullopt;
    const auto it = f->second.lower_bound(line);
    if (it == f->second.end())
        return std::nullopt;
    return Placed{it->first, it->second};
}

std::vector<std::string> LineMap::Files() const
{
    std::vector<std::string> files;
    for (const auto& [file, lines] : byFile)
        files.push_back(file);
    return files;
}

std::optional<LineMap> LineMap::Read(std::istream& in, std::string& error, const std::string& folder)
{
    LineMap map;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        if (const size_t semicolon = text.find(';'); semicolon != std::string::npos)
            text.erase(semicolon);
        while (!text.empty() && (text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
            text.pop_back();
        const size_t start = text.find_first_not_of(" \t");
        if (start == std::string::npos)
            continue;
        const char* p = text.data() + start;
        const char* end = text.data() + text.size();
        unsigned address = 0;
        int line = 0;
        auto [q, e1] = std::from_chars(p, end, address, 16);
        // A blank must follow the digits. "0x200" is refused, since parsing stops at the x after
        // reading 0.
        bool good = e1 == std::errc() && address <= 0xFFFF && q < end && (*q == ' ' || *q == '\t');
        while (good && q < end && (*q == ' ' || *q == '\t'))
            ++q;
        if (good) {
            auto [r, e2] = std::from_chars(q, end, line);
            good = e2 == std::errc() && line > 0 && r < end && (*r == ' ' || *r == '\t');
            q = r;
        }
        while (good && q < end && (*q == ' ' || *q == '\t'))
            ++q;
        if (!good || q == end) {
            error = "line " + std::to_string(number) + " is not ADDRESS LINE FILE";
            return std::nullopt;
        }
        std::string file(q, end);
        std::error_code ec;
        // The error_code overload keeps a failed lookup from throwing; the file then counts as not
        // there.
        if (!folder.empty() && std::filesystem::path(file).is_relative() && !std::filesystem::exists(file, ec))
            file = (std::filesystem::path(folder) / file).string();
        map.Add(uint16_t(address), file, line);
    }
    return map;
}

} // namespace Dap
