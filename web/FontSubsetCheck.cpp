// Checks that a subset of the UI font draws what the whole font draws, as the engine's font reads
// it (stb_truetype, engine/ui/Font.cpp): the same vertical metrics, and for every character of the
// kept ranges the same glyph presence, advance, bearing, baked distance field and kerning against
// every other kept character; and that every character the content's JSON files hold (CONTENT_DIR)
// that the whole font has lies in the kept ranges. The web build packages the subset only when this
// passes.
//   font_subset_check FULL.ttf SUBSET.ttf U+0020-007E,U+00A0-00FF,... CONTENT_DIR
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace {

// The engine's baking parameters (engine/ui/Font.h).
constexpr float kBakePixels = 48;
constexpr int kFieldPadding = 8;
constexpr unsigned char kFieldEdge = 128;
constexpr float kFieldPerPixel = 16;

// info keeps a pointer into data, so the bytes must stay in place for as long as the font is
// queried. Load therefore fills a struct the caller owns instead of returning a temporary buffer.
struct LoadedFont {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

bool Load(const char* path, LoadedFont& font) {
    std::ifstream file(path, std::ios::binary);
    font.data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    // The empty test comes first because the next calls read the font header straight from the
    // buffer. A file that cannot be opened also ends here, as an empty buffer.
    return !font.data.empty() &&
           stbtt_InitFont(&font.info, font.data.data(), stbtt_GetFontOffsetForIndex(font.data.data(), 0));
}

// "U+0020-007E,U+00A0" into the code points it names; false on anything else.
bool ParseRanges(const std::string& text, std::vector<int>& codepoints) {
    std::stringstream list(text);
    std::string item;
    while (std::getline(list, item, ',')) {
        unsigned first = 0, last = 0;
        char dash = 0;
        // %x stops at the '-', which %c then takes, so "U+0020-007E" reads three values and
        // "U+00A0" only one. A lone code point becomes a range whose two ends are equal.
        const int read = std::sscanf(item.c_str(), "U+%x%c%x", &first, &dash, &last);
        if (read == 1) last = first;
        else if (read != 3 || dash != '-' || last < first) return false;
        // Both ends belong to the range: 0020-007E adds 95 code points.
        for (unsigned cp = first; cp <= last; ++cp) codepoints.push_back(static_cast<int>(cp));
    }
    return !codepoints.empty();
}

std::string Name(int cp) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", cp);
    return text;
}

// The code points of a UTF-8 text (a malformed byte is skipped).
void AddCodepoints(const std::string& text, std::set<int>& found) {
    for (size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the sequence length: 110 for two bytes, 1110 for
        // three, 11110 for four. A continuation byte (10) matches none and gets 0.
        const int length = byte < 0x80 ? 1 : (byte >> 5) == 6 ? 2 : (byte >> 4) == 14 ? 3 : (byte >> 3) == 30 ? 4 : 0;
        // A sequence cut off by the end of the text counts as malformed too. Stepping a single
        // byte lets decoding resume at the next valid lead byte.
        if (length == 0 || i + length > text.size()) {
            ++i;
            continue;
        }
        // The mask drops the length bits of the lead byte, and each further byte adds six bits.
        // For E2 82 AC, E2 & 0F gives 2, then 82 gives 0x82, then AC gives 0x20AC.
        int cp = length == 1 ? byte : byte & (0x7f >> length);
        for (int k = 1; k < length; ++k) cp = cp << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3f);
        found.insert(cp);
        i += length;
    }
}

struct Field {
    int w = 0, h = 0, x0 = 0, y0 = 0;
    std::vector<unsigned char> values;
    bool operator==(const Field&) const = default;
};

// The scale comes from the font's own ascent and descent, so a change in those shows in the fields
// as well. A glyph without a bitmap, such as a space, leaves values empty, and two such fields can
// compare equal.
Field Bake(const LoadedFont& font, int cp) {
    Field field;
    const float scale = stbtt_ScaleForPixelHeight(&font.info, kBakePixels);
    unsigned char* bitmap = stbtt_GetCodepointSDF(&font.info, scale, cp, kFieldPadding, kFieldEdge, kFieldPerPixel,
                                                  &field.w, &field.h, &field.x0, &field.y0);
    if (bitmap) field.values.assign(bitmap, bitmap + static_cast<size_t>(field.w) * static_cast<size_t>(field.h));
    // The pixels have been copied into field by now, so the library's buffer can go.
    stbtt_FreeSDF(bitmap, nullptr);
    return field;
}

}  // namespace

int main(int argc, char** argv) {
    // Exit code 2 means the check could not run, 1 that it found problems, 0 that the subset
    // passed.
    if (argc != 5) {
        std::fprintf(stderr, "usage: font_subset_check FULL.ttf SUBSET.ttf RANGES CONTENT_DIR\n");
        return 2;
    }
    LoadedFont full, subset;
    std::vector<int> codepoints;
    if (!Load(argv[1], full) || !Load(argv[2], subset) || !ParseRanges(argv[3], codepoints)) {
        std::fprintf(stderr, "font_subset_check: cannot read %s, %s or the ranges %s\n", argv[1], argv[2], argv[3]);
        return 2;
    }
    int problems = 0;
    auto problem = [&problems](const std::string& what) {
        // Every problem counts towards the result, but only the first ten are printed.
        if (++problems <= 10) std::fprintf(stderr, "font_subset_check: %s\n", what.c_str());
    };
    auto differs = [&problem](const std::string& what) { problem(what + " differs in the subset"); };
    int a[3], b[3];
    stbtt_GetFontVMetrics(&full.info, &a[0], &a[1], &a[2]);
    stbtt_GetFontVMetrics(&subset.info, &b[0], &b[1], &b[2]);
    if (a[0] != b[0] || a[1] != b[1] || a[2] != b[2]) differs("the vertical metrics");
    std::vector<int> kept;
    for (int cp : codepoints) {
        const std::string name = Name(cp);
        // Glyph index 0 is the font's "missing character" glyph, so it means the code point is not
        // covered.
        const bool inFull = stbtt_FindGlyphIndex(&full.info, cp) != 0;
        if (inFull != (stbtt_FindGlyphIndex(&subset.info, cp) != 0)) {
            differs("whether there is a glyph for " + name);
            continue;
        }
        // A range may name characters that neither font has. Only those present in both reach
        // kept, and so the kerning comparison.
        if (!inFull) continue;
        kept.push_back(cp);
        stbtt_GetCodepointHMetrics(&full.info, cp, &a[0], &a[1]);
        stbtt_GetCodepointHMetrics(&subset.info, cp, &b[0], &b[1]);
        if (a[0] != b[0] || a[1] != b[1]) differs("the advance or bearing of " + name);
        if (!(Bake(full, cp) == Bake(subset, cp))) differs("the distance field of " + name);
    }
    std::set<int> used;
    std::error_code error;
    // If the directory cannot be opened, error is set and the loop has nothing to visit; the test
    // after it turns that into a problem, so an unread directory does not pass as one without
    // characters.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[4], error)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream file(entry.path(), std::ios::binary);
        AddCodepoints(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()), used);
    }
    if (error) problem(std::string("cannot read the content in ") + argv[4] + ": " + error.message());
    for (int cp : used)
        if (std::find(codepoints.begin(), codepoints.end(), cp) == codepoints.end() && stbtt_FindGlyphIndex(&full.info, cp))
            problem(Name(cp) + ", which the content uses, is not among the kept characters");
    long pairs = 0, kerned = 0;
    // Kerning depends on the order of the two characters, so both orders are compared, and each
    // character with itself: 3 kept characters make 9 pairs.
    for (int left : kept)
        for (int right : kept) {
            const int kerning = stbtt_GetCodepointKernAdvance(&full.info, left, right);
            kerned += kerning != 0;
            ++pairs;
            if (kerning != stbtt_GetCodepointKernAdvance(&subset.info, left, right))
                differs("the kerning of " + Name(left) + " and " + Name(right));
        }
    if (problems > 0) {
        std::fprintf(stderr, "font_subset_check: %d problems with the subset %s of %s\n", problems, argv[2], argv[1]);
        return 1;
    }
    std::printf("font_subset_check: %zu characters draw the same, %ld pairs kern the same (%ld kerned), the content's %zu "
                "characters are kept\n", kept.size(), pairs, kerned, used.size());
    return 0;
}
