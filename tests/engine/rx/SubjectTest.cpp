/*
 * Pins the delivery rules of Subject, the operators built on it and CompositeDisposable. Listeners
 * append to logs or counters, and the tests compare these after a series of OnNext calls. Much of
 * it concerns changes made while a value is being delivered: subscribing, disposing, firing again,
 * throwing, or destroying the subject. Handles may be dropped without ending a subscription, which
 * many tests rely on; a subscription ends through Dispose, a bag, an operator such as First, or
 * the end of the subject.
 */
#include "engine/rx/Subject.h"
#include "engine/rx/CompositeDisposable.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Rx::CompositeDisposable;
using Rx::Subject;
using Rx::Subscription;

TEST(Subject, DeliversInSubscriptionOrderAndStopsAfterDispose) {
    Subject<int> s;
    std::vector<std::string> log;
    Subscription a = s.Subscribe([&](const int& v) { log.push_back("a" + std::to_string(v)); });
    Subscription b = s.Subscribe([&](const int& v) { log.push_back("b" + std::to_string(v)); });
    s.OnNext(1);
    a.Dispose();
    a.Dispose(); // twice is harmless
    s.OnNext(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "b2"}));
    EXPECT_FALSE(a.IsActive());
    EXPECT_TRUE(b.IsActive());
    // Disposing "a" twice must lower the count once, from 2 to 1.
    EXPECT_EQ(s.SubscriberCount(), 1u);
}

TEST(Subject, ChangesMadeDuringDelivery) {
    // Each row: what the first subscriber does while value 1 is delivered.
    enum class Action { SubscribeNew, DisposeLater, DisposeSelf, FireNested };
    struct Case {
        Action action;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        // a newcomer hears the next value, not the current one
        {Action::SubscribeNew, {"a1", "b1", "a2", "b2", "n2"}},
        // a subscriber disposed before its turn is skipped at once
        {Action::DisposeLater, {"a1", "a2"}},
        // disposing yourself keeps the current call, no further ones
        {Action::DisposeSelf, {"a1", "b1", "b2"}},
        // a nested fire is delivered completely inside the outer one
        {Action::FireNested, {"a1", "a9", "b9", "b1", "a2", "b2"}},
    };
    for (const auto& c : cases) {
        Subject<int> s;
        std::vector<std::string> log;
        // Declared ahead of the callbacks, which reach the handles by reference: "a" disposes
        // itself or "b", and "b" is assigned only after "a" has subscribed.
        Subscription a, b, n;
        bool done = false;
        a = s.Subscribe([&](const int& v) {
            log.push_back("a" + std::to_string(v));
            // The action runs on the first call only. Without this stop the nested fire would call
            // itself without end. The value is logged before the check, so later calls still show
            // up.
            if (done) return;
            done = true;
            switch (c.action) {
            case Action::SubscribeNew:
                n = s.Subscribe([&](const int& x) { log.push_back("n" + std::to_string(x)); });
                break;
            case Action::DisposeLater:
                b.Dispose();
                break;
            case Action::DisposeSelf:
                a.Dispose();
                break;
            case Action::FireNested:
                // The outer call has logged a1 at this point. The nested one logs a9 and b9 and
                // returns, and only then does "b" get its 1.
                s.OnNext(9);
                break;
            }
        });
        b = s.Subscribe([&](const int& v) { log.push_back("b" + std::to_string(v)); });
        s.OnNext(1);
        s.OnNext(2);
        EXPECT_EQ(log, c.expected) << static_cast<int>(c.action);
    }
}

// The thrower subscribes first, so its exception cuts off the listener behind it for value 1.
// Value 2 reaches that listener, which then disposes itself, and 3 finds only the thrower left.
TEST(Subject, ExceptionPropagatesAndLeavesSubjectUsable) {
    Subject<int> s;
    std::vector<int> seen;
    Subscription thrower = s.Subscribe([&](const int& v) {
        if (v == 1) throw std::runtime_error("boom");
    });
    Subscription selfDisposer;
    selfDisposer = s.Subscribe([&](const int& v) {
        seen.push_back(v);
        selfDisposer.Dispose();
    });
    EXPECT_THROW(s.OnNext(1), std::runtime_error);
    EXPECT_TRUE(seen.empty()); // subscribers after the thrower were skipped
    s.OnNext(2);
    s.OnNext(3);
    EXPECT_EQ(seen, std::vector<int>{2});
    EXPECT_EQ(s.SubscriberCount(), 1u);
}

TEST(Subject, SubscriptionOutlivesSubjectAndSubjectDestroyedMidDelivery) {
    Subscription sub;
    {
        Subject<int> s;
        sub = s.Subscribe([](const int&) {});
        EXPECT_TRUE(sub.IsActive());
    }
    EXPECT_FALSE(sub.IsActive());
    sub.Dispose(); // the source is gone: no effect, no crash

    auto owned = std::make_unique<Subject<int>>();
    int calls = 0;
    // The subject is deleted while its own OnNext is still running, so delivery must not depend on
    // the subject's members once a listener has returned. The second listener still receives the
    // value, hence one call.
    owned->Subscribe([&](const int&) { owned.reset(); });
    owned->Subscribe([&](const int&) { ++calls; });
    owned->OnNext(1); // the first listener destroys the subject
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(calls, 1);
}

TEST(Subject, UnitSubjectAndArgumentlessListener) {
    Subject<Rx::Unit> s;
    int calls = 0;
    // A listener may leave out the parameter. For Unit, OnNext() and OnNext(Rx::UnitValue) both
    // count as one delivery.
    s.Subscribe([&] { ++calls; });
    s.OnNext();
    s.OnNext(Rx::UnitValue);
    EXPECT_EQ(calls, 2);
}

TEST(Operators, WhereSelectSkipTakeFirst) {
    Subject<int> s;
    std::vector<int> where, select, skip, take, first, chain;
    s.Where([](const int& v) { return v % 2 == 0; }).Subscribe([&](const int& v) { where.push_back(v); });
    s.Select([](const int& v) { return v * 10; }).Subscribe([&](const int& v) { select.push_back(v); });
    s.Skip(2).Subscribe([&](const int& v) { skip.push_back(v); });
    Subscription takeSub = s.Take(2).Subscribe([&](const int& v) { take.push_back(v); });
    s.First().Subscribe([&](const int& v) { first.push_back(v); });
    // Where stops 1, Skip uses up 2, First passes 3 and ends the chain; 4 and 5 no longer get
    // through.
    s.Where([](const int& v) { return v > 1; }).Skip(1).First().Subscribe([&](const int& v) {
        chain.push_back(v);
    });
    for (int v = 1; v <= 5; ++v)
        s.OnNext(v);
    EXPECT_EQ(where, (std::vector<int>{2, 4}));
    EXPECT_EQ(select, (std::vector<int>{10, 20, 30, 40, 50}));
    EXPECT_EQ(skip, (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(take, (std::vector<int>{1, 2}));
    EXPECT_EQ(first, (std::vector<int>{1}));
    EXPECT_EQ(chain, (std::vector<int>{3}));
    // Take and First end their subscriptions by themselves.
    EXPECT_FALSE(takeSub.IsActive());
    // Where, Select and Skip stay subscribed. Take, First and the chain ending in First must have
    // removed themselves from the source, not merely gone quiet.
    EXPECT_EQ(s.SubscriberCount(), 3u);
}

TEST(Operators, FirstHoldsEvenWhenListenerRefiresOrThrows) {
    Subject<int> s;
    std::vector<int> seen;
    // First has to end its subscription before it calls the listener. If it did so afterwards, the
    // nested 101 would arrive here again, and the exception would skip the clean-up and let 2
    // through.
    s.First().Subscribe([&](const int& v) {
        seen.push_back(v);
        s.OnNext(v + 100); // re-entrant fire must not reach this listener again
        throw std::runtime_error("x");
    });
    EXPECT_THROW(s.OnNext(1), std::runtime_error);
    s.OnNext(2);
    EXPECT_EQ(seen, std::vector<int>{1});
}

TEST(Operators, ChainOnSubjectIsSafeAfterSubjectIsGone) {
    Rx::Observable<int> view;
    {
        Subject<int> s;
        // The view outlives the subject it was made from. Subscribing to it later gives an
        // inactive handle instead of an error.
        view = s.Where([](const int&) { return true; });
    }
    Subscription sub = view.Subscribe([](const int&) {});
    EXPECT_FALSE(sub.IsActive());
}

TEST(CompositeDisposable, DisposesAllAndLaterAdditionsAtOnce) {
    Subject<int> s;
    int calls = 0;
    bool actionRan = false;
    {
        CompositeDisposable bag;
        s.Subscribe([&](const int&) { ++calls; }).AddTo(bag);
        // Wraps a plain function as a handle, so a bag can run any clean-up step when it is
        // cleared.
        Subscription::FromAction([&] { actionRan = true; }).AddTo(bag);
        s.OnNext(1);
        // Clear disposes what the bag holds but leaves it open for new handles. Value 1 counted
        // once before it and value 2 counts once through the new listener, so the total is 2 when
        // the bag is destroyed.
        bag.Clear();
        EXPECT_TRUE(actionRan);
        s.Subscribe([&](const int&) { ++calls; }).AddTo(bag); // usable after Clear
        s.OnNext(2);
    } // destruction disposes
    s.OnNext(3);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(s.SubscriberCount(), 0u);

    CompositeDisposable dead;
    // Unlike Clear, Dispose closes the bag for good: a handle added later is disposed on the spot,
    // so value 4 reaches nobody.
    dead.Dispose();
    s.Subscribe([&](const int&) { ++calls; }).AddTo(dead);
    s.OnNext(4);
    EXPECT_EQ(calls, 2);
}

TEST(CompositeDisposable, DropsEndedHandlesInsteadOfGrowing) {
    Subject<int> s;
    CompositeDisposable bag;
    for (int i = 0; i < 1000; ++i) {
        // Each subscription ends with the OnNext of its own round, so the bag collects dead
        // handles. It must drop them as it goes; otherwise it would hold 1000 at the end.
        s.First().Subscribe([](const int&) {}).AddTo(bag);
        s.OnNext(i);
    }
    EXPECT_LT(bag.Count(), 10u);
}

} // namespace

#include "support/AllocationCounter.h"

namespace {

TEST(Subject, WarmedUpDeliveryAllocatesNothing) {
    Rx::Subject<int> s;
    int sum = 0;
    std::vector<Rx::Subscription> subs;
    for (int i = 0; i < 50; ++i)
        subs.push_back(s.Subscribe([&](const int& v) { sum += v; }));
    s.Where([](const int& v) { return v > 0; }).Subscribe([&](const int& v) { sum += v; });
    // A first delivery outside the measured scope, so that one-time allocations are not counted.
    s.OnNext(1);
    TestSupport::AllocationScope scope;
    for (int i = 0; i < 100; ++i)
        s.OnNext(1);
    EXPECT_EQ(scope.Count(), 0u);
    // 50 direct listeners and one behind Where each add 1 per delivery, and there are 101
    // deliveries including the warm-up: 5151.
    EXPECT_EQ(sum, 101 * 51);
}

} // namespace
