#pragma once
// Text from a file, made safe to print on one line of a terminal: control characters (newlines,
// ESC, the C1 controls) and backslashes are shown escaped, so that a name in a hostile file can
// neither break the one-line message nor drive the terminal.
#include <string>
#include <string_view>

namespace puffrun {

// `text` with \n, \r, \t, \e and \\ for those characters and \xNN for the other control bytes.
std::string PrintableText(std::string_view text);
// True when `text` holds a control character (a backslash is none).
bool HasControlCharacter(std::string_view text);

}  // namespace puffrun
