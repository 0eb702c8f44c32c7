// Where instantiated objects came from, and dropping cached files that changed on disk together
// with everything that refers to them.
#include <gtest/gtest.h>

#include "engine/content/ContentDatabase.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Template;

class ContentSourceTest : public testsupport::ScratchContentTest {
protected:
    // The files are written in the constructor because GoogleTest runs it before SetUp, so they
    // are on disk by the time the engine is set up.
    ContentSourceTest() {
        Write("parts/Inner.json", R"({"template": {"name": "Inner", "children": [{"name": "Leaf"}]}})");
        Write("Outer.json", R"({"template": {"name": "Outer", "children": [
            {"name": "A"}, {"name": "Part", "template": "parts/Inner.json"}]}})");
        Write("Other.json", R"({"template": {"name": "Other"}})");
    }
};

TEST_F(ContentSourceTest, EveryInstanceKnowsTheEntryThatMadeIt) {
    engine::SceneObject* outer = engine->Instantiate(*engine->Content().Load<Template>("Outer.json"));
    struct Case {
        const engine::SceneObject* object;
        const char* file;
        const char* pointer;
    };
    const Case cases[] = {
        {outer, "Outer.json", "/template"},
        {outer->FindChild("A"), "Outer.json", "/template/children/0"},
        {outer->FindChild("Part"), "Outer.json", "/template/children/1"},  // placed by the outer file
        {outer->FindChild("Part/Leaf"), "parts/Inner.json", "/template/children/0"},
    };
    for (const Case& c : cases) {
        // Checking the object as well as its source turns a missing child into a failure that
        // names the entry, not a crash on the lines below.
        ASSERT_TRUE(c.object && c.object->Source()) << c.pointer;
        EXPECT_EQ(c.object->Source()->file, c.file);
        EXPECT_EQ(c.object->Source()->pointer, c.pointer);
    }
    // An object made in code has no entry in a file, so its source is null.
    EXPECT_EQ(engine::SceneObject::Create("Made")->Source(), nullptr);
}

TEST_F(ContentSourceTest, ForgettingAFileDropsItAndWhatRefersToItOnly) {
    auto before = engine->Content().Load<Template>("Outer.json");
    engine->Content().Load<Template>("Other.json");
    EXPECT_EQ(engine->Content().References("Outer.json"), std::vector<std::string>{"parts/Inner.json"});

    Write("parts/Inner.json", R"({"template": {"name": "Inner", "children": [{"name": "NewLeaf"}]}})");
    // Two entries go: the inner file and the outer one that refers to it. Other.json has no link
    // to either and must stay. Writing the file does not refresh the cache; Forget is what makes
    // the next load read it again.
    EXPECT_EQ(engine->Content().Forget("parts/Inner.json"), 2u);
    EXPECT_TRUE(engine->Content().IsCached("Other.json"));
    auto after = engine->Content().Load<Template>("Outer.json");
    // The first template is still held here, so its address cannot be reused, and different
    // pointers do mean a new load.
    EXPECT_NE(after, before);
    EXPECT_TRUE(engine->Instantiate(*after)->FindChild("Part/NewLeaf"));
    EXPECT_TRUE(engine->Instantiate(*before)->FindChild("Part/Leaf"))
        << "the old copy is left to its holders";
}

}  // namespace
