#pragma once

#include <cstdint>
#include <mutex>
#include <map>
#include <string>
#include <vector>

namespace devserver {

// Random misbehaviour of the server, for walking the app over answers it does not expect.
// rate is the share of answers that are changed (0 = none, 1 = every one).
struct FuzzOptions {
    std::uint64_t seed = 0;
    double rate = 0;
    // How long a "slow" answer waits before it is written: set it past the client's timeout.
    int slowMs = 1500;
};

// One answer as it is about to leave the server, and what the fuzzer made of it.
struct FuzzedAnswer {
    int status = 200;
    std::string body;
    std::string contentType;
    int delayMs = 0;       // wait this long first
    bool drop = false;     // close the connection without an answer
    std::string change;    // what was done ("" when the answer goes out unchanged)
};

// Decides for each answer whether and how to change it. The choice depends only on the seed, the
// path and how many times that path was asked for before, so a walk that asks the same things in
// the same order gets the same answers whatever the threads do. Thread-safe.
class Fuzzer {
public:
    explicit Fuzzer(FuzzOptions options);

    bool enabled() const { return m_options.rate > 0; }
    // An API answer: `json` is the compact JSON object the server would send.
    FuzzedAnswer api(const std::string& path, const std::string& json);
    // A web page (text/html) or a picture (image/...).
    FuzzedAnswer web(const std::string& path, const std::string& body, const std::string& contentType);

    // The changes made so far, one line each ("user/info #3: errcode text"), oldest first.
    std::vector<std::string> changes() const;

private:
    std::uint64_t draw(const std::string& path);   // the generator seed for this request
    void note(const std::string& path, const std::string& change);

    FuzzOptions m_options;
    mutable std::mutex m_mutex;
    std::map<std::string, std::uint64_t> m_seen;
    std::vector<std::string> m_changes;
};

namespace fuzz {
// The short texts the fuzzer puts where a text was (besides one of 100,000 characters): blanks,
// right-to-left, combining marks, emoji, format directives, markup.
const std::vector<std::string>& oddTexts();
}  // namespace fuzz

}  // namespace devserver
