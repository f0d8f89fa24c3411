// Cutting a text file's content into lines, the one rule both of the adapter's
// files (the contracts file, the good-till-cancel file) are read by.
#ifndef NUVTRADE_BASE_LINE_SPLITTER_H
#define NUVTRADE_BASE_LINE_SPLITTER_H

#include <string_view>
#include <vector>

// A line ends at LF; a CR right before the LF is not part of the line (a CR
// anywhere else is). The last line counts even without a line end; nothing
// follows a final LF, so "" holds no line and "\n" one empty line. The pieces
// point into content, which must outlive them.
std::vector<std::string_view> splitLines(std::string_view content);

#endif
