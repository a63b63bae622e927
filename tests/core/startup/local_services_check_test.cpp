// The desktop build's platform check answers as a phone's does: Available, once,
// from a thread of its own; a checker that goes waits for its answer first.
#include "platform/services/platform_services_check.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace mivo {
namespace {

TEST(LocalServicesCheck, AnswersAvailableOnceFromAnotherThread) {
    std::atomic<int> answers{0};
    std::atomic<bool> available{false};
    std::thread::id answeredOn;
    {
        LocalServicesCheck check;
        check.CheckAndFixDependencies([&](ServicesStatus status) {
            answeredOn = std::this_thread::get_id();
            available = status == ServicesStatus::Available;
            ++answers;
        });
    }  // the checker waits for its worker as it goes
    EXPECT_EQ(answers.load(), 1);
    EXPECT_TRUE(available.load());
    EXPECT_NE(answeredOn, std::this_thread::get_id());
}

}  // namespace
}  // namespace mivo
