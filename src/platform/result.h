#pragma once
// The outcome of an operation that can fail: its value, or why it failed (by default a one-line
// message). A result must be looked at: it cannot be dropped silently, and reading the value of
// a failure (or the error of a success) is a misuse that throws.
//
//   Result<Vec2> where(...) { if (...) return Failure{"no such object"}; return Vec2{1, 2}; }
//   Status save(...) { if (...) return Failure{"disk full"}; return {}; }
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

namespace survexa {

// A failure that converts to any result with the same kind of error.
template <class E = std::string>
struct Failure {
    E error;
};
Failure(const char*)->Failure<std::string>;
Failure(std::string)->Failure<std::string>;

template <class T, class E = std::string>
class [[nodiscard]] Result {
public:
    Result(T value) : m_state(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit by design
    Result(Failure<E> failure) : m_state(std::in_place_index<1>, std::move(failure.error)) {}  // NOLINT

    bool ok() const { return m_state.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        if (!ok()) throw std::logic_error("Result::value(): the operation failed");
        return std::get<0>(m_state);
    }
    const T& value() const& {
        if (!ok()) throw std::logic_error("Result::value(): the operation failed");
        return std::get<0>(m_state);
    }
    T&& value() && {
        if (!ok()) throw std::logic_error("Result::value(): the operation failed");
        return std::get<0>(std::move(m_state));
    }
    const E& error() const {
        if (ok()) throw std::logic_error("Result::error(): the operation succeeded");
        return std::get<1>(m_state);
    }

private:
    std::variant<T, E> m_state;
};

// Success without a value, or why it failed.
template <class E>
class [[nodiscard]] Result<void, E> {
public:
    Result() = default;
    Result(Failure<E> failure) : m_failed(true), m_error(std::move(failure.error)) {}  // NOLINT

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const E& error() const {
        if (ok()) throw std::logic_error("Result::error(): the operation succeeded");
        return m_error;
    }

private:
    bool m_failed = false;
    E m_error{};
};

using Status = Result<void>;

}  // namespace survexa
