#pragma once

// A local HTTPS server on 127.0.0.1 with a certificate made for the test, a server that
// accepts connections and never answers, and a main-thread queue the client posts to.

#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace nettest {

// A self-signed certificate for one IP address, with an EC key (quick to make).
struct TestCert {
  explicit TestCert(const std::string& ip = "127.0.0.1") {
    key = EVP_EC_gen("P-256");
    cert = X509_new();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(ip.c_str()), -1, -1,
                               0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    std::string san = "IP:" + ip;
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, san.c_str()},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
      X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
      X509_add_ext(cert, ext, -1);
      X509_EXTENSION_free(ext);
    }
    X509_sign(cert, key, EVP_sha256());
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, cert);
    char* data = nullptr;
    long size = BIO_get_mem_data(bio, &data);
    pem.assign(data, static_cast<size_t>(size));
    BIO_free(bio);
  }
  ~TestCert() {
    X509_free(cert);
    EVP_PKEY_free(key);
  }
  TestCert(const TestCert&) = delete;
  TestCert& operator=(const TestCert&) = delete;

  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;
  std::string pem;
};

class LocalHttpsServer {
 public:
  // One request per connection, so that stopping never waits out a kept-alive client.
  explicit LocalHttpsServer(const TestCert& cert) : server_(cert.cert, cert.key) { server_.set_keep_alive_max_count(1); }
  ~LocalHttpsServer() { Stop(); }

  httplib::Server& routes() { return server_; }

  // Binds a free port on the loopback address and serves on a thread of its own.
  int Start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    EXPECT_GT(port_, 0) << "the test server could not bind 127.0.0.1";
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    return port_;
  }
  void Stop() {
    if (!thread_.joinable()) return;
    // stop() only reaches a server whose loop runs; the loop starts at once after bind.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server_.is_running() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
    server_.stop();
    thread_.join();
  }
  int port() const { return port_; }
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::SSLServer server_;
  std::thread thread_;
  int port_ = 0;
};

// Accepts TCP connections on the loopback address (the kernel completes them) and never
// reads or writes: a client waiting for it can only time out.
class SilentServer {
 public:
  SilentServer() {
    fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    EXPECT_EQ(::listen(fd_, 16), 0);
    socklen_t len = sizeof addr;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
  }
  ~SilentServer() { Close(); }
  // Connections still waiting are reset, so their clients fail at once.
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  int port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// Steps the client posts for the main thread; the test thread runs them.
class MainQueue {
 public:
  std::function<void(std::function<void()>)> Poster() {
    return [this](std::function<void()> step) {
      std::lock_guard lock(mutex_);
      steps_.push_back(std::move(step));
      cv_.notify_all();
    };
  }
  // Waits for `count` posted steps (10 s at most, which fails the test) and runs them here.
  bool RunNext(size_t count = 1) {
    for (size_t i = 0; i < count; ++i) {
      std::function<void()> step;
      {
        std::unique_lock lock(mutex_);
        if (!cv_.wait_for(lock, std::chrono::seconds(10), [this] { return !steps_.empty(); })) {
          ADD_FAILURE() << "nothing was posted to the main thread within 10 s";
          return false;
        }
        step = std::move(steps_.front());
        steps_.pop_front();
      }
      step();
    }
    return true;
  }
  size_t Pending() {
    std::lock_guard lock(mutex_);
    return steps_.size();
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::function<void()>> steps_;
};

}  // namespace nettest
