/*
 * Turns the JSON of a rotation or a colour into its value, and holds a field's numbers to its
 * declared range. The readers run while a file loads, and their result is stored as a constant, so
 * making objects later parses nothing. FieldSet calls the range check after the reader, on the
 * same JSON. Every refusal goes through the context, which supplies the location, and the readers
 * rely on Fail not returning.
 */
#include "engine/content/Fields.h"

#include "engine/core/Transform.h"

namespace engine {

// Recurses through arrays of any depth and tests the numbers as written, before any conversion.
// With Within(0, 180), [90, 200] stops at element 1. Strings and other kinds pass untested, as
// does an empty array.
void NumberRange::Check(const nlohmann::json& value, LoadContext& context, const char* kind) const {
    if (value.is_array()) {
        for (size_t i = 0; i < value.size(); ++i) {
            auto scope = context.At(i);
            Check(value[i], context, kind);
        }
        return;
    }
    if (value.is_number() && !Accepts(value.get<double>()))
        context.Fail(std::string("expected ") + kind + " " + Words() + ", found " + value.dump());
}

Quat FieldReader<Quat>::Read(const nlohmann::json& value, LoadContext& context) {
    if (value.is_array() && value.size() == 3) {
        auto n = detail::ReadNumbers<3>(value, context, Expected());
        return EulerToQuat(Vec3(n[0], n[1], n[2]));
    }
    if (value.is_array() && value.size() == 4) {
        auto n = detail::ReadNumbers<4>(value, context, Expected());
        // The length in double: the squares of large components would overflow a float and make a
        // quaternion of huge numbers look like none at all.
        const double length = std::sqrt(double(n[0]) * n[0] + double(n[1]) * n[1] + double(n[2]) * n[2] +
                                        double(n[3]) * n[3]);
        // Written as a negated comparison so that a NaN length is refused too.
        if (!(length >= 1e-6) || !std::isfinite(length))
            context.Fail("expected a rotation, found a quaternion of length " + Format("{0}", length));
        // Content puts w last, but the constructor takes it first. Dividing by the length makes it
        // a unit quaternion: [0, 0, 0, 2] gives w = 1.
        return Quat(static_cast<float>(n[3] / length), static_cast<float>(n[0] / length),
                    static_cast<float>(n[1] / length), static_cast<float>(n[2] / length));
    }
    context.Fail(std::string("expected ") + Expected() + ", found " + JsonKindName(value));
}

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

Rgba FieldReader<Rgba>::Read(const nlohmann::json& value, LoadContext& context) {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if ((text.size() == 7 || text.size() == 9) && text[0] == '#') {
            float channels[4] = {1, 1, 1, 1};
            bool valid = true;
            // Each step reads two digits after the '#': "#ff8000" gives 1, 128/255 and 0, and
            // alpha keeps its 1.
            for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
                int high = HexDigit(text[1 + i * 2]), low = HexDigit(text[2 + i * 2]);
                if (high < 0 || low < 0)
                    valid = false;
                else
                    channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
            }
            if (valid) return Rgba{channels[0], channels[1], channels[2], channels[3]};
        }
        // Reached by a wrong length, a missing '#' or a bad digit alike.
        context.Fail(std::string("expected ") + Expected() + ", found \"" + text + "\"");
    }
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        float channels[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < value.size(); ++i) {
            // Moves the location to this channel, so both failures below point at it.
            auto scope = context.At(i);
            channels[i] = detail::ReadNumber(value[i], context, "a number");
            if (channels[i] < 0 || channels[i] > 1)
                context.Fail("expected a colour channel from 0 to 1, found " + value[i].dump());
        }
        return Rgba{channels[0], channels[1], channels[2], channels[3]};
    }
    context.Fail(std::string("expected ") + Expected() + ", found " + JsonKindName(value));
}

}  // namespace engine
