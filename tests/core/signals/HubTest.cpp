/*
 * Checks the delivery rules of the Hub's static channels: a value reaches its subscribers
 * synchronously, in subscription order, until a subscription is disposed or the Hub is reset. The
 * channels are shared by the whole process, so TearDown resets them to keep one test's listeners
 * out of the next. Most subscriptions capture locals by reference and are disposed before those
 * locals go away.
 */
#include "core/signals/Hub.h"
#include "engine/rx/CompositeDisposable.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using Core::Hub;

namespace {

class HubTest : public ::testing::Test {
protected:
    void TearDown() override { Hub::ResetForTests(); }
};

TEST_F(HubTest, FiringWithoutSubscribersDoesNothing) {
    EXPECT_NO_THROW(Hub::TapUp.Fire());
    EXPECT_NO_THROW(Hub::PlayerPlaceUpdated.Fire(3));
    EXPECT_NO_THROW(SignalsFramework::SignalExt::Fire(Hub::Cleanup));
}

TEST_F(HubTest, DeliversInSubscriptionOrderAndStopsAfterDispose) {
    std::vector<int> calls;
    Rx::CompositeDisposable first;
    // The offsets 100 and 200 tell the subscribers apart: Fire(1) records 101 and 201, Fire(2)
    // only 202, and Fire(3) nothing.
    Hub::PlayerPlaceUpdated.Subscribe([&](const int& v) { calls.push_back(100 + v); }).AddTo(first);
    auto second = Hub::PlayerPlaceUpdated.Subscribe([&](const int& v) { calls.push_back(200 + v); });

    Hub::PlayerPlaceUpdated.Fire(1);
    first.Dispose(); // the listener's lifetime ended
    Hub::PlayerPlaceUpdated.Fire(2);
    second.Dispose();
    Hub::PlayerPlaceUpdated.Fire(3);

    EXPECT_EQ(calls, (std::vector<int>{101, 201, 202}));
}

TEST_F(HubTest, SubscriberAddedDuringDeliverySeesOnlyLaterValues) {
    std::vector<int> late;
    Rx::CompositeDisposable bag;
    Hub::ScrollingToLevel
        .Subscribe([&](const int&) {
            // A count of 1 means only the outer subscription is in the bag, so the inner one is
            // added during the first delivery and not again at the second.
            if (bag.Count() == 1)
                Hub::ScrollingToLevel.Subscribe([&](const int& v) { late.push_back(v); }).AddTo(bag);
        })
        .AddTo(bag);

    Hub::ScrollingToLevel.Fire(7);
    EXPECT_TRUE(late.empty());
    Hub::ScrollingToLevel.Fire(8);
    EXPECT_EQ(late, std::vector<int>{8});
}

TEST_F(HubTest, PairSignalPacksBothValues) {
    // Starts as the opposite of what is fired, so both values have to arrive for the test to pass.
    SignalsFramework::NonAllocTuple<bool, bool> got{false, true};
    auto sub = Hub::ShowRateUs.Subscribe([&](const auto& t) { got = t; });
    Hub::ShowRateUs.Fire(true, false);
    EXPECT_TRUE(got.X1);
    EXPECT_FALSE(got.X2);
    sub.Dispose();
}

TEST_F(HubTest, NestedFireRunsInsideTheOuterDelivery) {
    std::vector<std::string> order;
    auto a = Hub::GameStarted.Subscribe([&] {
        order.push_back("started");
        // The inner Fire returns only after its subscribers have run, which puts "click" between
        // the two outer entries.
        Hub::PlayBtnClick.Fire();
        order.push_back("started-end");
    });
    auto b = Hub::PlayBtnClick.Subscribe([&] { order.push_back("click"); });
    Hub::GameStarted.Fire();
    EXPECT_EQ(order, (std::vector<std::string>{"started", "click", "started-end"}));
    a.Dispose();
    b.Dispose();
}

TEST_F(HubTest, SubscriberExceptionReachesTheSender) {
    // The Hub does not catch what a listener throws, unlike the update dispatch, so whoever fires
    // must be ready for it.
    auto sub = Hub::GameplayExited.Subscribe([] { throw std::runtime_error("listener failed"); });
    EXPECT_THROW(Hub::GameplayExited.Fire(), std::runtime_error);
    sub.Dispose();
}

TEST_F(HubTest, SubjectChannelsAcceptOperators) {
    std::vector<bool> pauses;
    auto sub =
        Hub::PauseStateChanged.Where([](const bool& p) { return p; }).First().Subscribe([&](const bool& p) {
            pauses.push_back(p);
        });
    // Where drops this false, First lets the next true through and then ends the subscription, so
    // the last true is not recorded.
    Hub::PauseStateChanged.OnNext(false);
    Hub::PauseStateChanged.OnNext(true);
    Hub::PauseStateChanged.OnNext(true);
    EXPECT_EQ(pauses, std::vector<bool>{true});
}

TEST_F(HubTest, ResetDropsEverySubscription) {
    int calls = 0;
    auto sub = Hub::TapUp.Subscribe([&] { ++calls; });
    // sub is still held and was never disposed, so only the reset can have removed it.
    Hub::ResetForTests();
    Hub::TapUp.Fire();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Hub::TapUp.SubscriberCount(), 0u);
}

} // namespace
