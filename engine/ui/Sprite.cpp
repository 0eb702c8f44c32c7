/*
 * Draws a sprite's shape into RGBA pixels from signed distances instead of stored images.
 * Rasterise() maps each pixel centre into the unit frame and asks Layers() for the distances and
 * colours of the shape's parts at that point. It turns each distance into a coverage and blends
 * the parts from bottom to top with Over(). Width() and Height() fix the size of the buffer, so
 * callers must use them, not the raw size, to read it.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Signed distances in a unit frame: x and y in -1..1 across the sprite, y up. Negative is inside.
float Circle(Vec2 p, Vec2 centre, float radius) {
    return glm::length(p - centre) - radius;
}
float Box(Vec2 p, Vec2 centre, Vec2 half, float radius) {
    // The box is shrunk by the radius, measured as a sharp one, and the radius is taken off again
    // below, which rounds the corners without moving the sides.
    Vec2 q = glm::abs(p - centre) - half + Vec2(radius);
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
// An arc of a circle (the mouth): the part of a ring around `centre` below (smile) or above it.
float Arc(Vec2 p, Vec2 centre, float radius, float width, bool lower) {
    float ring = std::abs(glm::length(p - centre) - radius) - width;
    // Cuts the ring 0.3 radii away from the centre's height: the smile, with centre y 0.05 and
    // radius 0.5, keeps only what lies below y = -0.1.
    float side = lower ? (p.y - centre.y + radius * 0.3f) : (centre.y - p.y + radius * 0.3f);
    return std::max(ring, side);
}

struct Layer {
    float distance;
    Rgba colour;
};

Rgba Over(const Rgba& top, float coverage, const Rgba& under) {
    float a = top.a * coverage;
    float outA = a + under.a * (1 - a);
    // Nothing visible on either side; returning here avoids dividing by zero below.
    if (outA <= 0) return Rgba{0, 0, 0, 0};
    // Colours are weighted by alpha and divided by the result's alpha, which keeps the output
    // straight rather than premultiplied.
    auto mix = [&](float t, float u) { return (t * a + u * under.a * (1 - a)) / outA; };
    return Rgba{mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), outA};
}

Rgba Scaled(const Rgba& c, float k) {
    return Rgba{c.r * k, c.g * k, c.b * k, c.a};
}

// The layers of a shape at point p, bottom first; at most six.
int Layers(const Sprite& s, Vec2 p, float aspect, Layer out[6]) {
    const Rgba dark{0.12f, 0.1f, 0.1f, 1};
    // The longer side reaches 1 and the shorter one less: a 200 x 100 sprite has aspect 2 and half
    // extents (1, 0.5).
    Vec2 half(aspect >= 1 ? 1 : aspect, aspect >= 1 ? 1 / aspect : 1);
    switch (s.shape) {
        case SpriteShape::Rectangle:
            out[0] = {Box(p, Vec2(0), half, 0), s.colour};
            return 1;
        case SpriteShape::Circle:
            out[0] = {Circle(p, Vec2(0), 1), s.colour};
            return 1;
        case SpriteShape::Ring: {
            float t = std::clamp(s.thickness, 0.01f, 1.0f);
            // The band is centred so that its outer edge stays at radius 1: a thickness of 0.2
            // covers radii 0.8 to 1.
            out[0] = {std::abs(glm::length(p) - (1 - t / 2)) - t / 2, s.colour};
            return 1;
        }
        case SpriteShape::RoundedRectangle: {
            // Half extents are half a side, hence the factor 2. A 64 x 64 sprite with 0.25 gets r
            // = 0.5 in the unit frame, which is 16 pixels.
            float r = std::clamp(s.cornerRadius, 0.0f, 0.5f) * 2 * std::min(half.x, half.y);
            out[0] = {Box(p, Vec2(0), half, r), s.colour};
            return 1;
        }
        case SpriteShape::Coin: {
            Rgba gold = s.colour;
            out[0] = {Circle(p, Vec2(0), 1), Scaled(gold, 0.75f)};
            out[1] = {Circle(p, Vec2(0), 0.82f), gold};
            // The absolute value turns the circle's edge into a band, 0.06 to either side of
            // radius 0.6.
            out[2] = {std::abs(Circle(p, Vec2(0), 0.6f)) - 0.06f, Scaled(gold, 0.8f)};
            out[3] = {Box(p, Vec2(0), Vec2(0.1f, 0.35f), 0.08f), Scaled(gold, 0.8f)};
            return 4;
        }
        case SpriteShape::SmileFace:
        case SpriteShape::SadFace: {
            bool smile = s.shape == SpriteShape::SmileFace;
            out[0] = {Circle(p, Vec2(0), 1), dark};
            out[1] = {Circle(p, Vec2(0), 0.93f), s.colour};
            out[2] = {Circle(p, Vec2(-0.35f, 0.28f), 0.13f), dark};
            out[3] = {Circle(p, Vec2(0.35f, 0.28f), 0.13f), dark};
            out[4] = {smile ? Arc(p, Vec2(0, 0.05f), 0.5f, 0.07f, true)
                            : Arc(p, Vec2(0, -0.6f), 0.4f, 0.07f, false),
                      dark};
            return 5;
        }
        case SpriteShape::Hand: {
            // A fist with the index finger pointing up and the thumb to the left, with an outline.
            auto hand = [&](float grow) {
                // Growing the half size and the corner radius by the same amount moves the whole
                // edge outwards evenly.
                float palm = Box(p, Vec2(0.05f, -0.45f), Vec2(0.45f, 0.4f) + Vec2(grow), 0.25f + grow);
                float finger = Box(p, Vec2(-0.2f, 0.25f), Vec2(0.14f, 0.6f) + Vec2(grow), 0.14f + grow);
                float thumb = Box(p, Vec2(-0.45f, -0.35f), Vec2(0.28f, 0.13f) + Vec2(grow), 0.13f + grow);
                return std::min(palm, std::min(finger, thumb));
            };
            // The grown hand lies underneath, so only a dark rim 0.07 wide shows around the fill.
            out[0] = {hand(0.07f), dark};
            out[1] = {hand(0), s.colour};
            return 2;
        }
    }
    return 0;
}

}  // namespace

int Sprite::Width() const {
    // At least one pixel, so that the divisions by width and height in Rasterise() hold for a zero
    // or negative size.
    return std::clamp(static_cast<int>(std::lround(size.x)), 1, 1024);
}
int Sprite::Height() const {
    return std::clamp(static_cast<int>(std::lround(size.y)), 1, 1024);
}

std::vector<uint8_t> Sprite::Rasterise() const {
    const int w = Width(), h = Height();
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    // The unit frame spans the longer side; one pixel in it, for a one-pixel soft edge.
    const float pixel = 2.0f / static_cast<float>(std::max(w, h));
    const float sx = aspect >= 1 ? 1 : aspect, sy = aspect >= 1 ? 1 / aspect : 1;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    Layer layers[6];
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Samples pixel centres and flips y, as row 0 is the top: in a 4 x 4 sprite the first
            // pixel lands at (-0.75, 0.75).
            Vec2 p(((static_cast<float>(x) + 0.5f) / static_cast<float>(w) * 2 - 1) * sx,
                   (1 - (static_cast<float>(y) + 0.5f) / static_cast<float>(h) * 2) * sy);
            int count = Layers(*this, p, aspect, layers);
            // Pixels no layer covers keep the sprite's colour at zero alpha, so filtering across
            // the edge doesn't pull in black.
            Rgba c{colour.r, colour.g, colour.b, 0};
            for (int i = 0; i < count; ++i) {
                // A pixel centre on the edge gets 0.5; half a pixel inside gives 1 and half a
                // pixel outside gives 0.
                float coverage = std::clamp(0.5f - layers[i].distance / pixel, 0.0f, 1.0f);
                if (coverage > 0) c = Over(layers[i].colour, coverage, c);
            }
            uint8_t* out =
                &pixels[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            out[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255 + 0.5f);
            out[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255 + 0.5f);
            out[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255 + 0.5f);
            out[3] = static_cast<uint8_t>(std::clamp(c.a, 0.0f, 1.0f) * 255 + 0.5f);
        }
    return pixels;
}

}  // namespace engine
