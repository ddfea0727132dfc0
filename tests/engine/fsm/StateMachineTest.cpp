/*
 * Tests the state machine by having Owner log each enter, update, exit and change report as a
 * line, and comparing the whole log with the expected sequence. ChangeState runs the old state's
 * exit, the new one's enter and then the report. Updates come from direct calls or from an AppLoop
 * the machine is attached to.
 */
#include "engine/fsm/StateMachine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Engine::StateMachine;

enum class Flow { Menu, Prepare, Play, Over };

const char* Name(Flow s) {
    switch (s) {
    case Flow::Menu:
        return "Menu";
    case Flow::Prepare:
        return "Prepare";
    case Flow::Play:
        return "Play";
    case Flow::Over:
        return "Over";
    }
    return "?";
}

// Owner with per-state methods, bound the way a game manager binds its own.
struct Owner {
    std::vector<std::string> log;
    StateMachine<Flow> fsm;
    bool chainFromPrepareEnter = false;

    Owner() {
        for (Flow s : {Flow::Menu, Flow::Play, Flow::Over}) {
            // The hooks capture this, so an Owner must stay where it was built; a copy's hooks
            // would still write to the first object's log.
            fsm.Configure(
                s, [this, s] { log.push_back(std::string(Name(s)) + "_Enter"); },
                [this, s] { log.push_back(std::string(Name(s)) + "_Update"); },
                [this, s] { log.push_back(std::string(Name(s)) + "_Exit"); });
        }
        fsm.Bind(this, Flow::Prepare, &Owner::Prepare_Enter); // no update, no exit
        fsm.Changed().Add([this](const Engine::StateTransition<Flow>& t) {
            // From is empty for the first change, which has no state to leave.
            log.push_back(std::string("Changed ") + (t.From ? Name(*t.From) : "none") + "->" + Name(t.To));
        });
    }
    void Prepare_Enter() {
        log.push_back("Prepare_Enter");
        // Asks for a change while one is still running. The machine has to hold it back until
        // Prepare has been reported.
        if (chainFromPrepareEnter) fsm.ChangeState(Flow::Play);
    }
};

using Lines = std::vector<std::string>;

TEST(StateMachine, ExitThenEnterThenReport) {
    Owner o;
    EXPECT_FALSE(o.fsm.State());
    o.fsm.Update(); // no state yet: nothing
    o.fsm.ChangeState(Flow::Menu);
    o.fsm.ChangeState(Flow::Play);
    o.fsm.Update();
    o.fsm.ChangeState(Flow::Play); // re-entry
    EXPECT_EQ(o.log,
              (Lines{"Menu_Enter", "Changed none->Menu", "Menu_Exit", "Play_Enter", "Changed Menu->Play",
                     "Play_Update", "Play_Exit", "Play_Enter", "Changed Play->Play"}));
    EXPECT_EQ(o.fsm.State(), Flow::Play);
    EXPECT_EQ(o.fsm.LastState(), Flow::Play);
}

TEST(StateMachine, ChangeAskedDuringAChangeRunsAfterItWasReported) {
    Owner o;
    o.chainFromPrepareEnter = true;
    o.fsm.ChangeState(Flow::Menu);
    o.log.clear();
    o.fsm.ChangeState(Flow::Prepare);
    // There is no Prepare_Exit line because Prepare has no exit method. Its own report still comes
    // before Play_Enter.
    EXPECT_EQ(o.log, (Lines{"Menu_Exit", "Prepare_Enter", "Changed Menu->Prepare", "Play_Enter",
                            "Changed Prepare->Play"}));
    EXPECT_EQ(o.fsm.State(), Flow::Play);
    EXPECT_EQ(o.fsm.LastState(), Flow::Prepare);
    EXPECT_FALSE(o.fsm.IsInTransition());
}

TEST(StateMachine, UpdateFromTheLoopUntilDetached) {
    Engine::AppLoop loop;
    Owner o;
    o.fsm.AttachTo(loop);
    o.fsm.ChangeState(Flow::Over);
    loop.RunFrames(2);
    o.fsm.ChangeState(Flow::Prepare); // a state without an update method
    loop.RunFrame();
    o.fsm.Detach();
    // Detaching stops only the updates: this change still runs its hooks, but the frame after it
    // logs no Over_Update.
    o.fsm.ChangeState(Flow::Over);
    loop.RunFrame();
    EXPECT_EQ(o.log,
              (Lines{"Over_Enter", "Changed none->Over", "Over_Update", "Over_Update", "Over_Exit",
                     "Prepare_Enter", "Changed Over->Prepare", "Over_Enter", "Changed Prepare->Over"}));
}

TEST(StateMachine, ThrowingEnterLeavesTheMachineUsable) {
    StateMachine<Flow> fsm;
    bool fail = true;
    fsm.Configure(Flow::Play, [&] {
        if (fail) throw std::runtime_error("enter failed");
    });
    EXPECT_THROW(fsm.ChangeState(Flow::Play), std::runtime_error);
    EXPECT_FALSE(fsm.IsInTransition());
    fail = false;
    fsm.ChangeState(Flow::Menu);
    EXPECT_EQ(fsm.State(), Flow::Menu);
    // Play had become the current state even though its enter threw, so it is the one left here.
    EXPECT_EQ(fsm.LastState(), Flow::Play);
}

} // namespace
