/*
 * Walks the text once, from LF to LF, collecting one view per line.
 */
#include "base/line_splitter.h"

std::vector<std::string_view> splitLines(std::string_view content) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < content.size()) {
        const std::size_t end = content.find('\n', start);
        if (end == std::string_view::npos) {
            lines.push_back(content.substr(start));
            break;
        }
        std::size_t stop = end;
        // The stop > start test matters for a leading LF: there stop is 0 and stop - 1 would wrap.
        if (stop > start && content[stop - 1] == '\r') --stop;
        lines.push_back(content.substr(start, stop - start));
        start = end + 1;
    }
    return lines;
}
