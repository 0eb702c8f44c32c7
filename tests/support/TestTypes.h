/*
 * Gives content tests a small set of types to load: a data asset with a field of many kinds, a
 * nested struct, and components that record callbacks or hold references. Each type that has
 * fields to fill lists them in a static DeclareFields, which ties a content name to a member.
 * RegisterTestTypes then binds the classes to the "Tests." names that content uses, so a test has
 * to call it before loading content that names them. The enum's text names are supplied by a
 * specialisation at the end.
 */
#pragma once
// Component and data-asset types that test content files name.
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/content/Template.h"
#include "engine/content/TypeRegistration.h"
#include "tests/support/Recorder.h"

namespace testsupport {

enum class Shape { Ball, Box, Capsule };

struct Tuning {
    float strength = 1;
    int steps = 0;
    static void DeclareFields(engine::FieldSet<Tuning>& fields) {
        // Only strength must be given by content; steps may be left out.
        fields.Required("strength", &Tuning::strength).Optional("steps", &Tuning::steps);
    }
};

class Settings : public engine::DataAsset {
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    double precise = 0;
    std::string title;
    engine::Vec2 size{0, 0};
    engine::Vec3 offset{0, 0, 0};
    engine::Quat turn{1, 0, 0, 0};
    engine::Rgba tint;
    Shape shape = Shape::Ball;
    std::vector<int> levels;
    Tuning tuning;
    std::vector<Tuning> tunings;
    engine::TypeRef controller;
    std::shared_ptr<engine::Template> player;
    // Lets one Settings lead to another. Since the pointer shares ownership, assets that led back
    // to themselves this way would keep each other alive.
    std::shared_ptr<Settings> fallback;

    static void DeclareFields(engine::FieldSet<Settings>& fields) {
        // A field added to the class stays out of reach of content until it is listed here as
        // well. Of these, count alone is required.
        fields.Required("count", &Settings::count)
            .Optional("flag", &Settings::flag)
            .Optional("speed", &Settings::speed)
            .Optional("precise", &Settings::precise)
            .Optional("title", &Settings::title)
            .Optional("size", &Settings::size)
            .Optional("offset", &Settings::offset)
            .Optional("turn", &Settings::turn)
            .Optional("tint", &Settings::tint)
            .Optional("shape", &Settings::shape)
            .Optional("levels", &Settings::levels)
            .Optional("tuning", &Settings::tuning)
            .Optional("tunings", &Settings::tunings)
            .Optional("controller", &Settings::controller)
            .Optional("player", &Settings::player)
            .Optional("fallback", &Settings::fallback);
    }
};

// A recorder whose label comes from content.
class LabelledRecorder : public Recorder {
public:
    static void DeclareFields(engine::FieldSet<LabelledRecorder>& fields) {
        // The label is inherited from Recorder, so this is a pointer to a base class member.
        fields.Optional("label", &LabelledRecorder::label);
    }
};

// Holds references to objects and components of its own template.
class Linker : public engine::Component {
public:
    // A Ref turns false once its object is destroyed, whereas the shared_ptr to the settings below
    // shares ownership of them.
    engine::Ref<engine::SceneObject> target;
    engine::Ref<engine::Transform> anchor;
    engine::Ref<LabelledRecorder> recorder;
    std::vector<engine::Ref<engine::SceneObject>> chain;
    std::shared_ptr<Settings> settings;
    static void DeclareFields(engine::FieldSet<Linker>& fields) {
        fields.Optional("target", &Linker::target)
            .Optional("anchor", &Linker::anchor)
            .Optional("recorder", &Linker::recorder)
            .Optional("chain", &Linker::chain)
            .Optional("settings", &Linker::settings);
    }
};

inline void RegisterTestTypes() {
    engine::RegisterType<Settings>("Tests.Settings");
    engine::RegisterType<LabelledRecorder>("Tests.Recorder");
    engine::RegisterType<Linker>("Tests.Linker");
    engine::RegisterType<Quiet>("Tests.Quiet");
}

}  // namespace testsupport

template <>
struct engine::EnumNames<testsupport::Shape> {
    // The array takes its size from these rows, so the compiler will not notice a new Shape that
    // has no row.
    static constexpr std::array values{std::pair{testsupport::Shape::Ball, std::string_view("Ball")},
                                       std::pair{testsupport::Shape::Box, std::string_view("Box")},
                                       std::pair{testsupport::Shape::Capsule, std::string_view("Capsule")}};
};
