// Text from scene files (names, tags, file names) on its way to a log or a terminal: a NUL or a control
// character in it would cut a line, forge another or drive the terminal, so it is shown escaped instead.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// `text` with every control character (below 0x20, and DEL) written as \xNN; everything else unchanged.
std::string PrintableText(std::string_view text);

}  // namespace engine
