#include "UnifiedDiff.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr size_t Context = 3;
// The table of the longest common subsequence has a cell per pair of differing lines: above this
// many the differing middle is shown as removed and added whole, which is still a correct diff.
constexpr size_t MaxTableCells = size_t(1) << 24;

// Each line with its line end, so that a missing last line end is a difference too.
std::vector<std::string_view> Lines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const size_t length = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(0, length));
        text.remove_prefix(length);
    }
    return lines;
}

// clang-format off
enum class Op : uint8_t { Same, Removed, Added };
// clang-format on

// The edit script from a to b: common prefix and suffix, and between them a longest common
// subsequence where the table fits.
std::vector<Op> EditScript(const std::vector<std::string_view>& a, const std::vector<std::string_view>& b)
{
    size_t prefix = 0;
    while (prefix < a.size() && prefix < b.size() && a[prefix] == b[prefix])
        ++prefix;
    size_t suffix = 0;
    while (suffix < a.size() - prefix && suffix < b.size() - prefix &&
           a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
        ++suffix;
    const size_t n = a.size() - prefix - suffix, m = b.size() - prefix - suffix;

    std::vector<Op> script(prefix, Op::Same);
    if (n > 0 && m > 0 && (n + 1) * (m + 1) <= MaxTableCells) {
        // length[i][j]: the longest common subsequence of the middles from a's line i and b's line j.
        std::vector<uint32_t> length((n + 1) * (m + 1), 0);
        const auto at = [&](size_t i, size_t j) -> uint32_t& { return length[i * (m + 1) + j]; };
        for (size_t i = n; i-- > 0;)
            for (size_t j = m; j-- > 0;)
                at(i, j) = a[prefix + i] == b[prefix + j] ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
        size_t i = 0, j = 0;
        while (i < n && j < m) {
            if (a[prefix + i] == b[prefix + j]) {
                script.push_back(Op::Same);
                ++i, ++j;
            } else if (at(i + 1, j) >= at(i, j + 1)) {
                script.push_back(Op::Removed);
                ++i;
            } else {
                script.push_back(Op::Added);
                ++j;
            }
        }
        script.insert(script.end(), n - i, Op::Removed);
        script.insert(script.end(), m - j, Op::Added);
    } else {
        script.insert(script.end(), n, Op::Removed);
        script.insert(script.end(), m, Op::Added);
    }
    script.insert(script.end(), suffix, Op::Same);
    return script;
}

void AppendLine(std::string& out, char mark, std::string_view line)
{
    out += mark;
    out += line;
    if (line.empty() || line.back() != '\n')
        out += "\n\\ No newline at end of file\n";
}

// "-start,count" as diff writes it: a range of no lines names the line before it.
std::string Range(size_t first, size_t count)
{
    return std::to_string(count == 0 ? first : first + 1) + "," + std::to_string(count);
}

} // namespace

std::string UnifiedDiff(std::string_view oldText, std::string_view newText, std::string_view oldName,
                        std::string_view newName)
{
    if (oldText == newText)
        return {};
    const std::vector<std::string_view> a = Lines(oldText), b = Lines(newText);
    const std::vector<Op> script = EditScript(a, b);

    std::string out = "--- " + std::string(oldName) + "\n+++ " + std::string(newName) + "\n";
    // Where each position of the script stands in a and in b.
    std::vector<size_t> inA(script.size() + 1), inB(script.size() + 1);
    for (size_t s = 0, i = 0, j = 0; s <= script.size(); ++s) {
        inA[s] = i;
        inB[s] = j;
        if (s < script.size()) {
            i += script[s] != Op::Added;
            j += script[s] != Op::Removed;
        }
    }
    size_t k = 0;
    while (k < script.size()) {
        while (k < script.size() && script[k] == Op::Same)
            ++k;
        if (k == script.size())
            break;
        // A hunk: from Context lines before the first change to Context lines after the last
        // change that follows the one before it within 2 * Context lines.
        const size_t start = k >= Context ? k - Context : 0;
        size_t end = k;
        for (;;) {
            while (end < script.size() && script[end] != Op::Same)
                ++end;
            size_t same = end;
            while (same < script.size() && script[same] == Op::Same)
                ++same;
            if (same == script.size() || same - end > 2 * Context)
                break;
            end = same;
        }
        const size_t stop = std::min(script.size(), end + Context);
        out += "@@ -" + Range(inA[start], inA[stop] - inA[start]) + " +" + Range(inB[start], inB[stop] - inB[start]) +
               " @@\n";
        for (size_t s = start; s < stop; ++s) {
            if (script[s] == Op::Added)
                AppendLine(out, '+', b[inB[s]]);
            else
                AppendLine(out, script[s] == Op::Same ? ' ' : '-', a[inA[s]]);
        }
        k = stop;
    }
    return out;
}
