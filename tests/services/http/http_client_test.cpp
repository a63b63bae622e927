// The HTTP client against a real server on localhost: what each kind of answer
// becomes, and what the client refuses.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "services/http/http_client.h"
#include "support/local_http_server.h"

namespace mivo {
namespace {

using namespace std::chrono_literals;
using test::HttpAnswer;
using test::LocalHttpServer;

// Each test fills a LocalHttpServer with prepared answers, sends a request through HttpClient and
// examines the HttpResult. Completed and Succeeded answer different questions: a 500 arrives
// whole, so it completes, but it does not succeed. When a transfer breaks off, the result has an
// error text and an empty body, though it may still hold a status received earlier. The table
// covers the kinds of answer to a GET, and the single tests cover redirects, a missing server,
// POST, cancelling and parallel use.
constexpr std::size_t kMegabyte = 1024 * 1024;

struct GetCase {
    const char* name;
    HttpAnswer answer;
    // 0 when no status arrived at all. A status that did arrive is kept even if the transfer then
    // fails, such as 200 for a body cut short.
    long wantStatus;
    bool wantCompleted;
    bool wantSucceeded;
    const char* errorMentions;  // a piece of the error text, or "" when none is expected
};

class HttpClientGet : public testing::TestWithParam<GetCase> {};

TEST_P(HttpClientGet, TurnsTheAnswerIntoAResult) {
    const GetCase& c = GetParam();
    LocalHttpServer server;
    server.Serve("/doc", c.answer);
    HttpOptions options;
    // Far below the 5 seconds of the late answer, and quoted in that row's expected error, so the
    // two have to change together.
    options.timeout = 300ms;
    const HttpResult got = HttpClient::Get(server.Url("/doc"), options);
    EXPECT_EQ(got.status, c.wantStatus);
    EXPECT_EQ(got.Completed(), c.wantCompleted) << got.error;
    EXPECT_EQ(got.Succeeded(), c.wantSucceeded);
    if (c.wantCompleted) {
        EXPECT_EQ(got.body, c.answer.body);
        EXPECT_EQ(got.error, "");
    } else {
        EXPECT_EQ(got.body, "");
        EXPECT_NE(got.error.find(c.errorMentions), std::string::npos) << got.error;
        EXPECT_NE(got.error.find(server.Url("/doc")), std::string::npos) << "the error names the address";
    }
}

const std::string kDocument = R"({"max_life": 3, "gameplay_speed": 7.0})";

// A plain body announces its length, while a chunked one does not, so there the client has to
// count bytes as they come. 1048576 bytes pass and one more fails. The loop works because the
// answer is served at "/doc" and points back to it. The last argument turns each name into part of
// a test name, so names must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers, HttpClientGet,
    testing::Values(
        GetCase{"good_document", {.body = kDocument}, 200, true, true, ""},
        GetCase{"server_error_is_a_status_not_a_transfer_error", {.status = 500, .body = "oops"}, 500, true, false, ""},
        GetCase{"not_found", {.status = 404, .body = "none"}, 404, true, false, ""},
        GetCase{"body_cut_short", {.body = std::string(4000, 'x'), .cutAfter = 1000}, 200, false, false, "cut short"},
        GetCase{"no_answer_in_time", {.body = kDocument, .delay = 5s}, 0, false, false, "no answer within 300 ms"},
        GetCase{"announced_body_above_the_cap", {.body = std::string(kMegabyte + 1, 'x')}, 200, false, false,
                "larger than 1048576 bytes"},
        GetCase{"streamed_body_above_the_cap", {.body = std::string(kMegabyte + 1, 'x'), .chunked = true}, 200, false,
                false, "larger than 1048576 bytes"},
        GetCase{"body_of_exactly_the_cap", {.body = std::string(kMegabyte, 'x'), .chunked = true}, 200, true, true, ""},
        GetCase{"redirect_loop", {.redirectTo = "/doc"}, 302, false, false, "more than 3 redirects"}),
    [](const testing::TestParamInfo<GetCase>& info) { return std::string(info.param.name); });

TEST(HttpClient, FollowsARedirectWithinTheLimit) {
    LocalHttpServer server;
    server.Serve("/old", {.redirectTo = "/new"});
    server.Serve("/new", {.body = kDocument});
    const HttpResult got = HttpClient::Get(server.Url("/old"));
    EXPECT_TRUE(got.Succeeded()) << got.Describe();
    EXPECT_EQ(got.body, kDocument);
}

TEST(HttpClient, RefusesARedirectToAnotherScheme) {
    LocalHttpServer server;
    // If this were followed, the body would hold the text of a local file, which is why the body
    // is checked as well.
    server.Serve("/doc", {.redirectTo = "file:///etc/passwd"});
    const HttpResult got = HttpClient::Get(server.Url("/doc"));
    EXPECT_FALSE(got.Completed());
    EXPECT_EQ(got.body, "");
}

TEST(HttpClient, NoServerOnThePortIsATransferError) {
    LocalHttpServer server;
    // Taken while the server still runs, so the address names a port that was in use and has no
    // listener after Stop.
    const std::string url = server.Url("/doc");
    server.Stop();
    const HttpResult got = HttpClient::Get(url);
    EXPECT_FALSE(got.Completed());
    EXPECT_EQ(got.status, 0);
    EXPECT_NE(got.Describe().find(url), std::string::npos);
}

TEST(HttpClient, PostsJsonWithItsContentType) {
    LocalHttpServer server;
    // 204 comes without a body and still has to count as success.
    server.Serve("/events", {.status = 204});
    const std::string batch = R"([{"event":"song_start"}])";
    const HttpResult got = HttpClient::PostJson(server.Url("/events"), batch);
    EXPECT_TRUE(got.Succeeded()) << got.Describe();
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].method, "POST");
    EXPECT_EQ(server.Requests()[0].body, batch);
    EXPECT_EQ(server.Requests()[0].contentType, "application/json");
}

TEST(HttpClient, ACancelEndsAWaitingTransferBeforeItsTimeout) {
    LocalHttpServer server;
    server.Serve("/slow", {.body = kDocument, .delay = 30s});
    std::atomic<bool> cancel{false};
    HttpOptions options;
    // The answer takes 30 seconds and the timeout 20, so a "cancelled" error can only come from
    // the flag.
    options.timeout = 20s;
    options.cancel = &cancel;
    HttpResult got;
    std::thread worker([&] { got = HttpClient::Get(server.Url("/slow"), options); });
    // Cancelled once the request is known to have reached the server.
    const bool reached = server.WaitForRequest("/slow");
    cancel = true;
    // The join comes before any ASSERT: a failed one returns from the test, and destroying a
    // thread that is still joinable ends the whole program. It also makes reading got safe from a
    // race with the worker.
    worker.join();
    ASSERT_TRUE(reached) << got.error;
    EXPECT_NE(got.error.find("cancelled"), std::string::npos) << got.error;
}

TEST(HttpClient, ManyThreadsAtOnceEachGetTheirOwnAnswer) {
    LocalHttpServer server;
    for (int i = 0; i < 6; ++i) server.Serve("/doc" + std::to_string(i), {.body = "answer " + std::to_string(i)});
    // Sized in advance so that each thread writes to its own element and the vector never moves
    // them.
    std::vector<HttpResult> results(6);
    std::vector<std::thread> workers;
    for (int i = 0; i < 6; ++i) {
        // i is captured by value because the loop changes it while the threads are already
        // running.
        workers.emplace_back([&, i] { results[i] = HttpClient::Get(server.Url("/doc" + std::to_string(i))); });
    }
    for (std::thread& worker : workers) worker.join();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(results[i].body, "answer " + std::to_string(i));
}

}  // namespace
}  // namespace mivo
