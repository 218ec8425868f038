#pragma once
// The value-or-French-text that every native command and platform call returns.
#include <string>
#include <utility>
#include <variant>

/** A refusal or an error, shown to the user exactly as it stands. */
struct Failure {
  std::string text;
};

/** The success value of an operation that has nothing to return. */
struct Done {};

template <class T> class Result {
public:
  Result(T value) : state_(std::move(value)) {}
  Result(Failure failure) : state_(std::move(failure)) {}
  bool ok() const { return state_.index() == 0; }
  const T &value() const { return std::get<0>(state_); }
  T &value() { return std::get<0>(state_); }
  const std::string &error() const { return std::get<1>(state_).text; }

private:
  std::variant<T, Failure> state_;
};
