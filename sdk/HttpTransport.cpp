/*
 * Drives many libcurl transfers from one worker thread through a multi handle. Send queues a
 * Transfer and wakes the worker; Run takes over the queue, prepares the easy handles, advances
 * them together and turns each finished one into an HttpResult for its handler. The mutex guards
 * just the queue and the stop flag. Easy handles are touched by the worker alone, and while it
 * runs other threads do nothing to the multi handle but wake it.
 */
#include "sdk/HttpTransport.h"

#include <curl/curl.h>

#include <map>
#include <stdexcept>

#include "engine/Log.h"

namespace Net {

namespace {

// The HTTP library's own start-up belongs to the process, not to a session: it may run only
// once and is never undone while other threads may use the library.
void GlobalInit() {
  // A static's initialiser runs once even if several threads construct transports together; if it
  // throws, the next construction tries again.
  static const bool once = [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      throw std::runtime_error("HttpTransport: the HTTP library failed to start");
    }
    return true;
  }();
  (void)once;
}

size_t Collect(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  // A count smaller than the one offered would make curl abort the transfer.
  return size * count;
}

int DebugLine(CURL*, curl_infotype type, char* data, size_t size, void*) {
  const char* prefix = nullptr;
  switch (type) {
    case CURLINFO_TEXT: prefix = "* "; break;
    case CURLINFO_HEADER_IN: prefix = "< "; break;
    case CURLINFO_HEADER_OUT: prefix = "> "; break;
    // Body and raw TLS data end here, so just curl's text and the headers are logged.
    default: return 0;
  }
  std::string text(data, size);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  engine::Log::Info(std::string("NetClient http: ") + prefix + text);
  return 0;
}

}  // namespace

// Must stay at one heap address once prepared: curl keeps pointers to the body, error buffer,
// header list, POST data and PEM text instead of copying them. Moving the unique_ptr doesn't move
// the object.
struct HttpTransport::Transfer {
  HttpRequest request;
  Done done;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  std::string body;
  char errorText[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headers);
  }

  bool Prepare() {
    easy = curl_easy_init();
    if (!easy) return false;
    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Keeps curl from using signals for time-outs, which would not work reliably in a program with
    // several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // The limit covers the whole transfer, connecting included: the default 30000 ends it after 30
    // seconds, and 0 means no limit.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(request.timeout.count()));
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    if (!request.caPem.empty()) {
      curl_blob blob{request.caPem.data(), request.caPem.size(), CURL_BLOB_NOCOPY};
      curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
    }
    if (request.post) {
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      // With an explicit size, a body containing zero bytes is sent whole instead of ending at the
      // first one.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.c_str());
    }
    for (const auto& h : request.headers) headers = curl_slist_append(headers, h.c_str());
    if (headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    if (request.verbose) {
      curl_easy_setopt(easy, CURLOPT_DEBUGFUNCTION, &DebugLine);
      curl_easy_setopt(easy, CURLOPT_VERBOSE, 1L);
    }
    return true;
  }

  HttpResult Finish(CURLcode code) {
    HttpResult result;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    result.status = status;
    // A curl failure outranks a status already received: 200 followed by a time-out in mid-body
    // gives status 0, no body and curl's text. A completed 301 is an error too, but keeps its
    // status and body.
    if (code != CURLE_OK) {
      result.status = 0;
      result.error = errorText[0] != '\0' ? std::string(errorText) : std::string(curl_easy_strerror(code));
    } else if (status < 200 || status > 299) {
      result.error = "HTTP error " + std::to_string(status);
      result.body = std::move(body);
    } else {
      result.ok = true;
      result.body = std::move(body);
    }
    return result;
  }
};

HttpTransport::HttpTransport() {
  GlobalInit();
  multi_ = curl_multi_init();
  if (!multi_) throw std::runtime_error("HttpTransport: the HTTP library could not create a transfer set");
  worker_ = std::thread([this] { Run(); });
}

HttpTransport::~HttpTransport() {
  {
    std::lock_guard lock(lock_);
    stopping_ = true;
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  // The worker must have left Run before the multi handle is destroyed, since it uses that handle
  // until its last line.
  worker_.join();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpTransport::Send(HttpRequest request, Done done) {
  auto transfer = std::make_unique<Transfer>();
  transfer->request = std::move(request);
  transfer->done = std::move(done);
  {
    std::lock_guard lock(lock_);
    incoming_.push_back(std::move(transfer));
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void HttpTransport::Run() {
  auto* multi = static_cast<CURLM*>(multi_);
  std::map<CURL*, std::unique_ptr<Transfer>> running;
  for (;;) {
    std::deque<std::unique_ptr<Transfer>> batch;
    {
      std::lock_guard lock(lock_);
      if (stopping_) break;
      batch.swap(incoming_);
    }
    for (auto& t : batch) {
      if (!t->Prepare() || curl_multi_add_handle(multi, t->easy) != CURLM_OK) {
        HttpResult failed;
        failed.error = "HttpTransport: the transfer could not be started";
        t->done(std::move(failed));
        continue;
      }
      CURL* easy = t->easy;
      running.emplace(easy, std::move(t));
    }
    int active = 0;
    curl_multi_perform(multi, &active);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      auto it = running.find(msg->easy_handle);
      // Copied now because the message is no longer valid after curl_multi_remove_handle.
      CURLcode code = msg->data.result;
      if (it == running.end()) continue;
      std::unique_ptr<Transfer> t = std::move(it->second);
      running.erase(it);
      curl_multi_remove_handle(multi, t->easy);
      HttpResult result = t->Finish(code);
      Done done = std::move(t->done);
      // Frees the curl handle and headers before the handler runs. No lock is held either, so the
      // handler may call Send.
      t.reset();
      try {
        done(std::move(result));
      } catch (const std::exception& e) {
        engine::Log::Exception(std::string("HttpTransport: a completion handler threw: ") + e.what());
      }
    }
    // Sleeps until there is socket activity, a wake-up or one second has passed. A wake-up sent
    // before this call makes it return at once, so a request queued since the swap isn't left
    // waiting.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  for (auto& [easy, t] : running) curl_multi_remove_handle(multi, easy);
}

}  // namespace Net
