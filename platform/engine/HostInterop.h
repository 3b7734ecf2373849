#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace engine {

// Interop with the host platform's classes (the Java side on a device): find a class by
// name, read a static field, call methods by name with typed arguments and results, and
// implement a host interface by a proxy whose methods the host calls by name.
// A device build installs a real host; tests install a fake one; the desktop has none.

class HostObject;
using HostRef = std::shared_ptr<HostObject>;
using HostValue = std::variant<std::monostate, bool, int32_t, int64_t, double, std::string, HostRef>;
using HostArgs = std::vector<HostValue>;

// An error raised by the host (a missing class, field or method, or one the host threw).
class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class HostObject {
 public:
  virtual ~HostObject() = default;
  virtual HostValue Call(std::string_view method, const HostArgs& args) = 0;
  virtual std::string ToString() const { return "HostObject"; }
};

class HostClass {
 public:
  virtual ~HostClass() = default;
  virtual std::string Name() const = 0;
  // Throws HostError when the class has no such field.
  virtual HostValue GetStatic(std::string_view field) = 0;
};

// A game-side object that implements a host interface: the host calls its methods by name.
class HostProxy : public HostObject {
 public:
  using Method = std::function<HostValue(const HostArgs&)>;

  explicit HostProxy(std::string interfaceName) : interfaceName_(std::move(interfaceName)) {}
  const std::string& InterfaceName() const { return interfaceName_; }

  void Define(std::string method, Method body) { methods_[std::move(method)] = std::move(body); }
  HostValue Call(std::string_view method, const HostArgs& args) override;
  std::string ToString() const override { return "HostProxy(" + interfaceName_ + ")"; }

 private:
  std::string interfaceName_;
  std::unordered_map<std::string, Method> methods_;
};

class Host {
 public:
  virtual ~Host() = default;
  // nullptr when no class of that name exists.
  virtual std::shared_ptr<HostClass> FindClass(std::string_view name) = 0;
  // The host application's current activity object.
  virtual HostRef CurrentActivity() = 0;

  // The installed host, or nullptr (always on the desktop).
  static Host* Current();
  static void SetCurrent(Host* host);
};

// Reads a typed value; a value of another kind is a host error naming what was expected.
template <class T>
T HostGet(const HostValue& value, std::string_view what) {
  if (const T* v = std::get_if<T>(&value)) return *v;
  throw HostError(std::string(what) + ": the host answered a value of another type");
}

// Calls `method` and converts its answer to R (void discards it).
template <class R = void, class... A>
R HostCall(HostObject& target, std::string_view method, A&&... args) {
  HostValue answer = target.Call(method, HostArgs{HostValue(std::forward<A>(args))...});
  if constexpr (std::is_void_v<R>) {
    return;
  } else {
    return HostGet<R>(answer, method);
  }
}

}  // namespace engine
