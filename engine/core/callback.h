#pragma once
// Callback<Args...>: the multicast no-result callable of the engine and the game,
// used for completion callbacks (`Callback<>`), widget and animation events, and
// listeners of the game's event bus (`Callback<T>`, `Callback<T1, T2>`). One value may hold several targets; invoking it calls them
// in the order in which they were combined.
//
// A target is one of:
//   - a free function:            Callback<int> c = &OnCoins;
//   - a member function bound to an object:
//                                 Callback<> c = Callback<>::Member(this, &HomeScreen::Close);
//   - a lambda or other functor:  Callback<> c = [this] { Close(); };
//
// Removing a target needs something equal to it:
//   - free functions are equal when they are the same function (same pointer type);
//   - member targets are equal when object and member function are the same;
//   - a functor has no identity of its own: the Callback made from it is the token.
//     Copies of that Callback share the target, so keep the value you added and
//     remove that same value (a fresh lambda never matches an earlier one).
//
// Remove(c) takes out the last occurrence of c's targets (as one contiguous run when c
// holds several, the way they were added); nothing when they are not there.
//
// Invoking iterates a snapshot of the targets taken at the start of the call, so a
// target may add or remove targets (or drop the Callback that holds it) safely: the
// change shows from the next invocation on. An exception thrown by a target leaves
// the call at once; the remaining targets do not run.
//
// Not thread-safe: a Callback is used from one thread at a time (the main thread).

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace yoink {

template <typename... Args>
class Callback {
 public:
  // Empty: invoking it does nothing.
  Callback() = default;
  Callback(std::nullptr_t) {}  // NOLINT: lets `Callback<> c = nullptr` read naturally

  // A free function or a functor (lambda, std::function, ...). A null function
  // pointer, or an empty std::function, gives an empty Callback.
  template <typename F>
    requires(!std::same_as<std::remove_cvref_t<F>, Callback> && std::invocable<std::decay_t<F>&, Args...>)
  Callback(F&& f) {  // NOLINT: implicit on purpose, so `fade(callback)` takes a lambda
    using Fn = std::decay_t<F>;
    if constexpr (std::is_pointer_v<Fn> && std::is_function_v<std::remove_pointer_t<Fn>>) {
      if (f) targets_.push_back(std::make_shared<const FunctionTarget<Fn>>(f));
    } else {
      if constexpr (IsStdFunction<Fn>::value) {
        if (!f) return;
      }
      targets_.push_back(std::make_shared<const FunctorTarget<Fn>>(std::forward<F>(f)));
    }
  }

  // `method` called on `object`. A null object gives an empty Callback. The object is
  // not owned: whoever added it removes it before the object goes.
  template <typename T, typename M>
    requires std::is_member_function_pointer_v<M> && std::invocable<M, T*, Args...>
  Callback(T* object, M method) {
    if (object && method) targets_.push_back(std::make_shared<const MemberTarget<T, M>>(object, method));
  }
  template <typename T, typename M>
    requires std::is_member_function_pointer_v<M> && std::invocable<M, T*, Args...>
  static Callback Member(T* object, M method) {
    return Callback(object, method);
  }

  // Appends every target of `other`, after the ones already held.
  Callback& Add(const Callback& other) {
    targets_.insert(targets_.end(), other.targets_.begin(), other.targets_.end());
    return *this;
  }
  // Takes out the last occurrence of `other`'s targets (see the top of this file).
  Callback& Remove(const Callback& other) {
    const size_t n = other.targets_.size();
    if (n == 0 || n > targets_.size()) return *this;
    for (size_t start = targets_.size() - n + 1; start-- > 0;) {
      bool match = true;
      for (size_t i = 0; i < n && match; ++i) match = targets_[start + i]->SameAs(*other.targets_[i]);
      if (match) {
        auto first = targets_.begin() + static_cast<std::ptrdiff_t>(start);
        targets_.erase(first, first + static_cast<std::ptrdiff_t>(n));
        break;
      }
    }
    return *this;
  }
  Callback& operator+=(const Callback& other) { return Add(other); }
  Callback& operator-=(const Callback& other) { return Remove(other); }
  friend Callback operator+(Callback a, const Callback& b) { return a.Add(b); }
  friend Callback operator-(Callback a, const Callback& b) { return a.Remove(b); }

  // Calls every target in combination order with the same arguments.
  void Invoke(Args... args) const {
    if (targets_.empty()) return;
    const auto snapshot = targets_;  // targets may change this Callback while we call them
    for (const auto& t : snapshot) t->Call(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

  bool IsEmpty() const { return targets_.empty(); }
  explicit operator bool() const { return !targets_.empty(); }
  size_t TargetCount() const { return targets_.size(); }

  // Same targets in the same order.
  friend bool operator==(const Callback& a, const Callback& b) {
    if (a.targets_.size() != b.targets_.size()) return false;
    for (size_t i = 0; i < a.targets_.size(); ++i)
      if (!a.targets_[i]->SameAs(*b.targets_[i])) return false;
    return true;
  }

 private:
  template <typename G>
  struct IsStdFunction : std::false_type {};
  template <typename Sig>
  struct IsStdFunction<std::function<Sig>> : std::true_type {};

  struct Target {
    virtual ~Target() = default;
    virtual void Call(Args... args) const = 0;
    virtual bool SameAs(const Target& other) const = 0;
  };

  template <typename Fn>
  struct FunctionTarget final : Target {
    explicit FunctionTarget(Fn f) : fn(f) {}
    void Call(Args... args) const override { std::invoke(fn, args...); }
    bool SameAs(const Target& other) const override {
      const auto* o = dynamic_cast<const FunctionTarget*>(&other);
      return o && o->fn == fn;
    }
    Fn fn;
  };

  template <typename T, typename M>
  struct MemberTarget final : Target {
    MemberTarget(T* obj, M m) : object(obj), method(m) {}
    void Call(Args... args) const override { std::invoke(method, object, args...); }
    bool SameAs(const Target& other) const override {
      const auto* o = dynamic_cast<const MemberTarget*>(&other);
      return o && o->object == object && o->method == method;
    }
    T* object;
    M method;
  };

  // Identified by itself: equal only to the very target object (shared by copies).
  template <typename Fn>
  struct FunctorTarget final : Target {
    template <typename G>
    explicit FunctorTarget(G&& g) : fn(std::forward<G>(g)) {}
    // `mutable`: a lambda that keeps state between calls is still called as before.
    void Call(Args... args) const override { std::invoke(fn, args...); }
    bool SameAs(const Target& other) const override { return &other == this; }
    mutable Fn fn;
  };

  std::vector<std::shared_ptr<const Target>> targets_;
};

}  // namespace yoink
