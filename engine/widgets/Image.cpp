/*
 * Keeps the sprite for an image and works out its drawing geometry: the rectangle it covers, the
 * part of it shown and the triangles filled. The sprite is looked up lazily from its path, and the
 * two fitting methods ask for it only when their flag is set. Fills ignore the sprite and work in
 * a unit square: straight ones give one quad, while radial ones go from RadialSetup, which picks
 * centre and angles, to RadialFill, which cuts the sweep into triangles.
 */
#include "engine/widgets/Image.h"

#include "engine/ComponentRegistry.h"
#include "engine/Fields.h"
#include "engine/Resources.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(Image);

void Image::Describe(FieldVisitor& v) {
    Graphic::Describe(v);
    v.Field("sprite", spritePath_);
    v.Field("imageType", type); // "type" names the component in scene files
    v.Field("fillMethod", fillMethod);
    v.Field("fillOrigin", fillOrigin);
    v.Field("fillAmount", fillAmount);
    v.Field("fillClockwise", fillClockwise);
    v.Field("preserveAspect", preserveAspect);
    v.Field("cropToFill", cropToFill);
}

std::shared_ptr<Sprite> Image::sprite() const {
    // The path is compared too, because Describe hands spritePath_ to the visitor without
    // resetting looked_. A lookup that finds nothing is also remembered, so it is not repeated on
    // each call.
    if (!looked_ || loadedFor_ != spritePath_) {
        sprite_ = spritePath_.empty() ? nullptr : Resources::LoadSprite(spritePath_);
        loadedFor_ = spritePath_;
        looked_ = true;
    }
    return sprite_;
}

void Image::SetSprite(std::shared_ptr<Sprite> s) {
    // Read before the move empties s. Recording this path as loaded makes sprite() return the
    // given object instead of loading one.
    spritePath_ = s ? s->path() : std::string();
    sprite_ = std::move(s);
    loadedFor_ = spritePath_;
    looked_ = true;
}

void Image::SetSprite(const std::string& resourcePath) {
    spritePath_ = resourcePath;
    looked_ = false;
}

Rect Image::DrawRect(Rect r) const {
    auto s = preserveAspect && !cropToFill ? sprite() : nullptr;
    if (!s || r.height <= 0 || r.width <= 0) return r;
    float want = s->aspect();
    // For a 200x100 rectangle and a square sprite, 2 > 1: the width becomes 100 and x moves in by
    // 50.
    if (r.width / r.height > want) {
        float w = r.height * want;
        return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
    }
    float h = r.width / want;
    return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

Rect Image::SpriteRect(Rect r) const {
    auto s = cropToFill ? sprite() : nullptr;
    if (!s || r.height <= 0 || r.width <= 0) return {0, 0, 1, 1};
    const float have = r.width / r.height, want = s->aspect();
    if (have > want) {
        const float h = want / have; // the sprite is as wide as the rectangle and too tall for it
        return {0, (1 - h) * 0.5f, 1, h};
    }
    const float w = have / want;
    return {(1 - w) * 0.5f, 0, w, 1};
}

namespace {

void Quad(std::vector<Vec2>& out, Vec2 lo, Vec2 hi) {
    out.insert(out.end(), {lo, {hi.x, lo.y}, hi, lo, hi, {lo.x, hi.y}});
}

// Where a ray from c at the angle (degrees) leaves the unit square.
Vec2 EdgePoint(Vec2 c, float degrees) {
    float a = degrees * math::kDeg2Rad;
    Vec2 d{std::cos(a), std::sin(a)};
    float t = 1e9f;
    // The nearest side ahead wins. Near-zero components are skipped: straight down from corner (0,
    // 1) the cosine may round to just below zero, and -c.x / d.x would give t = 0, collapsing the
    // point onto the centre.
    if (d.x > 1e-6f) t = std::min(t, (1 - c.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -c.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - c.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -c.y / d.y);
    return c + d * t;
}

struct Radial {
    Vec2 center;
    float inward; // degrees: the direction the fan opens towards (the start itself for a full circle)
    float sweep;
};

Radial RadialSetup(Image::FillMethod m, int origin) {
    // Wraps the origin into 0..3 for the tables below, negatives included: -1 becomes 3.
    origin = ((origin % 4) + 4) % 4;
    if (m == Image::FillMethod::Radial90) {
        static const Vec2 corners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static const float inward[4] = {45, -45, -135, 135};
        return {corners[origin], inward[origin], 90};
    }
    if (m == Image::FillMethod::Radial180) {
        static const Vec2 edges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static const float inward[4] = {90, 0, -90, 180};
        return {edges[origin], inward[origin], 180};
    }
    static const float start[4] = {-90, 0, 90, 180};
    return {{0.5f, 0.5f}, start[origin], 360};
}

// A fan from the centre through every corner the swept arc passes, so the edge stays the square's.
void RadialFill(std::vector<Vec2>& out, const Radial& r, float amount, bool clockwise) {
    float dir = clockwise ? -1.0f : 1.0f;
    // A partial sweep is centred on inward: Radial90 at origin 0 opens towards 45, so clockwise it
    // runs from 90 down to 0.
    float start = r.sweep >= 360 ? r.inward : r.inward - dir * r.sweep * 0.5f;
    float span = amount * r.sweep;
    std::vector<float> steps{0, span};
    for (Vec2 corner : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}) {
        Vec2 d = corner - r.center;
        // In Radial90 the centre is itself a corner and has no direction.
        if (glm::length(d) < 1e-6f) continue;
        float a = std::atan2(d.y, d.x) * math::kRad2Deg;
        // Adding 720 keeps the argument positive, as fmod keeps its sign. Radial360 clockwise from
        // the bottom: corner (0, 0) is at -135, start is -90, so along is 45.
        float along = std::fmod((a - start) * dir + 720.0f, 360.0f); // progress from start
        if (along > 0 && along < span) steps.push_back(along);
    }
    // Corners come in a fixed order, not the sweep's. Radial90 at origin 0, clockwise, amount 0.75
    // gives steps 0, 45, 67.5: two triangles meeting at (1, 1).
    std::sort(steps.begin(), steps.end());
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        if (steps[i + 1] - steps[i] < 1e-4f) continue;
        out.push_back(r.center);
        out.push_back(EdgePoint(r.center, start + dir * steps[i]));
        out.push_back(EdgePoint(r.center, start + dir * steps[i + 1]));
    }
}

} // namespace

std::vector<Vec2> Image::FillTriangles() const {
    std::vector<Vec2> out;
    if (type != Type::Filled) {
        Quad(out, {0, 0}, {1, 1});
        return out;
    }
    float a = math::Clamp01(fillAmount);
    if (a <= 0) return out;
    switch (fillMethod) {
    case FillMethod::Horizontal:
        if (fillOrigin == 1)
            Quad(out, {1 - a, 0}, {1, 1});
        else
            Quad(out, {0, 0}, {a, 1});
        break;
    case FillMethod::Vertical:
        if (fillOrigin == 1)
            Quad(out, {0, 1 - a}, {1, 1});
        else
            Quad(out, {0, 0}, {1, a});
        break;
    default:
        RadialFill(out, RadialSetup(fillMethod, fillOrigin), a, fillClockwise);
        break;
    }
    return out;
}

} // namespace engine
