/*
 * Checks blocking and asynchronous web requests against local files and a small server inside the
 * test process. WebGet blocks the test's thread while LoopbackServer answers from its own, with
 * text usually built by Response. WebGetAsync hands the work to a pool of threads, and its results
 * reach the game as frames run, which Fetcher shows by awaiting one in a routine. A server must
 * outlive the requests sent to it, and whatever its callback captures must outlive the server.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <thread>

#include "engine/platform/web_request.h"
#include "tests/testing/engine_fixture.h"

namespace hs {
namespace {

namespace fs = std::filesystem;

// A one-thread HTTP server on 127.0.0.1 answering every request with `respond(requestText)`.
// An empty answer holds the connection open without replying (for timeouts).
class LoopbackServer {
public:
    explicit LoopbackServer(std::function<std::string(const std::string&)> respond) : respond_(std::move(respond)) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system pick a free port, which getsockname reads back below, so parallel
        // test runs do not collide. If bind or listen fails, no thread starts and port_ stays 0.
        a.sin_port = 0;
        int one = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        if (bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd_, 8) != 0) return;
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackServer() {
        // The flag is set first, then shutdown wakes the thread blocked in accept, which sees an
        // error and leaves Serve. The join also waits for the connection in hand, so a callback
        // that blocks must be released before the server is destroyed.
        stop_ = true;
        shutdown(fd_, SHUT_RDWR);
        close(fd_);
        if (thread_.joinable()) thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    // Takes one connection at a time; the others wait in the listen queue until this one is
    // closed.
    void Serve() {
        while (!stop_) {
            int c = accept(fd_, nullptr, nullptr);
            if (c < 0) return;
            std::string req;
            char buf[1024];
            // A request may arrive in pieces, so it reads on to the blank line that ends the
            // headers. A body is not waited for, which is enough for GET.
            while (req.find("\r\n\r\n") == std::string::npos) {
                ssize_t n = recv(c, buf, sizeof buf, 0);
                if (n <= 0) break;
                req.append(buf, static_cast<size_t>(n));
            }
            std::string answer = respond_(req);
            if (answer.empty()) {
                while (!stop_ && recv(c, buf, sizeof buf, 0) > 0) {}  // until the client gives up
            } else {
                // Without MSG_NOSIGNAL, writing to a client that has already hung up would raise
                // SIGPIPE and end the whole test program.
                send(c, answer.data(), answer.size(), MSG_NOSIGNAL);
            }
            close(c);
        }
    }
    std::function<std::string(const std::string&)> respond_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Content-Length counts bytes, not characters: "hello 高度" is 6 + 2 × 3 = 12 in UTF-8. Each header
// in `extra` must bring its own line end, because the blank line before the body follows directly.
std::string Response(int status, const std::string& body, const std::string& extra = "") {
    return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Length: " + std::to_string(body.size()) +
        "\r\nConnection: close\r\n" + extra + "\r\n" + body;
}

TEST(WebGetTest, FileAddressReadsTheFileAndAMissingOneFails) {
    fs::path p = fs::temp_directory_path() / ("hs_web_" + std::to_string(getpid()) + ".json");
    // The temporary stream is destroyed at the end of this statement, so the file is written out
    // and closed before WebGet reads it.
    std::ofstream(p) << R"({"Ip":"127.0.0.1"})";
    WebResult r = WebGet("file://" + p.string());
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body, R"({"Ip":"127.0.0.1"})");
    fs::remove(p);

    WebResult missing = WebGet("file://" + p.string());
    EXPECT_FALSE(missing.ok);
    EXPECT_FALSE(missing.error.empty());
    EXPECT_TRUE(missing.body.empty());
}

TEST(WebGetTest, OtherSchemesAreRefusedWithoutAnyRequest) {
    for (const char* url : {"ftp://127.0.0.1/x", "gopher://a", "/etc/hostname", "", "dict://127.0.0.1:1/"}) {
        WebResult r = WebGet(url);
        EXPECT_FALSE(r.ok) << url;
        // The text matters: a request that was tried and failed would also give a false `ok`.
        EXPECT_NE(r.error.find("unsupported address"), std::string::npos) << url << ": " << r.error;
    }
}

TEST(WebGetTest, StatusBodyAndFailuresFromAServer) {
    LoopbackServer server([](const std::string& req) {
        // The space after the path is part of the match, so a longer path with the same start does
        // not count as this one.
        if (req.rfind("GET /ok ", 0) == 0) return Response(200, "hello 高度");
        if (req.rfind("GET /to-file ", 0) == 0) return Response(302, "", "Location: file:///etc/hostname\r\n");
        if (req.rfind("GET /big ", 0) == 0) return Response(200, std::string(5000, 'x'));
        return Response(404, "nope");
    });
    struct Case {
        std::string path;
        bool ok;
        long status;
        std::string body, error;
    };
    const std::vector<Case> cases = {
        {"/ok", true, 200, "hello 高度", ""},
        {"/missing", false, 404, "nope", "HTTP 404"},
        {"/to-file", false, 302, "", ""},  // a redirect never reaches local files
        {"/big", false, 200, "", "larger than"},
    };
    for (auto& c : cases) {
        WebRequestOptions o;
        // Large enough for the short answers, too small for the 5000 bytes of /big. That case
        // keeps its status of 200 but is not ok, so callers must test `ok` and not the status
        // alone.
        o.maxBodyBytes = 1000;
        WebResult r = WebGet(server.url(c.path), o);
        EXPECT_EQ(r.ok, c.ok) << c.path << ": " << r.error;
        EXPECT_EQ(r.status, c.status) << c.path;
        // A refused answer with no expected body is left unchecked here, while the 404 must still
        // deliver the server's text.
        if (c.ok || !c.body.empty()) {
            EXPECT_EQ(r.body, c.body) << c.path;
        }
        if (!c.ok) {
            EXPECT_NE(r.error.find(c.error), std::string::npos) << c.path << ": " << r.error;
        }
    }
}

TEST(WebGetTest, SilentServerEndsInATimeout) {
    LoopbackServer server([](const std::string&) { return std::string(); });
    WebRequestOptions o;
    // When the client gives up after 0.3 s it closes the connection, which also ends the server's
    // wait and lets its destructor join. The 5 s limit below leaves room for a slow machine.
    o.totalTimeout = 0.3f;
    auto start = std::chrono::steady_clock::now();
    WebResult r = WebGet(server.url("/slow"), o);
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.error.find("timeout"), std::string::npos) << r.error;
    EXPECT_LT(took, 5.0);
}

TEST(WebGetTest, FileAddressesOfAnythingButARegularFileFailAtOnce) {
    fs::path dir = fs::temp_directory_path() / ("hs_web_dir_" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::path fifo = dir / "pipe";
    // Opening a pipe for reading normally blocks until a writer appears, and /dev/zero never ends,
    // so reading either like a plain file would hang.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& url : {"file://" + dir.string(), "file://" + fifo.string(), std::string("file:///dev/zero"),
                                   std::string("file://otherhost/etc/hostname")}) {
        auto start = std::chrono::steady_clock::now();
        WebResult r = WebGet(url);
        EXPECT_FALSE(r.ok) << url;
        EXPECT_FALSE(r.error.empty()) << url;
        EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0) << url;
    }
    fs::remove_all(dir);
}

TEST(WebGetTest, ZeroNegativeOrHugeTimeoutsFallBackToTheDefault) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float given, connect, total;
    };
    // Values out of range fall back to 10 s for connecting and 30 s in total, while 0.3 and 600
    // pass unchanged. NaN fails every ordered comparison, so a check that only looks for too small
    // or too large would let it through.
    const Case cases[] = {{0, 10, 30},   {-1, 10, 30},       {1e9f, 10, 30},
                          {nan, 10, 30}, {0.3f, 0.3f, 0.3f}, {600, 600, 600}};
    for (const Case& c : cases) {
        WebRequestOptions o;
        o.connectTimeout = o.totalTimeout = c.given;
        WebRequestOptions s = o.Sanitized();
        EXPECT_EQ(s.connectTimeout, c.connect) << c.given;
        EXPECT_EQ(s.totalTimeout, c.total) << c.given;
    }
}

// Fetches in a routine, the way game code awaits a request.
class Fetcher : public Component {
public:
    std::string url;
    std::string got;
    std::thread::id completedOn;
    // `url` is taken by value so that the coroutine owns its copy across the wait. `self` is a
    // plain pointer, so the component must still exist when the request completes.
    static Routine Fetch(Fetcher* self, std::string url) {
        auto r = WebGetAsync(url);
        r->completed = [self](const WebResult&) { self->completedOn = std::this_thread::get_id(); };
        auto done = [r] { return r->isDone(); };
        co_await Until(done);
        // An error is stored as text too, so a test waiting for `got` to fill stops at once and
        // shows the reason.
        self->got = r->result().ok ? r->result().body : "error: " + r->result().error;
    }
    void OnStart() override { StartRoutine(Fetch(this, url)); }
};

class WebAsyncTest : public testing::EngineTest {};

TEST_F(WebAsyncTest, ManyRequestsShareASmallPoolAndExitCancelsTheRest) {
    // Declared before the server, whose callback reads it until the server's thread has been
    // joined.
    std::atomic<bool> release{false};
    LoopbackServer server([&](const std::string&) {
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return Response(200, "late");
    });
    auto threads = [] { return std::distance(fs::directory_iterator("/proc/self/task"), fs::directory_iterator()); };
    // Counted once the server's thread is running, so the difference below holds only threads
    // started for the requests. Each entry in /proc/self/task is one thread of this process.
    const auto before = threads();
    std::vector<std::shared_ptr<WebRequest>> requests;
    for (int i = 0; i < 12; ++i) requests.push_back(WebGetAsync(server.url("/slow")));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(PendingWebRequests(), 12);
    EXPECT_LE(threads() - before, kWebRequestWorkers) << "a pool, not a thread per request";
    CancelWebRequests();
    // Released only after the cancel, so no request can finish normally before it. It must still
    // happen before the server is destroyed, or the join would wait forever.
    release = true;
    EXPECT_EQ(PendingWebRequests(), 0);
    PollWebRequests();
    int cancelled = 0;
    for (auto& r : requests) {
        EXPECT_TRUE(r->isDone());
        // A request already with a worker may end either way, but if it succeeds it must carry the
        // server's real answer.
        EXPECT_FALSE(r->result().ok && r->result().body != "late");
        cancelled += r->result().error == "cancelled";
    }
    // At most one request per worker can escape the cancel; those still queued must all report it.
    EXPECT_GE(cancelled, 12 - kWebRequestWorkers);
}

TEST_F(WebAsyncTest, AsyncResultArrivesOnTheMainThreadBetweenFrames) {
    LoopbackServer server([](const std::string&) { return Response(200, "async body"); });
    Scenes::Register("web", [&](Scene& s) { SceneObject::CreateIn(s, "f")->Add<Fetcher>()->url = server.url("/a"); });
    Scenes::Load("web");
    auto* f = FindFirst<Fetcher>();
    ASSERT_NE(f, nullptr);
    // The result arrives only while frames run, so the loop keeps playing them. The deadline turns
    // a lost result into a failed check instead of a hang.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (f->got.empty() && std::chrono::steady_clock::now() < deadline) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(f->got, "async body");
    EXPECT_EQ(f->completedOn, std::this_thread::get_id());
    EXPECT_EQ(PendingWebRequests(), 0);
}

}  // namespace
}  // namespace hs
