#include "app/PrintableText.h"

#include <cstdio>

namespace puffrun {

namespace {
// The length of the control character or backslash at `at`, or 0 when it is ordinary text. C1
// controls (U+0080 to U+009F) are two bytes in UTF-8; a lone byte from 0x80 to 0x9F is taken as
// one too, for terminals that read 8-bit controls.
size_t ControlLength(std::string_view text, size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x20 || byte == 0x7f || byte == '\\') return 1;
    if (byte == 0xc2 && at + 1 < text.size()) {
        const auto next = static_cast<unsigned char>(text[at + 1]);
        if (next >= 0x80 && next <= 0x9f) return 2;
    }
    if (byte >= 0x80 && byte <= 0x9f) {
        // A continuation byte of an ordinary character follows a lead byte; alone it is a control.
        const bool continues = at > 0 && static_cast<unsigned char>(text[at - 1]) >= 0x80;
        if (!continues) return 1;
    }
    return 0;
}
}  // namespace

std::string PrintableText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const size_t control = ControlLength(text, i);
        if (control == 0) {
            out += text[i++];
            continue;
        }
        for (size_t end = i + control; i < end; ++i) {
            switch (text[i]) {
                case '\n': out += "\\n"; break;
                case '\r': out += "\\r"; break;
                case '\t': out += "\\t"; break;
                case '\x1b': out += "\\e"; break;
                case '\\': out += "\\\\"; break;
                default: {
                    char hex[5];
                    std::snprintf(hex, sizeof hex, "\\x%02x", static_cast<unsigned char>(text[i]));
                    out += hex;
                }
            }
        }
    }
    return out;
}

bool HasControlCharacter(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] != '\\' && ControlLength(text, i) != 0) return true;
    return false;
}

}  // namespace puffrun
