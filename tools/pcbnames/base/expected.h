// The one way the tool's rooms below commands/ hand back a failure: a value
// or the failure that kept it from being made, never both. A function that
// makes no value returns Expected<void, E>. The failure types are the rooms'
// own (why a file was not read, why it was not written, why bytes did not
// decode); they carry the facts, and only the commands word them.
#ifndef PCBNAMES_BASE_EXPECTED_H
#define PCBNAMES_BASE_EXPECTED_H

#include <cassert>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace pcbnames {

// A failure on its way into an Expected: fail(error) converts to any
// Expected<T, E> whose E it can make.
template <class E>
struct Unexpected {
  E error;
};

template <class E>
Unexpected<std::decay_t<E>> fail(E&& error) {
  return {std::forward<E>(error)};
}

template <class T, class E>
class [[nodiscard]] Expected {
 public:
  Expected(T value) : state_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit
  template <class F>
  Expected(Unexpected<F> failure)  // NOLINT: implicit, as a failure is returned
      : state_(std::in_place_index<1>, std::move(failure.error)) {}

  bool hasValue() const { return state_.index() == 0; }
  explicit operator bool() const { return hasValue(); }

  T& value() & {
    assert(hasValue());
    return std::get<0>(state_);
  }
  const T& value() const& {
    assert(hasValue());
    return std::get<0>(state_);
  }
  T&& value() && {
    assert(hasValue());
    return std::get<0>(std::move(state_));
  }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  const E& error() const& {
    assert(!hasValue());
    return std::get<1>(state_);
  }
  E&& error() && {
    assert(!hasValue());
    return std::get<1>(std::move(state_));
  }

 private:
  std::variant<T, E> state_;
};

template <class E>
class [[nodiscard]] Expected<void, E> {
 public:
  Expected() = default;
  template <class F>
  Expected(Unexpected<F> failure)  // NOLINT: implicit, as a failure is returned
      : failure_(std::move(failure.error)) {}

  bool hasValue() const { return !failure_.has_value(); }
  explicit operator bool() const { return hasValue(); }

  const E& error() const& {
    assert(!hasValue());
    return *failure_;
  }
  E&& error() && {
    assert(!hasValue());
    return *std::move(failure_);
  }

 private:
  std::optional<E> failure_;
};

}  // namespace pcbnames

#endif
