// Building behaviour trees from designer JSON, and the errors bad data gets.
#include "engine/bt/TreeLoader.h"
#include "engine/bt/ParameterList.h"
#include "engine/bt/Sequence.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Engine::BT;
using nlohmann::json;

namespace {

// An empty type is enough, because the tests only compare the address stored in the object
// variable.
struct LoaderHarvester {};

// A leaf with parameters of several types, so that one task can exercise the conversions and their
// errors. The initial values double as the expected results for parameters that a document leaves
// out.
class Drive : public Action {
public:
    SharedVariable<float> Speed{1.0f};
    SharedVariable<int> Count{2};
    SharedVariable<bool> Enabled{true};
    SharedVariable<glm::vec3> Offset;
    SharedVariable<float> TargetCourse;
    SharedObject<LoaderHarvester> Self;
    // Parameters declared with Add keep their own value unless the document sets them. Those
    // declared with AddShared are tied to a tree variable even when the document does not mention
    // them: TargetCourse to the one of the same name, Self to HarvesterGO. The order matters to
    // the unknown-parameter error, whose expected text lists Speed and then Count.
    void DeclareParameters(ParameterList& p) override {
        p.Add("Speed", Speed);
        p.Add("Count", Count);
        p.Add("Enabled", Enabled);
        p.Add("Offset", Offset);
        p.AddShared("TargetCourse", TargetCourse);
        p.AddShared("Self", Self, "HarvesterGO");
    }
    // Adds to the variable instead of overwriting it, so the result of a tick shows both the value
    // it started from and the speed that was read.
    TaskStatus OnUpdate() override {
        TargetCourse.SetValue(TargetCourse.Value() + Speed.Value());
        return TaskStatus::Success;
    }
};

class Broken : public Action {
public:
    // The plain runtime_error must reach the caller as a TreeLoadError that carries the path of
    // this node.
    void OnAwake() override { throw std::runtime_error("no harvester on this object"); }
    TaskStatus OnUpdate() override { return TaskStatus::Failure; }
};

// Only the two test tasks are added here. The documents also use Sequence, Selector and Inverter,
// which a new registry therefore has to know already.
TaskRegistry MakeRegistry() {
    TaskRegistry r;
    r.Register<Drive>("Drive");
    r.Register<Broken>("Broken");
    return r;
}

// Covers the ways a parameter gets its value: a literal, a reference to a declared variable, a
// reference that rebinds a shared parameter, and the default of the task.
TEST(TreeLoader, BuildsTreeWithLiteralsAndSharedVariables) {
    TaskRegistry registry = MakeRegistry();
    json doc = json::parse(R"({
        "variables": { "TargetCourse": {"type": "float", "value": 10}, "Pace": {"type": "float", "value": 2.5},
                       "HarvesterGO": "object" },
        "root": { "task": "Sequence", "name": "Main", "params": {"reactive": true}, "children": [
            { "task": "Drive", "params": { "Speed": {"var": "Pace"}, "Count": 7, "Enabled": false,
                                           "Offset": [1, 0, -2] } },
            { "task": "Drive", "name": "Second", "params": { "TargetCourse": {"var": "OtherCourse"} } } ] } })");
    auto tree = TreeLoader(registry).Load(doc, "rival.json");
    // The static casts check nothing at run time; they rely on the document above having a
    // Sequence at the root with two Drive children.
    auto& root = static_cast<Sequence&>(*tree->Root());
    EXPECT_EQ(root.Name(), "Main");
    EXPECT_TRUE(root.Reactive());
    auto& first = static_cast<Drive&>(*root.ChildAt(0));
    auto& second = static_cast<Drive&>(*root.ChildAt(1));
    EXPECT_EQ(second.Name(), "Second");
    EXPECT_EQ(first.Count.Value(), 7);
    EXPECT_FALSE(first.Enabled.Value());
    EXPECT_EQ(first.Offset.Value(), glm::vec3(1, 0, -2));
    EXPECT_EQ(second.Speed.Value(), 1.0f) << "unset parameters keep the task's default";

    LoaderHarvester h;
    // The document declares HarvesterGO by type only, so the object is supplied after loading and
    // the already bound Self must see it.
    tree->Variables().SetObject("HarvesterGO", &h);
    // Pace changes after loading to tell a live binding from a copy: TargetCourse becomes 10 + 4 =
    // 14, while a copied 2.5 would give 12.5.
    tree->Variables().Set<float>("Pace", 4.0f);
    tree->Tick();
    EXPECT_EQ(tree->Variables().Get<float>("TargetCourse"), 14.0f) << "Speed follows the shared Pace";
    // OtherCourse is not declared under "variables"; the reference alone creates it, starting at
    // 0, and the second Drive adds its default speed of 1.
    EXPECT_EQ(tree->Variables().Get<float>("OtherCourse"), 1.0f) << "a rebound shared parameter";
    EXPECT_EQ(first.Self.Value(), &h);
}

// One faulty document and the error it must give. KeyPath and Value are compared in full, while
// Problem only has to occur somewhere in the message.
struct ErrorCase {
    const char* Name;
    const char* Document;
    const char* KeyPath;
    const char* Value;   // expected offending value, "" for none
    const char* Problem; // part of the message
};

class TreeLoaderErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(TreeLoaderErrors, NameFileKeyAndValue) {
    const ErrorCase& c = GetParam();
    TaskRegistry registry = MakeRegistry();
    // FAIL returns from the test when nothing is thrown, and an exception of another type is not
    // caught here, so it fails the case as well.
    try {
        TreeLoader(registry).Load(json::parse(c.Document), "trees/rival.json");
        FAIL() << "loaded";
    } catch (const TreeLoadError& e) {
        EXPECT_EQ(e.File(), "trees/rival.json");
        EXPECT_EQ(e.KeyPath(), c.KeyPath);
        // The value is the offending JSON written compactly: [1, 2] in the document is expected
        // back as [1,2], and a string keeps its quotes.
        EXPECT_EQ(e.Value(), c.Value);
        EXPECT_NE(std::string(e.what()).find(c.Problem), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("trees/rival.json"), std::string::npos);
    }
}

// Paths join keys with dots and give children by index from 0, as in root.children[1].task; a
// fault of the document itself has an empty path. A clash on a default shared variable is reported
// at the node, since no parameter entry exists to point to. 4294967296 is 2 to the 32nd, one more
// than 32 bits can hold. The lambda turns Name into the test's name, so names must be unique and
// contain only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, TreeLoaderErrors,
    ::testing::Values(
        ErrorCase{"NotAnObject", "[1]", "", "[1]", "expected an object"},
        ErrorCase{"MissingRoot", R"({"variables": {}})", "", "", "missing \"root\""},
        ErrorCase{"UnknownTopKey", R"({"roots": {}})", "roots", "{}", "unknown key"},
        ErrorCase{"EmptyTopKey", R"({"": 1})", "\"\"", "1", "unknown key"},
        ErrorCase{"UnknownTask",
                  R"({"root": {"task": "Sequence", "children": [{"task": "Drive"}, {"task": "Drvie"}]}})",
                  "root.children[1].task", "\"Drvie\"", "unknown task"},
        ErrorCase{"UnknownParameter", R"({"root": {"task": "Drive", "params": {"Sped": 1}}})",
                  "root.params.Sped", "1", "unknown parameter of task 'Drive' (known: Speed, Count"},
        ErrorCase{"FloatGivenText", R"({"root": {"task": "Drive", "params": {"Speed": "fast"}}})",
                  "root.params.Speed", "\"fast\"", "expected a number"},
        ErrorCase{"IntGivenFraction", R"({"root": {"task": "Drive", "params": {"Count": 1.5}}})",
                  "root.params.Count", "1.5", "expected a whole number"},
        ErrorCase{"IntOutOfRange", R"({"root": {"task": "Drive", "params": {"Count": 4294967296}}})",
                  "root.params.Count", "4294967296", "out of range"},
        ErrorCase{"Vec3TooShort", R"({"root": {"task": "Drive", "params": {"Offset": [1, 2]}}})",
                  "root.params.Offset", "[1,2]", "expected [x, y, z]"},
        ErrorCase{"BadVariableReference",
                  R"({"root": {"task": "Drive", "params": {"Speed": {"variable": "X"}}}})",
                  "root.params.Speed", R"({"variable":"X"})", "expected {\"var\": name}"},
        ErrorCase{
            "VariableTypeClash",
            R"({"variables": {"Pace": "bool"}, "root": {"task": "Drive", "params": {"Speed": {"var": "Pace"}}}})",
            "root.params.Speed", R"({"var":"Pace"})", "variable 'Pace' is bool, parameter is float"},
        ErrorCase{"DefaultSharedVariableClash",
                  R"({"variables": {"TargetCourse": "int"}, "root": {"task": "Drive"}})", "root", "",
                  "'TargetCourse' is int, used as float"},
        ErrorCase{"UnknownVariableType",
                  R"({"variables": {"X": {"type": "double"}}, "root": {"task": "Drive"}})",
                  "variables.X.type", "\"double\"", "expected a type"},
        ErrorCase{"VariableValueOfWrongType",
                  R"({"variables": {"X": {"type": "vec3", "value": 3}}, "root": {"task": "Drive"}})",
                  "variables.X.value", "3", "expected [x, y, z]"},
        ErrorCase{"LeafWithChildren", R"({"root": {"task": "Drive", "children": [{"task": "Drive"}]}})",
                  "root.children", R"([{"task":"Drive"}])", "takes no children"},
        ErrorCase{"CompositeWithoutChildren", R"({"root": {"task": "Selector"}})", "root", "",
                  "needs a child"},
        ErrorCase{"DecoratorWithTwoChildren",
                  R"({"root": {"task": "Inverter", "children": [{"task": "Drive"}, {"task": "Drive"}]}})",
                  "root.children", R"([{"task":"Drive"},{"task":"Drive"}])", "takes one child"},
        ErrorCase{"UnknownNodeKey", R"({"root": {"task": "Drive", "parms": {}}})", "root.parms", "{}",
                  "unknown key"},
        ErrorCase{"TaskFailsAtCreation",
                  R"({"root": {"task": "Sequence", "children": [{"task": "Drive"}, {"task": "Broken"}]}})",
                  "root.children[1]", "", "no harvester on this object"}),
    [](const auto& info) { return std::string(info.param.Name); });

// Every level is valid by itself, so depth is the only thing that can be refused, and it must be
// refused with an ordinary load error.
TEST(TreeLoader, NestingTooDeepIsAnErrorNotACrash) {
    TaskRegistry registry = MakeRegistry();
    json node = {{"task", "Drive"}};
    // Builds from the inside out: each pass wraps the node so far in one more Inverter, ending
    // with 200 of them around a single Drive.
    for (int i = 0; i < 200; ++i)
        node = {{"task", "Inverter"}, {"children", json::array({node})}};
    EXPECT_THROW(TreeLoader(registry).Load(json{{"root", node}}, "deep.json"), TreeLoadError);
}

TEST(TreeLoader, FileErrorsNameTheFile) {
    TestSupport::TempDir dir;
    TaskRegistry registry = MakeRegistry();
    TreeLoader loader(registry);
    // The text stops in the middle of the object, which is a syntax error for the parser.
    auto bad = dir.Write("bad.json", "{ \"root\": ");
    // 1e999 is well formed but too large for a double. nlohmann reports that with a different
    // exception type than a syntax error, and both have to arrive as TreeLoadError.
    auto huge = dir.Write("huge.json", R"({"root": {"task": "Drive", "speed": 1e999}})");
    // The third path is never written, so it stands for a file that cannot be opened.
    for (const auto& path : {bad, huge, dir.Path() / "missing.json"}) {
        try {
            loader.LoadFile(path);
            FAIL() << "loaded " << path;
        } catch (const TreeLoadError& e) {
            EXPECT_EQ(e.File(), path.string());
        }
    }
    // A file that loads gives its path as the tree's Source, the counterpart of File() on the
    // errors above.
    auto good = dir.Write("good.json", R"({"root": {"task": "Drive"}})");
    EXPECT_EQ(loader.LoadFile(good)->Source(), good.string());
}

} // namespace
