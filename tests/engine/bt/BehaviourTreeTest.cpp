// Composite semantics, shared variables and manual ticking of behaviour trees.
#include "engine/bt/BehaviourTree.h"
#include "engine/bt/Inverter.h"
#include "engine/bt/ParameterList.h"
#include "engine/bt/PrioritySelector.h"
#include "engine/bt/Repeater.h"
#include "engine/bt/Selector.h"
#include "engine/bt/Sequence.h"
#include "engine/bt/SharedVariable.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Engine::BT;

namespace {

// Log of one tick: "+a" a started, "aR"/"aS"/"aF" a's update result, "!a" a aborted.
struct Log {
    std::string Text;
    // The space goes only between tokens, so the text compares directly with strings such as "+a
    // aS".
    void Add(const std::string& token) { Text += (Text.empty() ? "" : " ") + token; }
    // Hands over the text and leaves the log empty, so every comparison sees only what happened
    // since the last one.
    std::string Take() { return std::exchange(Text, {}); }
};

// Any letter other than S and F counts as Running; the scripts use R for it.
TaskStatus FromChar(char c) {
    return c == 'S' ? TaskStatus::Success : c == 'F' ? TaskStatus::Failure : TaskStatus::Running;
}

// Answers from a script, one letter per update (the last letter repeats).
template <class Base> class Scripted : public Base {
public:
    Scripted(Log& log, std::string name, std::string script, float priority, bool logStart)
        : _log(log), _name(std::move(name)), _script(std::move(script)), _priority(priority),
          _logStart(logStart) {}
    void OnStart() override {
        // Conditions are built with logStart off, so their logs show results only: "cF", not "+c
        // cF".
        if (_logStart) _log.Add("+" + _name);
    }
    TaskStatus OnUpdate() override {
        // The step is not reset in OnStart, so a task that is started again goes on in its script:
        // "RS" answers R, then S for good, even with an abort in between. The script needs at
        // least one letter, or size() - 1 would wrap around and the index would be out of bounds.
        char c = _script[std::min(_step++, _script.size() - 1)];
        _log.Add(_name + c);
        return FromChar(c);
    }
    void OnEnd() override {
        // At an abort the last status is Inactive, while a task that finished by itself has
        // Success or Failure here. Only the abort is logged, since OnUpdate has already logged the
        // result.
        if (this->LastStatus() == TaskStatus::Inactive) _log.Add("!" + _name);
    }
    float GetPriority() const override { return _priority; }

private:
    Log& _log;
    std::string _name, _script;
    float _priority;
    bool _logStart;
    std::size_t _step = 0;
};

using Node = std::unique_ptr<Task>;

// Makes small trees readable as nested calls. Every scripted node keeps a reference to L, so the
// log must outlive the tree; the tests declare it first for that reason.
struct Builder {
    Log& L;
    Node Act(std::string n, std::string s, float prio = 0) {
        return std::make_unique<Scripted<Action>>(L, std::move(n), std::move(s), prio, true);
    }
    Node Cond(std::string n, std::string s, float prio = 0) {
        return std::make_unique<Scripted<Conditional>>(L, std::move(n), std::move(s), prio, false);
    }
    // Builds a composite of type C and moves the children in, in list order. That order matters,
    // since it decides which child is tried first and settles ties in priority.
    template <class C> Node Make(std::vector<Node> kids, bool reactive) {
        auto c = std::make_unique<C>();
        c->SetReactive(reactive);
        for (auto& k : kids)
            c->AddChild(std::move(k));
        return c;
    }
    // Nodes are unique pointers, which can't be copied out of an initializer list, so they are
    // moved in one by one. The comma fold runs from left to right and keeps the order of the
    // arguments.
    template <class... N> std::vector<Node> List(N... n) {
        std::vector<Node> v;
        (v.push_back(std::move(n)), ...);
        return v;
    }
    template <class... N> Node Seq(N... n) { return Make<Sequence>(List(std::move(n)...), false); }
    // The R variants differ from the plain ones only in the reactive flag, which makes the
    // composite check earlier conditions again while a later child is running.
    template <class... N> Node RSeq(N... n) { return Make<Sequence>(List(std::move(n)...), true); }
    template <class... N> Node Sel(N... n) { return Make<Selector>(List(std::move(n)...), false); }
    template <class... N> Node RSel(N... n) { return Make<Selector>(List(std::move(n)...), true); }
    // Always reactive, since the cases below expect a higher branch to take over from a running
    // one.
    template <class... N> Node Pri(N... n) { return Make<PrioritySelector>(List(std::move(n)...), true); }
    Node Inv(Node child) {
        auto d = std::make_unique<Inverter>();
        d->SetChild(std::move(child));
        return d;
    }
    Node Rep(int count, Node child) {
        auto d = std::make_unique<Repeater>(count);
        d->SetChild(std::move(child));
        return d;
    }
};

// One row of the table. Build is a function rather than a finished tree, because the log its nodes
// write to exists only once the test runs.
struct CompositeCase {
    const char* Name;
    std::function<Node(Builder&)> Build;
    std::vector<std::string> TickLogs; // expected log of each tick
    TaskStatus FinalStatus;
};

class CompositeSemantics : public ::testing::TestWithParam<CompositeCase> {};

TEST_P(CompositeSemantics, TicksAsExpected) {
    const CompositeCase& c = GetParam();
    Log log;
    Builder b{log};
    BehaviourTree tree;
    tree.SetRoot(c.Build(b));
    TaskStatus last = TaskStatus::Inactive;
    for (std::size_t i = 0; i < c.TickLogs.size(); ++i) {
        // Only the status of the last tick is compared in the end; the ticks before it are judged
        // by their logs.
        last = tree.Tick();
        EXPECT_EQ(log.Take(), c.TickLogs[i]) << "tick " << i + 1;
    }
    EXPECT_EQ(last, c.FinalStatus);
}

// In the first row b answers R, which ends the tick. The next tick goes straight to b, with no
// "+b" because it never stopped, and does not run a again; then c starts. A missing token is thus
// as telling as a present one. The function at the end names each test after its row, so names
// must be unique and valid as identifiers.
INSTANTIATE_TEST_SUITE_P(
    Table, CompositeSemantics,
    ::testing::Values(
        CompositeCase{"SequenceResumesRunningChild",
                      [](Builder& b) { return b.Seq(b.Act("a", "S"), b.Act("b", "RS"), b.Act("c", "S")); },
                      {"+a aS +b bR", "bS +c cS"},
                      TaskStatus::Success},
        CompositeCase{"SequenceStopsAtFailure",
                      [](Builder& b) { return b.Seq(b.Act("a", "F"), b.Act("b", "S")); },
                      {"+a aF"},
                      TaskStatus::Failure},
        CompositeCase{"SelectorTakesFirstSuccess",
                      [](Builder& b) { return b.Sel(b.Act("a", "F"), b.Act("b", "S"), b.Act("c", "S")); },
                      {"+a aF +b bS"},
                      TaskStatus::Success},
        CompositeCase{"SelectorFailsWhenAllFail",
                      [](Builder& b) { return b.Sel(b.Act("a", "F"), b.Act("b", "F")); },
                      {"+a aF +b bF"},
                      TaskStatus::Failure},
        CompositeCase{"FinishedTreeStartsAgainNextTick",
                      [](Builder& b) { return b.Act("a", "S"); },
                      {"+a aS", "+a aS"},
                      TaskStatus::Success},
        CompositeCase{"PrioritySelectorTriesHighestFirstTiesInOrder",
                      [](Builder& b) {
                          // Tried in the order 5, 3, 3: hi and tie1 fail and tie2 succeeds, so lo
                          // with priority 1 is never started although it comes first in the list.
                          return b.Pri(b.Act("lo", "S", 1), b.Act("hi", "F", 5), b.Act("tie1", "F", 3),
                                       b.Act("tie2", "S", 3));
                      },
                      {"+hi hiF +tie1 tie1F +tie2 tie2S"},
                      TaskStatus::Success},
        // The guarded branch outranks the running one through its condition's
        // priority; when the condition comes true the deep running action is
        // aborted, and the condition is not run twice in that tick.
        CompositeCase{"PrioritySelectorAbortsLowerBranch",
                      [](Builder& b) {
                          // In the first tick c fails, so the lower branch starts y. In the second
                          // c succeeds, y is aborted before x starts, and c appears once. In the
                          // third the highest branch is itself the running one, so x goes on and c
                          // is not asked again.
                          return b.Pri(b.Seq(b.Cond("c", "FS", 10), b.Act("x", "R")),
                                       b.Seq(b.Act("y", "R", -1)));
                      },
                      {"cF +y yR", "cS !y +x xR", "xR"},
                      TaskStatus::Running},
        CompositeCase{"PrioritySelectorHigherConditionAloneSucceeds",
                      [](Builder& b) { return b.Pri(b.Cond("c", "FS", 10), b.Act("y", "R")); },
                      {"cF +y yR", "cS !y"},
                      TaskStatus::Success},
        CompositeCase{"PlainSelectorDoesNotReevaluate",
                      [](Builder& b) { return b.Sel(b.Cond("c", "FS"), b.Act("y", "R")); },
                      {"cF +y yR", "yR"},
                      TaskStatus::Running},
        CompositeCase{
            "ReactiveSelectorReevaluates",
            [](Builder& b) { return b.RSel(b.Seq(b.Cond("c", "FS"), b.Act("x", "R")), b.Act("y", "R")); },
            {"cF +y yR", "cS !y +x xR"},
            TaskStatus::Running},
        CompositeCase{"ReactiveSequenceAbortsWhenConditionFails",
                      [](Builder& b) { return b.RSeq(b.Cond("c", "SSF"), b.Act("x", "R")); },
                      {"cS +x xR", "cS xR", "cF !x"},
                      TaskStatus::Failure},
        CompositeCase{"ReactiveSequenceWithInvertedCondition",
                      [](Builder& b) { return b.RSeq(b.Inv(b.Cond("c", "FS")), b.Act("x", "R")); },
                      {"cF +x xR", "cS !x"},
                      TaskStatus::Failure},
        CompositeCase{"InverterSwapsResult",
                      [](Builder& b) { return b.Inv(b.Act("a", "S")); },
                      {"+a aS"},
                      TaskStatus::Failure},
        CompositeCase{"RepeaterRestartsNextTickUntilCount",
                      [](Builder& b) { return b.Rep(2, b.Act("a", "S")); },
                      {"+a aS", "+a aS"},
                      TaskStatus::Success}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(BehaviourTree, StopAbortsRunningNodesAndFinishedTreeCanStayFinished) {
    Log log;
    Builder b{log};
    BehaviourTree tree;
    tree.SetRoot(b.Seq(b.Act("a", "RS")));
    tree.Tick();
    // Drops the tokens of the first tick, so that the next comparison shows only what Stop logs.
    log.Take();
    tree.Stop();
    EXPECT_EQ(log.Take(), "!a");

    tree.RestartWhenComplete = false;
    // The flag does not hold back this tick, because the tree was stopped, not finished. The
    // script had used up its R, so the new start answers S.
    EXPECT_EQ(tree.Tick(), TaskStatus::Success); // restarted a, which now succeeds
    log.Take();
    // The finished tree keeps reporting its last result without running a node.
    EXPECT_EQ(tree.Tick(), TaskStatus::Success);
    EXPECT_EQ(log.Take(), "") << "a finished tree must not run again";
    // An explicit restart works even though the tree no longer restarts by itself.
    tree.Restart();
    tree.Tick();
    EXPECT_EQ(log.Take(), "+a aS");
}

// ---------------------------------------------------------------- shared variables

struct Harvester {
    int Id = 0;
};
// Has nothing in common with Harvester; it serves as the wrong type in the lookups below.
struct Sheaf {};

TEST(Blackboard, TypedVariablesRejectOtherTypes) {
    Blackboard board;
    board.Set<float>("Course", 90.0f);
    board.Set<glm::vec3>("Offset", {1, 2, 3});
    EXPECT_EQ(board.Get<float>("Course"), 90.0f);
    EXPECT_EQ(board.Get<glm::vec3>("Offset"), glm::vec3(1, 2, 3));
    // An unknown name is no error: the caller's fallback comes back.
    EXPECT_EQ(board.Get<int>("Missing", 7), 7);
    // Types must match exactly. A float is not converted to int, and a name already in use can't
    // be declared again with another type.
    EXPECT_THROW(board.Get<int>("Course"), VariableTypeError);
    EXPECT_THROW(board.Declare<bool>("Offset"), VariableTypeError);

    Harvester h;
    board.SetObject("Self", &h);
    EXPECT_EQ(board.GetObject<Harvester>("Self"), &h);
    // A wrong type gives null for an object, whereas for a plain variable it throws.
    EXPECT_EQ(board.GetObject<Sheaf>("Self"), nullptr) << "an object of another type is not handed out";
}

TEST(Blackboard, OwnedObjectIsOneInstancePerName) {
    Blackboard board;
    // The first call creates the object and later calls with the same name and type return that
    // same one, so the Id written through this reference shows up in GetObject.
    Harvester& a = board.Owned<Harvester>("Data");
    a.Id = 5;
    EXPECT_EQ(&board.Owned<Harvester>("Data"), &a);
    EXPECT_EQ(board.GetObject<Harvester>("Data")->Id, 5);
    // Asking for another type under a used name throws; it neither replaces the object nor returns
    // null.
    EXPECT_THROW(board.Owned<Sheaf>("Data"), VariableTypeError);
}

// Two tasks that share "Target" by default; one also has a local parameter.
class Writer : public Action {
public:
    SharedVariable<float> Target;
    SharedObject<Harvester> Self;
    SharedVariable<int> Local{3};
    int Awakened = 0;
    // Decides what is shared. Target is bound to the tree variable of its own name, Self to
    // "HarvesterGO" despite its different name, and Local, added without sharing, keeps a separate
    // value in each task.
    void DeclareParameters(ParameterList& p) override {
        p.AddShared("Target", Target);
        p.AddShared("Self", Self, "HarvesterGO");
        p.Add("Local", Local);
    }
    void OnAwake() override { ++Awakened; }
    TaskStatus OnUpdate() override {
        // Reads and then writes the shared value, so the second writer in a tick builds on the
        // result of the first.
        Target.SetValue(Target.Value() + 1.0f);
        Local.SetValue(Local.Value() + 1);
        return TaskStatus::Success;
    }
};

TEST(BehaviourTree, TasksShareDefaultBoundVariablesAndAwakeOnce) {
    BehaviourTree tree;
    auto& seq = tree.EmplaceRoot<Sequence>();
    auto& w1 = seq.Add<Writer>();
    auto& w2 = seq.Add<Writer>();
    Harvester h;
    // Set after the tasks were added but before the first tick, and the tasks still find it.
    tree.Variables().SetObject("HarvesterGO", &h);
    tree.Tick();
    tree.Tick();
    // Two writers in two ticks add 1 each time: 0 + 4 = 4. Each Local starts at 3 and is raised
    // only by its own task, once per tick, which gives 5.
    EXPECT_EQ(tree.Variables().Get<float>("Target"), 4.0f);
    EXPECT_EQ(w1.Local.Value(), 5);
    EXPECT_EQ(w2.Local.Value(), 5) << "unshared parameters stay per task";
    EXPECT_EQ(w1.Self.Value(), &h);
    // The sequence ran twice, but OnAwake belongs to the life of the task, not to each run.
    EXPECT_EQ(w1.Awakened, 1);
}

} // namespace
