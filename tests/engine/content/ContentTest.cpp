// Content files: data assets and their field kinds, templates, references, and precise errors.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentJson.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestTypes.h"

using engine::ContentError;
using engine::SceneObject;
using engine::Template;
using engine::Vec3;
using testsupport::Settings;

namespace {

// Fixture for tests that read the content folder of the base fixture. Each test starts with a
// running engine, the test types registered, the project settings loaded and an empty journal.
class ContentTest : public testsupport::EngineTest {
protected:
    // The base SetUp goes first because the lines after it use `engine`. The test types are
    // registered before a test loads anything, since files name them by strings such as
    // "Tests.Settings". The journal is cleared last, so that a test comparing the whole journal
    // sees just the entries it caused itself.
    void SetUp() override {
        EngineTest::SetUp();
        testsupport::RegisterTestTypes();
        engine->LoadProjectSettings();
        testsupport::Journal().clear();
    }
};

TEST_F(ContentTest, ADataAssetReadsEveryFieldKind) {
    auto settings = engine->Content().Load<Settings>("data/Settings.json");
    EXPECT_EQ(settings->Name(), "Settings");
    EXPECT_TRUE(settings->flag);
    EXPECT_EQ(settings->count, 3);
    EXPECT_FLOAT_EQ(settings->speed, 2.5f);
    EXPECT_DOUBLE_EQ(settings->precise, 0.1);
    EXPECT_EQ(settings->title, "Level One");
    EXPECT_EQ(settings->size, engine::Vec2(1, 2));
    EXPECT_EQ(settings->offset, Vec3(1, 2, 3));
    // A quaternion and its negation are the same rotation, so the components can't be compared
    // directly. The dot product of two unit quaternions for one rotation is 1 or -1, and the
    // absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(settings->turn, engine::EulerToQuat(Vec3(0, 90, 0)))), 1.0f, 1e-6f);
    EXPECT_NEAR(settings->tint.r, 1.0f, 1e-6f);
    // The expected channel is a byte divided by 255: 128 gives about 0.502, and 64 for the alpha
    // below gives about 0.251. The tolerance leaves room for float rounding.
    EXPECT_NEAR(settings->tint.g, 128 / 255.0f, 1e-6f);
    EXPECT_NEAR(settings->tint.a, 64 / 255.0f, 1e-6f);
    EXPECT_EQ(settings->shape, testsupport::Shape::Capsule);
    EXPECT_EQ(settings->levels, (std::vector<int>{1, 2, 3}));
    EXPECT_FLOAT_EQ(settings->tuning.strength, 4);
    // This is an ASSERT because the next two lines index the vector, and a shorter one would be
    // read past its end.
    ASSERT_EQ(settings->tunings.size(), 2u);
    EXPECT_EQ(settings->tunings[0].steps, 2);
    // `steps` may be left out of a nested value, but `strength` may not: the NestedMissing case
    // below expects an error for that.
    EXPECT_EQ(settings->tunings[1].steps, 0) << "optional nested fields keep their defaults";
    // The field holds a reference to a type rather than an object of it, so the check compares the
    // type's registered full name.
    EXPECT_EQ(settings->controller.type->fullName, "Tests.Linker");
    // Stops the test if the reference was not resolved, because the next line dereferences it.
    ASSERT_TRUE(settings->fallback);
    EXPECT_EQ(settings->fallback->count, 0);
    // Cached: the same asset again.
    EXPECT_EQ(engine->Content().Load<Settings>("data/Settings.json"), settings);
}

TEST_F(ContentTest, InstantiatingATemplateAppliesFieldsBeforeCreationAndResolvesReferencesToTheCopy) {
    auto player = engine->Content().Load<Template>("templates/Player.json");
    // No position is passed, so this copy keeps the one in the template, which the check below
    // expects to be (1, 2, 3).
    SceneObject* first = engine->Instantiate(*player);
    // Position and rotation passed here replace those of the template's root, so this copy stands
    // at (0, 0, 50).
    SceneObject* second = engine->Instantiate(*player, Vec3(0, 0, 50), engine::Quat(1, 0, 0, 0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Tag(), "Player");
    EXPECT_EQ(first->Layer(), 1);
    EXPECT_EQ(first->GetTransform()->Position(), Vec3(1, 2, 3));
    EXPECT_EQ(second->GetTransform()->Position(), Vec3(0, 0, 50));

    // From here on the references in the copy are compared by pointer. An equal name would not be
    // enough, because the template and both copies have objects with the same names.
    auto* linker = first->GetComponent<testsupport::Linker>();
    SceneObject* hips = first->FindChild("Body/Hips");
    EXPECT_EQ(linker->target.Get(), hips);
    EXPECT_EQ(linker->anchor.Get(), first->FindChild("Body")->GetTransform());
    // The field asks for a Tests.Recorder (the name in the MissingComponentAtPath error below),
    // and a component of the type LabelledRecorder on the object satisfies it.
    EXPECT_EQ(linker->recorder.Get(), hips->GetComponent<testsupport::LabelledRecorder>());
    // Guards the index on the next line. The first entry of the chain must be the root of the copy
    // itself, so a path can name the root as well as the objects below it.
    ASSERT_EQ(linker->chain.size(), 3u);
    EXPECT_EQ(linker->chain[0].Get(), first);
    EXPECT_EQ(linker->settings->title, "Level One");
    // The second copy must point into itself. If references were resolved once for the template,
    // or shared between copies, this would yield an object of the first copy.
    EXPECT_EQ(second->GetComponent<testsupport::Linker>()->target.Get(), second->FindChild("Body/Hips"));
    // The inactive child was made but not created.
    EXPECT_THAT(testsupport::Journal(), testing::ElementsAre("player.OnCreate", "player.OnEnable",
                                                             "player.OnCreate", "player.OnEnable"));
}

// The last argument of Instantiate chooses which values survive under a parent: false keeps the
// template's position as a local one, true keeps it as a world one.
TEST_F(ContentTest, AParentKeepsTheTemplatesLocalValuesOrItsWorldValues) {
    auto player = engine->Content().Load<Template>("templates/Player.json");
    SceneObject* holder = SceneObject::Create("Holder");
    // The holder is moved away from the origin so that local and world positions differ; at the
    // origin both modes would give the same numbers.
    holder->GetTransform()->SetPosition(Vec3(10, 0, 0));
    SceneObject* local = engine->Instantiate(*player, holder, false);
    SceneObject* world = engine->Instantiate(*player, holder, true);
    EXPECT_EQ(local->Parent(), holder);
    // Taken as local, (1, 2, 3) is added to the holder's (10, 0, 0), which gives (11, 2, 3) in the
    // world.
    EXPECT_EQ(local->GetTransform()->Position(), Vec3(11, 2, 3));
    EXPECT_EQ(world->GetTransform()->Position(), Vec3(1, 2, 3));
    // To stay at x = 1 in the world under a holder at x = 10, the local x has to become 1 - 10 =
    // -9.
    EXPECT_EQ(world->GetTransform()->LocalPosition(), Vec3(-9, 2, 3));
}

TEST_F(ContentTest, UnusedAssetsAreDroppedFromTheCacheWhenNothingHoldsThem) {
    {
        // Loading the template also loads what it refers to, and what those assets refer to in
        // turn, which is how one call fills three cache entries.
        auto player = engine->Content().Load<Template>("templates/Player.json");
        EXPECT_EQ(engine->Content().CachedCount(), 3u) << "the template, the settings and their fallback";
        // Takes a handle on the settings before the template is let go. The load is answered from
        // the cache and adds no entry; its purpose is to keep the settings in use.
        auto settings = engine->Content().Load<Settings>("data/Settings.json");
        // With this handle gone nothing holds the template. The settings are still held by the
        // local handle, and the fallback by the settings, so the next call can free one asset.
        player.reset();
        EXPECT_EQ(engine->GetApplication().UnloadUnusedAssets(), 1u) << "only the template is free";
    }
    // The settings handle ended with the scope above. The fallback becomes free only once the
    // settings are dropped, so a single call has to follow the chain to its end to return 2.
    EXPECT_EQ(engine->GetApplication().UnloadUnusedAssets(), 2u);
    EXPECT_EQ(engine->Content().CachedCount(), 0u);
}

// One file has one content path however it is written, so that it is read and cached once.
TEST_F(ContentTest, EveryWayOfWritingAPathNamesTheSameContentPath) {
    // Each pair is a path as written and its normal form. Repeated slashes and "." steps vanish,
    // ".." takes back the folder before it, and an absolute path inside the content root becomes
    // relative to it. A trailing slash stays, so "data/" still reads as a folder. "..data" merely
    // begins with two dots: it is an ordinary name and must not be treated as a step up.
    const std::pair<std::string, std::string> cases[] = {
        {"data/Settings.json", "data/Settings.json"},
        {"./data/Settings.json", "data/Settings.json"},
        {"data//Settings.json", "data/Settings.json"},
        {"data/./Settings.json", "data/Settings.json"},
        {"templates/../data/Settings.json", "data/Settings.json"},
        {(engine->Content().Root() / "data/Settings.json").string(), "data/Settings.json"},
        {"data/", "data/"},
        {"..data/x.json", "..data/x.json"},
    };
    for (const auto& [written, normal] : cases) EXPECT_EQ(engine->Content().Normalize(written), normal) << written;
    auto settings = engine->Content().Load<Settings>("data/Settings.json");
    // Loading goes through the same normal form, so this spelling finds the cached asset. Without
    // that, one file could exist as two separate objects.
    EXPECT_EQ(engine->Content().Load<Settings>("./data//Settings.json"), settings);
}

// ---- errors: every one names the file, the JSON location and what was expected ----

struct BadFile {
    // Becomes the last part of the test's name, so it must be unique in the table and hold just
    // letters, digits and underscores, as GoogleTest demands.
    const char* name;
    // The whole text of the file, which the test writes as bad.json before loading it.
    const char* text;
    const char* message;  // the whole error, "file: location: problem"
};

// Runs the engine on a scratch folder that a test can fill with files of its own. It serves the
// parameterised test and also plain TEST_F tests further down; those have no parameter and must
// not call GetParam.
class ContentErrorTest : public ContentTest, public testing::WithParamInterface<BadFile> {
protected:
    // `content_` belongs to this class and is built after the base classes, so this may be called
    // from SetUp onwards but not from a base constructor.
    std::filesystem::path ContentRoot() const override { return content_.Path(); }
    // The files that the cases refer to are written before the base SetUp, so they are in place by
    // the time the engine works with the folder. Good.json is a sound template, for a case that
    // needs a scene, and Fine.json a sound data asset, for a case that needs a template.
    void SetUp() override {
        Write("templates/Good.json", R"({"template": {"name": "Good", "children": [{"name": "Child"}]}})");
        Write("data/Fine.json", R"({"type": "Tests.Settings", "fields": {"count": 1}})");
        // LoopA and LoopB are each well formed but name each other as fallback. The Cycle case
        // enters the loop from bad.json, and its error names data/LoopB.json, the file whose
        // reference closes the loop.
        Write("data/LoopA.json",
              R"({"type": "Tests.Settings", "fields": {"count": 1, "fallback": "data/LoopB.json"}})");
        Write("data/LoopB.json",
              R"({"type": "Tests.Settings", "fields": {"count": 1, "fallback": "data/LoopA.json"}})");
        ContentTest::SetUp();
    }
    // Lets the tests, which are classes derived from this one, add files while the folder itself
    // stays private.
    void Write(const std::string& path, const std::string& text) { content_.Write(path, text); }

private:
    testsupport::ScratchFolder content_{"puffrun-bad-content"};
};

TEST_P(ContentErrorTest, StopsWithAPreciseMessage) {
    const BadFile& bad = GetParam();
    // Written after SetUp and before the load. GoogleTest builds a new fixture for each case, so
    // the cases can share one file name.
    Write("bad.json", bad.text);
    try {
        // LoadAsset takes no expected type, so the text itself decides whether it is read as a
        // data asset, a template or a scene.
        engine->Content().LoadAsset("bad.json");
        FAIL() << "loaded a bad file";
    } catch (const ContentError& error) {
        // The whole message is compared, so a change to its wording, its JSON location or the
        // order of listed names fails the case and has to be made in the table too.
        EXPECT_EQ(std::string(error.what()), bad.message);
    }
    // A failed load must leave no entry behind, or a later load of the path could be handed a
    // partly read asset instead of the error.
    EXPECT_FALSE(engine->Content().IsCached("bad.json"));
}

// Locations join keys and array indices with slashes: in "levels": [1, 2.5] the second element is
// at fault, hence /fields/levels/1. The error belongs to the file that holds the mistake, which
// for Cycle is not bad.json. TinyQuaternion expects the length sqrt(2) * 1e-30, about 1.41421e-30;
// the squares, 1e-60, are too small for a float, so the length can't come from float squares. The
// lambda at the end names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, ContentErrorTest,
    testing::Values(
        BadFile{"MissingField", R"({"type": "Tests.Settings", "fields": {"flag": true}})",
                "bad.json: /fields: missing field 'count' of Tests.Settings (expected an integer)"},
        BadFile{"WrongKind", R"({"type": "Tests.Settings", "fields": {"count": "three"}})",
                "bad.json: /fields/count: expected an integer, found a string"},
        BadFile{"WrongKindInArray",
                R"({"type": "Tests.Settings", "fields": {"count": 1, "levels": [1, 2.5]}})",
                "bad.json: /fields/levels/1: expected an integer, found a number"},
        BadFile{"NestedMissing",
                R"({"type": "Tests.Settings", "fields": {"count": 1, "tunings": [{"steps": 1}]}})",
                "bad.json: /fields/tunings/0: missing field 'strength' of testsupport::Tuning (expected a "
                "number)"},
        BadFile{"UnknownField", R"({"type": "Tests.Settings", "fields": {"count": 1, "speeed": 2}})",
                "bad.json: /fields/speeed: unknown field 'speeed' of Tests.Settings (its fields: count, "
                "flag, speed, "
                "precise, title, size, offset, turn, tint, shape, levels, tuning, tunings, controller, "
                "player, fallback)"},
        BadFile{"BadEnum", R"({"type": "Tests.Settings", "fields": {"count": 1, "shape": "Cone"}})",
                "bad.json: /fields/shape: expected one of Ball, Box, Capsule, found \"Cone\""},
        BadFile{"UnknownDataType", R"({"type": "Tests.Nothing"})",
                "bad.json: /type: unknown type 'Tests.Nothing'"},
        BadFile{
            "UnknownComponentType",
            R"({"template": {"name": "T", "children": [{"name": "C", "components": [{"type": "Tests.Nope"}]}]}})",
            "bad.json: /template/children/0/components/0/type: unknown component type 'Tests.Nope'"},
        BadFile{"NotAComponent", R"({"template": {"components": [{"type": "Tests.Settings"}]}})",
                "bad.json: /template/components/0/type: 'Tests.Settings' is not a component type"},
        BadFile{"BrokenFileReference",
                R"({"type": "Tests.Settings", "fields": {"count": 1, "fallback": "data/Gone.json"}})",
                "bad.json: /fields/fallback: broken reference: no content file \"data/Gone.json\""},
        BadFile{"WrongAssetKind",
                R"({"type": "Tests.Settings", "fields": {"count": 1, "player": "data/Fine.json"}})",
                "bad.json: /fields/player: \"data/Fine.json\" holds a data asset of type Tests.Settings, "
                "expected "
                "Engine.Template"},
        BadFile{
            "BrokenObjectPath",
            R"({"template": {"components": [{"type": "Tests.Linker", "fields": {"target": "Body/Nope"}}]}})",
            "bad.json: /template/components/0/fields/target: no object at path \"Body/Nope\" in this file"},
        BadFile{
            "MissingComponentAtPath",
            R"({"template": {"components": [{"type": "Tests.Linker", "fields": {"recorder": "Child"}}],
                    "children": [{"name": "Child"}]}})",
            "bad.json: /template/components/0/fields/recorder: the object \"Child\" has no Tests.Recorder"},
        BadFile{"TextExpected", R"({"type": "Tests.Settings", "fields": {"count": 1, "title": 5}})",
                "bad.json: /fields/title: expected a string, found an integer"},
        BadFile{
            "BrokenTemplateInstance", R"({"scene": {"objects": [{"template": "templates/Gone.json"}]}})",
            "bad.json: /scene/objects/0/template: broken reference: no content file \"templates/Gone.json\""},
        // The file is read at once, without looking for it first: a folder is no file to refer to.
        BadFile{"TemplateInstanceOfAFolder", R"({"scene": {"objects": [{"template": "templates"}]}})",
                "bad.json: /scene/objects/0/template: broken reference: no content file \"templates\""},
        BadFile{"SceneBaseNoPath", R"({"scene": {"base": 3}})",
                "bad.json: /scene/base: expected the content path of a scene, found an integer"},
        BadFile{"SceneBaseNoScene", R"({"scene": {"base": "templates/Good.json"}})",
                "bad.json: /scene/base: \"templates/Good.json\" holds a template, expected a scene"},
        BadFile{"SceneBaseOfItself", R"({"scene": {"base": "bad.json"}})",
                "bad.json: /scene/base: reference cycle: bad.json -> bad.json"},
        BadFile{"UnknownSceneKey", R"({"scene": {"bases": "scenes/Init.json"}})",
                "bad.json: /scene/bases: unknown key 'bases' of a scene (expected \"base\" or \"objects\")"},
        BadFile{"UnknownObjectKey", R"({"template": {"name": "T", "postion": [0, 0, 0]}})",
                "bad.json: /template/postion: unknown key 'postion' of an object (expected one of name, tag, "
                "layer, "
                "active, position, rotation, scale, components, children, template)"},
        BadFile{"ShortVector", R"({"template": {"name": "T", "position": [0, 1]}})",
                "bad.json: /template/position: expected an array of 3 numbers, found an array of 2"},
        BadFile{"UnknownLayer", R"({"template": {"name": "T", "layer": "Nope"}})",
                "bad.json: /template/layer: unknown layer \"Nope\""},
        BadFile{"Cycle",
                R"({"type": "Tests.Settings", "fields": {"count": 1, "fallback": "data/LoopA.json"}})",
                "data/LoopB.json: /fields/fallback: reference cycle: bad.json -> data/LoopA.json -> "
                "data/LoopB.json -> "
                "data/LoopA.json"},
        BadFile{"NotJson", R"({"type": "Tests.Settings", )",
                "bad.json: not valid JSON: parse error at line 1, column 28: syntax error while parsing "
                "object key - "
                "unexpected end of input; expected string literal"},
        BadFile{"NotAnObject", R"([1, 2])",
                "bad.json: /: expected an object with \"type\", \"template\" or \"scene\", found an array"},
        // Numbers no type can hold, and values the type cannot work with.
        BadFile{"NumberBeyondEveryType", R"({"type": "Tests.Settings", "fields": {"count": 1, "levels": [1, 1e999]}})",
                "bad.json: /fields/levels/1: expected a number, found 1e999, too large for any number type"},
        BadFile{"NumberBeyondAFloat", R"({"type": "Tests.Settings", "fields": {"count": 1, "speed": 1e39}})",
                "bad.json: /fields/speed: expected a number from -1e18 to 1e18, found 1e+39"},
        // A float whose square overflows; a double as large would overflow a 64-bit integer.
        BadFile{"FloatTooLargeToSquare", R"({"type": "Tests.Settings", "fields": {"count": 1, "speed": -3e38}})",
                "bad.json: /fields/speed: expected a number from -1e18 to 1e18, found -3e+38"},
        BadFile{"DoubleBeyondTheLimit", R"({"type": "Tests.Settings", "fields": {"count": 1, "precise": 1e19}})",
                "bad.json: /fields/precise: expected a number from -1e18 to 1e18, found 1e+19"},
        BadFile{"DoubleBeyondEveryType", R"({"type": "Tests.Settings", "fields": {"count": 1, "precise": 1e999}})",
                "bad.json: /fields/precise: expected a number, found 1e999, too large for any number type"},
        BadFile{"FloatThatWouldBeZero", R"({"type": "Tests.Settings", "fields": {"count": 1, "speed": 1e-50}})",
                "bad.json: /fields/speed: expected a number, found 1e-50, too small for a float (it would be 0)"},
        BadFile{"HugeVectorComponent",
                R"({"type": "Tests.Settings", "fields": {"count": 1, "offset": [0, 3e38, 0]}})",
                "bad.json: /fields/offset/1: expected a number from -1e18 to 1e18, found 3e+38"},
        BadFile{"HugeQuaternion",
                R"({"type": "Tests.Settings", "fields": {"count": 1, "turn": [3e38, 3e38, 3e38, 3e38]}})",
                "bad.json: /fields/turn/0: expected a number from -1e18 to 1e18, found 3e+38"},
        BadFile{"ZeroQuaternion", R"({"type": "Tests.Settings", "fields": {"count": 1, "turn": [0, 0, 0, 0]}})",
                "bad.json: /fields/turn: expected a rotation, found a quaternion of length 0"},
        BadFile{"TinyQuaternion",
                R"({"type": "Tests.Settings", "fields": {"count": 1, "turn": [1e-30, 0, 0, 1e-30]}})",
                "bad.json: /fields/turn: expected a rotation, found a quaternion of length 1.41421e-30"},
        BadFile{"ColourChannelBeyondOne",
                R"({"type": "Tests.Settings", "fields": {"count": 1, "tint": [1, 2, 0]}})",
                "bad.json: /fields/tint/1: expected a colour channel from 0 to 1, found 2"},
        BadFile{"HugeObjectPosition", R"({"template": {"name": "T", "position": [0, 0, 1e30]}})",
                "bad.json: /template/position/2: expected a number from -1e18 to 1e18, found 1e+30"},
        BadFile{"IntegerBeyondSixtyFourBits",
                R"({"type": "Tests.Settings", "fields": {"count": 18446744073709551615}})",
                "bad.json: /fields/count: expected an integer, found 18446744073709551615, out of range"},
        BadFile{"NegativeRadius",
                R"({"template": {"components": [{"type": "Engine.SphereCollider", "fields": {"radius": -1}}]}})",
                "bad.json: /template/components/0/fields/radius: expected a number of at least 0, found -1"},
        BadFile{"NegativeBoxSide",
                R"({"template": {"components": [{"type": "Engine.BoxCollider", "fields": {"size": [1, -2, 1]}}]}})",
                "bad.json: /template/components/0/fields/size/1: expected a number of at least 0, found -2"}),
    [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// The same document as nlohmann's parser reads, down to the kind of each number (unsigned, signed
// or floating) and the bits of each double, which == alone does not tell apart.
::testing::AssertionResult ReadsAsTheParser(const nlohmann::json& read, const nlohmann::json& parsed,
                                            const std::string& at = "") {
    // Checked first because nlohmann's == treats 1 and 1.0 as equal across number kinds. Past this
    // point both values have the same type, so testing `read` alone is enough to choose a branch.
    if (read.type() != parsed.type())
        return ::testing::AssertionFailure() << at << ": " << read.type_name() << " " << read.dump() << " for "
                                             << parsed.type_name() << " " << parsed.dump();
    if (read.is_object()) {
        // With equal sizes, finding each parsed key in `read` proves that the key sets match, so
        // the loop need not run the other way too.
        if (read.size() != parsed.size()) return ::testing::AssertionFailure() << at << ": other keys";
        for (auto it = parsed.begin(); it != parsed.end(); ++it) {
            // `read` is const, and operator[] on a const object requires the key to exist, so its
            // presence is tested before the next line uses it.
            if (!read.contains(it.key())) return ::testing::AssertionFailure() << at << ": no " << it.key();
            // `at` grows by one step per level, so a difference deep in a file is reported as a
            // path such as /a/0/b. The first difference ends the comparison.
            if (auto inner = ReadsAsTheParser(read[it.key()], it.value(), at + "/" + it.key()); !inner) return inner;
        }
        return ::testing::AssertionSuccess();
    }
    if (read.is_array()) {
        // The lengths must agree before the loop, which uses the same index on both arrays.
        if (read.size() != parsed.size()) return ::testing::AssertionFailure() << at << ": other length";
        for (size_t i = 0; i < read.size(); ++i)
            if (auto inner = ReadsAsTheParser(read[i], parsed[i], at + "/" + std::to_string(i)); !inner) return inner;
        return ::testing::AssertionSuccess();
    }
    if (read.is_number_float()) {
        const double a = read.get<double>(), b = parsed.get<double>();
        // Compares the bytes because == calls 0.0 and -0.0 equal, and a lost minus sign would pass
        // unnoticed.
        if (std::memcmp(&a, &b, sizeof a) != 0)
            return ::testing::AssertionFailure() << at << ": " << read.dump(-1) << " for " << parsed.dump(-1);
        return ::testing::AssertionSuccess();
    }
    // What remains is strings, booleans, null and integers, for which == is exact once the types
    // agree.
    if (read != parsed) return ::testing::AssertionFailure() << at << ": " << read.dump() << " for " << parsed.dump();
    return ::testing::AssertionSuccess();
}

// Nesting that would take the stack with it stops at a limit instead, named in the message.
// Plain files are read at once, the others without the white space between their tokens and
// without following locations; what either reads must be what the text says, and a file that
// fails is read again as written, so that its error names the line and column of the text.
TEST(ContentJsonTest, ReadsWhatTheTextSaysAndPlacesErrorsInTheTextAsWritten) {
    struct Case {
        const char* name;
        std::string text;
        std::string error;  // empty: reads as nlohmann's own parser reads it
    } cases[] = {
        {"spaces in strings and keys stay", "{\n  \"a b\" : \"x \\\" y\\\\ \",\t\"c\": \" \\n \"\r\n}", ""},
        {"numbers and words", "[ 1 , -2.5e3,true , false,null, 0.5 ]", ""},
        {"kinds of number", "[0, -0, 7, -7, 0.0, -0.0, 1E2, 2e-3, 1.5E+2, 0.34999999999999987, 4.9e-324]", ""},
        {"integers at and past 18 digits",
         "[999999999999999999, -999999999999999999, 18446744073709551615, -9223372036854775808, "
         "18446744073709551616, 123456789012345678901234567890]",
         ""},
        {"a number out of range", "[1e400]",
         "f.json: /0: expected a number, found 1e400, too large for any number type"},
        {"escapes, control and other characters", "{\"\\u00e9\": \"caf\u00c3\u00a9 \\ud83d\\ude00\", \"\x7f\": 1}", ""},
        {"a repeated key keeps its last value", "{\"a\": [1, {\"b\": 2}], \"a\": {\"c\": true}}", ""},
        {"empty containers and a lone value", "[{}, [], [[]], {\"\": \"\"}]", ""},
        {"a lone number", " 12 ", ""},
        {"leading zeros and signs are refused", "[01]",
         "f.json: not valid JSON: parse error at line 1, column 3: syntax error while parsing array - unexpected "
         "number literal; expected ']'"},
        {"a trailing comma", "[1, 2,]",
         "f.json: not valid JSON: parse error at line 1, column 7: syntax error while parsing value - unexpected ']'; "
         "expected '[', '{', or a literal"},
        {"text after the value", "{} x",
         "f.json: not valid JSON: parse error at line 1, column 4: syntax error while parsing value - invalid literal; "
         "last read: '{} x'; expected end of input"},
        {"a comment ends at its line break", "{\"a\": 1, // one\n \"b\": [2 /* two */]}", ""},
        {"two numbers stay two", "{\"a\": [1 2]}",
         "f.json: not valid JSON: parse error at line 1, column 10: syntax error while parsing array - unexpected "
         "number literal; expected ']'"},
        {"two words stay two", "[true false]",
         "f.json: not valid JSON: parse error at line 1, column 11: syntax error while parsing array - unexpected "
         "false literal; expected ']'"},
        {"the line of the text", "{\n    \"a\": 1,\n    \"b\": tru\n}",
         "f.json: not valid JSON: parse error at line 4, column 0: syntax error while parsing value - invalid "
         "literal; last read: '\"b\": tru<U+000A>'"},
        {"an unclosed string", "{\"a\": \"b   ", "f.json: not valid JSON: parse error at line 1, column 12: syntax "
                                                 "error while parsing value - invalid string: missing closing quote; "
                                                 "last read: '\"b   '"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            const nlohmann::json read = engine::ParseContentJson(c.text, "f.json");
            // Reached when the text was read without an error, so a case that expects an error
            // fails here.
            EXPECT_EQ(c.error, "");
            // The arguments after the text are no callback, exceptions on, and comments ignored.
            // The last is needed because one of the cases contains comments.
            EXPECT_TRUE(ReadsAsTheParser(read, nlohmann::json::parse(c.text, nullptr, true, true)));
        } catch (const ContentError& error) {
            // Also catches the opposite mistake: a case meant to read has an empty `error`, which
            // no real message equals.
            EXPECT_EQ(error.what(), c.error);
        }
    }
}

TEST(ContentJsonTest, EveryContentFileReadsAsTheParserReadsIt) {
    size_t files = 0;
    // Walks the folder and its subfolders, so new content files are covered without being listed
    // here.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(PUFFRUN_CONTENT_DIR)) {
        if (entry.path().extension() != ".json") continue;
        SCOPED_TRACE(entry.path().string());
        // Opened in binary mode so that line endings arrive unchanged and both readers get the
        // exact bytes of the file.
        std::ifstream in(entry.path(), std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as the
        // declaration of a function.
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_TRUE(ReadsAsTheParser(engine::ParseContentJson(text, entry.path().string()),
                                     nlohmann::json::parse(text, nullptr, true, true)));
        ++files;
    }
    // Without a minimum count, a wrong or nearly empty folder would let the test pass having
    // compared little or nothing.
    EXPECT_GT(files, 100u) << "the game's content, found at " << PUFFRUN_CONTENT_DIR;
}

TEST_F(ContentErrorTest, DeepNestingStopsAtALimit) {
    // `levels` objects inside each other, the innermost being `leaf`.
    auto nested = [](int levels, const std::string& leaf) {
        // Each level adds one object and one array around the leaf. nested(1, "{}") gives
        // {"template": {"name": "N", "children": [{}]}}, which is two objects deep: the depth is
        // `levels` plus that of the leaf.
        std::string text;
        for (int i = 0; i < levels; ++i) text += R"({"name": "N", "children": [)";
        text += leaf;
        for (int i = 0; i < levels; ++i) text += "]}";
        return R"({"template": )" + text + "}";
    };
    // 59 levels around an empty leaf make a template 60 objects deep.
    Write("deep60.json", nested(59, "{}"));
    // The handle matters as well as the load: UnloadUnused runs after each case below and would
    // otherwise drop this template from the cache.
    auto held = engine->Content().Load<Template>("deep60.json");  // cached: its depth comes at once
    // Forty template files, each an instance of the next: no file is deep, the chain is.
    for (int i = 0; i < 40; ++i)
        Write("chain/" + std::to_string(i) + ".json",
              i == 39 ? R"({"template": {"name": "Last"}})"
                      : R"({"template": {"template": "chain/)" + std::to_string(i + 1) + R"(.json"}})");
    const std::string tooDeep = "objects nest deeper than 100 levels";
    struct Case {
        std::string text;
        std::string message;  // empty: loads
    };
    // Three limits are met separately. nested(99) is 100 objects deep and loads; nested(100) is
    // 101 deep and fails, though its JSON nesting, about 200, stays below 256. With deep60 as the
    // leaf the depths add up: 40 + 60 = 100 loads, 41 + 60 = 101 does not, although neither file
    // is too deep alone. The chain is one object deep per file but passes 32 references. The first
    // text is never closed, so its error has to come from the nesting and not from the end of the
    // text.
    const Case cases[] = {
        {R"({"type": "Tests.Settings", "fields": {"count": 1, "title": )" + std::string(10000, '['),
         "bad.json: /fields/title/0/0/0/0/"},
        {nested(10000, "{}"), "arrays and objects nest deeper than 256 levels"},
        {nested(99, "{}"), ""},
        {nested(100, "{}"), tooDeep},
        {nested(40, R"({"template": "deep60.json"})"), ""},
        {nested(41, R"({"template": "deep60.json"})"), tooDeep},
        {R"({"template": {"template": "chain/0.json"}})", "content files refer to one another more than 32 deep"},
    };
    for (const auto& c : cases) {
        Write("bad.json", c.text);
        try {
            engine->Content().LoadAsset("bad.json");
            // Fails a case that should have been refused. The text is cut to 80 characters because
            // some of these run to many thousands.
            EXPECT_EQ(c.message, "") << "loaded " << c.text.substr(0, 80);
        } catch (const ContentError& error) {
            // Needed beside the next check, since an empty message is a substring of any error and
            // a case meant to load would pass by throwing.
            EXPECT_NE(c.message, "") << error.what();
            EXPECT_THAT(error.what(), testing::HasSubstr(c.message));
        }
        // Drops bad.json when its case has loaded, so that the next text under the same name is
        // read from disk and not answered from the cache. It also makes later cases start without
        // leftovers of earlier ones.
        engine->Content().UnloadUnused();
    }
}

// A scene on a base scene: the base's objects come first, and each file's object paths still name
// its own objects (the base's second node and this file's second are different objects).
TEST_F(ContentErrorTest, ASceneOnABaseMakesTheBaseObjectsFirstAndKeepsEachFilesPaths) {
    // Object paths in a scene begin with the name of a root, as in "A/Inner". In a template they
    // start below its root, as "Child" does in the MissingComponentAtPath case.
    Write("scenes/Base.json", R"({"scene": {"objects": [
        {"name": "A", "components": [{"type": "Tests.Linker", "fields": {"target": "A/Inner"}}],
         "children": [{"name": "Inner"}]},
        {"name": "B"}]}})");
    // Has the same shape as the base, one root with a linker to its own child, so that a reference
    // resolved against the wrong file's objects would show up.
    Write("scenes/Dev.json", R"({"scene": {"base": "scenes/Base.json", "objects": [
        {"name": "C", "components": [{"type": "Tests.Linker", "fields": {"target": "C/Child"}}],
         "children": [{"name": "Child"}]}]}})");
    engine::Scene& scene = engine->Scenes().LoadScene("scenes/Dev.json");
    std::vector<std::string> roots;
    for (SceneObject* root : scene.Roots()) roots.push_back(root->Name());
    EXPECT_THAT(roots, testing::ElementsAre("A", "B", "C"));
    // The indices follow the order checked above: the base's A and B take 0 and 1, and C, from the
    // scene's own file, comes at 2.
    SceneObject* a = scene.GetRoot(0);
    SceneObject* c = scene.GetRoot(2);
    EXPECT_EQ(a->GetComponent<testsupport::Linker>()->target.Get(), a->FindChild("Inner"));
    // Must hold before the next line, where a missing child and an unresolved target would both be
    // null and compare equal.
    ASSERT_NE(c->FindChild("Child"), nullptr);
    EXPECT_EQ(c->GetComponent<testsupport::Linker>()->target.Get(), c->FindChild("Child"));
    // The base is a reference of the scene: editing it makes the scene read anew.
    EXPECT_THAT(engine->Content().References("scenes/Dev.json"), testing::Contains("scenes/Base.json"));
}

TEST_F(ContentErrorTest, APathThatIsNoFileIsAContentError) {
    // The folder exists because SetUp wrote templates/Good.json into it. It is tried with and
    // without the trailing slash, which path normalisation keeps, and the third path names nothing
    // at all.
    for (const char* path : {"templates", "templates/", "nothing/here.json"}) {
        try {
            engine->Content().LoadAsset(path);
            // ADD_FAILURE records the failure and lets the loop go on, so the remaining paths are
            // still tried; FAIL would leave the test here.
            ADD_FAILURE() << "loaded " << path;
        } catch (const ContentError& error) {
            // Either wording is accepted for each path, so the test does not fix which of the two
            // a given path gets.
            EXPECT_THAT(error.what(), testing::AnyOf(testing::HasSubstr("is a folder"),
                                                     testing::HasSubstr("no such content file")));
        }
    }
}

}  // namespace
