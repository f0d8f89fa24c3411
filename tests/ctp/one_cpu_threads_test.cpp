// A host pinned to one CPU: the client counts the CPUs its threads may use
// (theirs are the host thread's, which starts them), and on one it wakes its
// thread only after a request, as a watch beside the host could not run.
#include "support/sim_harness.h"
#include "usable_cpus.h"

#include <sched.h>

#include <thread>

using namespace simtest;

namespace {

cpu_set_t currentCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    EXPECT_EQ(sched_getaffinity(0, sizeof set, &set), 0);
    return set;
}

std::size_t firstCpuOf(const cpu_set_t& set) {
    for (std::size_t cpu = 0; cpu < CPU_SETSIZE; ++cpu)
        if (CPU_ISSET(cpu, &set)) return cpu;
    ADD_FAILURE() << "no CPU in this thread's affinity";
    return 0;
}

// Runs `work` on a thread of its own pinned to one of this process's CPUs.
template <class Work>
void onOneCpu(Work work) {
    std::thread pinned([&] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(firstCpuOf(currentCpus()), &one);
        ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
        work();
    });
    pinned.join();
}

TEST(OneCpu, UsableCpusAreTheCallingThreadsAffinity) {
    cpu_set_t all = currentCpus();
    EXPECT_EQ(nuvtrade::usableCpus(), CPU_COUNT(&all));
    int pinnedCount = 0;
    onOneCpu([&] { pinnedCount = nuvtrade::usableCpus(); });
    EXPECT_EQ(pinnedCount, 1);
}

TEST(OneCpu, APinnedHostGetsEveryAnswerOfItsOrders) {
    onOneCpu([] {
        Client client(testAddress());
        client.open("8001");
        ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2702, 2, "1")), 0);
        ASSERT_TRUE(client.spi.waitCount("OnRtnTrade", 1));
        size_t before = client.spi.count("OnRtnOrder");
        ASSERT_EQ(client.insert(limitOrder("m2505", '0', '0', 2690, 1, "2")), 0);
        ASSERT_TRUE(client.spi.waitCount("OnRtnOrder", before + 2));
        auto resting = client.spi.last<CThostFtdcOrderField>("OnRtnOrder");
        EXPECT_EQ(resting.OrderStatus, THOST_FTDC_OST_NoTradeQueueing);
        EXPECT_STREQ(resting.OrderRef, "2");
    });
}

}  // namespace
