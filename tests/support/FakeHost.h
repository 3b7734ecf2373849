/*
 * Stands in for the platform host in tests, so code that looks up host classes and calls methods
 * on host objects can run without a device. A test registers classes and fills their statics,
 * gives objects scripted answers, and afterwards reads back the recorded calls. Lookups go from
 * the current host to a class, from its static field to an object, and from there into Call.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/HostInterop.h"

namespace testsupport {

// A host object that records every call and answers from a table of handlers.
class FakeHostObject : public engine::HostObject {
 public:
  using Handler = std::function<engine::HostValue(const engine::HostArgs&)>;
  struct CallRecord {
    std::string method;
    engine::HostArgs args;
  };

  explicit FakeHostObject(std::string text = "FakeHostObject") : text_(std::move(text)) {}

  engine::HostValue Call(std::string_view method, const engine::HostArgs& args) override {
    Handler handler;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Recorded before the handler is looked up, so a method with no answer, or whose handler
      // throws, still shows in Calls.
      calls_.push_back({std::string(method), args});
      auto it = handlers_.find(std::string(method));
      if (it != handlers_.end()) handler = it->second;
    }
    // Runs outside the lock: the mutex is not recursive, so a handler that calls back into this
    // object would otherwise deadlock. With no handler the result is a default HostValue.
    return handler ? handler(args) : engine::HostValue{};
  }
  std::string ToString() const override { return text_; }

  void Answer(const std::string& method, Handler handler) { handlers_[method] = std::move(handler); }
  void AnswerValue(const std::string& method, engine::HostValue value) {
    handlers_[method] = [value](const engine::HostArgs&) { return value; };
  }
  std::vector<CallRecord> Calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
  }
  std::vector<std::string> Methods() const {
    std::vector<std::string> out;
    for (const auto& c : Calls()) out.push_back(c.method);
    return out;
  }
  // The last call of `method`, or nullptr.
  const CallRecord* Last(const std::string& method) const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = calls_.rbegin(); it != calls_.rend(); ++it) {
      // Points into calls_ itself, so use it before the next recorded call or ClearCalls.
      if (it->method == method) return &*it;
    }
    return nullptr;
  }
  void ClearCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
  }

 private:
  std::string text_;
  mutable std::mutex mutex_;
  std::vector<CallRecord> calls_;
  std::map<std::string, Handler> handlers_;
};

class FakeHostClass : public engine::HostClass {
 public:
  explicit FakeHostClass(std::string name) : name_(std::move(name)) {}
  std::string Name() const override { return name_; }
  engine::HostValue GetStatic(std::string_view field) override {
    auto it = statics.find(std::string(field));
    // An unregistered field throws instead of yielding an empty value, whereas an unknown class
    // gives a null pointer from FindClass.
    if (it == statics.end()) throw engine::HostError("no static field " + std::string(field) + " on " + name_);
    return it->second;
  }
  std::map<std::string, engine::HostValue> statics;

 private:
  std::string name_;
};

// Installs itself as the current host while it lives.
class FakeHost : public engine::Host {
 public:
  explicit FakeHost(std::string activityText) : activity_(std::make_shared<FakeHostObject>(std::move(activityText))) {
    engine::Host::SetCurrent(this);
  }
  // Leaves no current host rather than restoring an earlier one, so two of these should not
  // overlap.
  ~FakeHost() override { engine::Host::SetCurrent(nullptr); }
  FakeHost(const FakeHost&) = delete;
  FakeHost& operator=(const FakeHost&) = delete;

  std::shared_ptr<engine::HostClass> FindClass(std::string_view name) override {
    auto it = classes_.find(std::string(name));
    return it == classes_.end() ? nullptr : it->second;
  }
  engine::HostRef CurrentActivity() override { return activity_; }

  std::shared_ptr<FakeHostClass> AddClass(const std::string& name) {
    auto c = std::make_shared<FakeHostClass>(name);
    // Adding a name again replaces the entry; the pointer returned earlier then belongs to a class
    // that lookups no longer find.
    classes_[name] = c;
    return c;
  }

  // A host that carries an SDK bridge object the way the native SDK publishes it.
  static constexpr const char* kClassNames =
      R"({"bridge":"com.example.sdk.Bridge","iad":"com.example.sdk.IAdCallback",)"
      R"("iab":"com.example.sdk.IAbCallback","intp":"com.example.sdk.INtpCallback",)"
      R"("ishare":"com.example.sdk.IShareCallback"})";
  static std::unique_ptr<FakeHost> WithSdkBridge(std::shared_ptr<FakeHostObject>& bridgeOut) {
    // The JSON becomes the activity's text, so ToString on CurrentActivity returns it.
    auto host = std::make_unique<FakeHost>(kClassNames);
    bridgeOut = std::make_shared<FakeHostObject>("Bridge");
    // The static and bridgeOut share one object, so the test can script and inspect the very
    // bridge the code reaches.
    host->AddClass("com.example.sdk.Bridge")->statics["sInstance"] = engine::HostRef(bridgeOut);
    return host;
  }

 private:
  std::shared_ptr<FakeHostObject> activity_;
  std::map<std::string, std::shared_ptr<FakeHostClass>> classes_;
};

}  // namespace testsupport
