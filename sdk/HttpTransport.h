#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Net {

struct HttpRequest {
  std::string url;
  bool post = false;                 // POST with `body`, else GET
  std::vector<std::string> headers;  // "Name: value"
  std::string body;
  std::chrono::milliseconds timeout{30000};
  // Extra trust anchors in PEM; empty: the system's certificate store.
  std::string caPem;
  bool verbose = false;  // the HTTP library's own debug lines go to the engine log
};

struct HttpResult {
  // The transfer completed with a 2xx status.
  bool ok = false;
  // The HTTP status, 0 when no answer arrived (connection failure, time-out, TLS failure).
  int64_t status = 0;
  std::string body;
  std::string error;  // empty when ok
};

// Runs HTTP transfers on one worker thread of its own, many at once, so a stalled transfer
// never holds up the others. Certificate and host-name checks are always on, and only http
// and https addresses are followed (redirects are not). `done` runs on the worker thread.
// Transfers still running when the transport dies are dropped without a call.
class HttpTransport {
 public:
  using Done = std::function<void(HttpResult)>;

  HttpTransport();
  ~HttpTransport();
  HttpTransport(const HttpTransport&) = delete;
  HttpTransport& operator=(const HttpTransport&) = delete;

  void Send(HttpRequest request, Done done);

 private:
  struct Transfer;
  void Run();

  std::mutex lock_;
  std::deque<std::unique_ptr<Transfer>> incoming_;
  bool stopping_ = false;
  void* multi_ = nullptr;  // CURLM*
  std::thread worker_;
};

}  // namespace Net
