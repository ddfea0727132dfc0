/*
 * Checks that named templates, read from JSON records, turn into objects through a factory
 * registered for their kind. A factory has to be registered before a template can refer to it;
 * Instantiate then passes the template's record to that factory. The remaining tests cover error
 * messages, the rule that a bad document defines nothing, and misuse of the calls.
 */
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

namespace {

using Engine::AppLoop;
using Engine::Scene;
using Engine::SceneObject;
using Engine::TemplateError;
using nlohmann::json;

// A "sheaf" kind: a root with one child per entry of the record's "parts".
SceneObject& BuildSheaf(Scene& s, const json& record, SceneObject* parent) {
    // "name" and "parts" are required, as at throws when a key is missing. "height" may be left
    // out and then counts as 0.
    SceneObject& root = s.CreateObject(record.at("name").get<std::string>(), parent);
    for (const auto& part : record.at("parts")) {
        SceneObject& child = s.CreateObject(part.get<std::string>(), &root);
        child.GetTransform().SetLocalPosition({0, record.value("height", 0.0f), 0});
    }
    return root;
}

TEST(TemplateRegistry, OneKindManyVariantsFromAFile) {
    AppLoop loop;
    Scene scene(loop);
    auto& t = scene.Templates();
    t.RegisterFactory("Sheaf", BuildSheaf);
    t.DefineTemplates(json::parse(R"({
        "WheatSheaf": {"kind": "Sheaf", "name": "wheat", "parts": ["straw", "band"], "height": 0.5},
        "CornSheaf":  {"kind": "Sheaf", "name": "corn", "parts": ["cob"]}
    })"),
                      "templates.json");
    // The names come back sorted, not in the order of the document, where WheatSheaf is first.
    EXPECT_EQ(t.Names(), (std::vector<std::string>{"CornSheaf", "WheatSheaf"}));
    EXPECT_EQ(t.KindOf("CornSheaf"), "Sheaf");
    SceneObject& holder = scene.CreateObject("holder");
    SceneObject& wheat = scene.Instantiate("WheatSheaf", &holder);
    EXPECT_EQ(wheat.Name(), "wheat");
    EXPECT_EQ(wheat.Parent(), &holder);
    // ASSERT rather than EXPECT, because the next line dereferences the result.
    ASSERT_NE(wheat.Find("band"), nullptr);
    // holder and wheat both sit at the origin, so the band's world height equals its local 0.5.
    EXPECT_FLOAT_EQ(wheat.Find("band")->GetTransform().Position().y, 0.5f);
    EXPECT_EQ(scene.Instantiate("CornSheaf").ChildCount(), 1u);
}

// In the second case "A" is valid and comes before the faulty "B", yet it must not remain defined:
// the document is accepted as a whole or not at all.
TEST(TemplateRegistry, BadContentNamesFileKeyAndValueAndDefinesNothing) {
    struct Case {
        const char* doc;
        const char* message;
    };
    const Case cases[] = {
        {R"([1])", "t.json: expected an object of templates, got [1]"},
        {R"({"A": {"kind": "Sheaf"}, "B": 3})", "t.json: B: expected an object, got 3"},
        {R"({"A": {"name": "x"}})", "t.json: A.kind: expected the name of a template kind, got nothing"},
        {R"({"A": {"kind": 7}})", "t.json: A.kind: expected the name of a template kind, got 7"},
        {R"({"A": {"kind": "Shef"}})", "t.json: A.kind: unknown kind \"Shef\""},
        {R"({"Existing": {"kind": "Sheaf"}})", "t.json: Existing: template is defined twice"},
    };
    for (const auto& c : cases) {
        Engine::TemplateRegistry t;
        t.RegisterFactory("Sheaf", BuildSheaf);
        // Gives the last case a name to collide with, and is the one template that has to be left
        // after every failure.
        t.DefineTemplate("Existing", "Sheaf", json{{"name", "e"}, {"parts", json::array()}});
        try {
            t.DefineTemplates(json::parse(c.doc), "t.json");
            // ADD_FAILURE throws nothing, so the count after the catch is still checked.
            ADD_FAILURE() << "no error for " << c.doc;
        } catch (const TemplateError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(t.Names().size(), 1u) << c.doc;
    }
}

TEST(TemplateRegistry, MisuseIsReported) {
    AppLoop loop;
    Scene scene(loop), other(loop);
    auto& t = scene.Templates();
    t.RegisterFactory("Sheaf", BuildSheaf);
    EXPECT_THROW(t.RegisterFactory("Sheaf", BuildSheaf), TemplateError);
    EXPECT_THROW(t.DefineTemplate("X", "Missing"), TemplateError);
    EXPECT_THROW(scene.Instantiate("Unknown"), TemplateError);
    // The factory ignores the scene it is given and creates the object in another one; Instantiate
    // has to notice that the result is foreign.
    t.Register("Elsewhere", [&other](Scene&, const json&, SceneObject*) -> SceneObject& {
        return other.CreateObject("wrong");
    });
    EXPECT_THROW(scene.Instantiate("Elsewhere"), TemplateError);
}

} // namespace
