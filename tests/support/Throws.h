// "This call throws E with this text", said once for every test: the checks
// read as one line, and a failure says what happened instead (no exception,
// or which message). An exception of another type is left to Qt Test, which
// reports it as a failure of the test function.
#pragma once

#include <QByteArray>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace rhymell::testing {

// The E that `call` threw, or nothing when it returned normally.
template <typename E, typename F>
std::optional<E> Caught(F&& call) {
  try {
    std::forward<F>(call)();
  } catch (const E& error) {
    return error;
  }
  return std::nullopt;
}

enum class TMessageMatch { Whole, Part };

// Empty when `call` throws E whose message is `text` (Whole) or holds it
// (Part); otherwise what happened instead, for QVERIFY2.
template <typename E, typename F>
QByteArray ThrowsWith(F&& call, std::string_view text, TMessageMatch match) {
  const std::optional<E> error = Caught<E>(std::forward<F>(call));
  if (!error) return "no exception was thrown";
  const std::string_view message = error->what();
  const bool matches = match == TMessageMatch::Whole ? message == text : message.find(text) != message.npos;
  if (matches) return {};
  return QByteArray("the message was '") + QByteArray(message.data(), qsizetype(message.size())) + "', expected " +
         (match == TMessageMatch::Whole ? "" : "it to hold ") + "'" + QByteArray(text.data(), qsizetype(text.size())) +
         "'";
}

// The texts that tests hold (QString, QByteArray, literals, std::string) as
// one type.
template <typename S>
std::string MessageText(const S& text) {
  if constexpr (requires { text.toStdString(); })
    return text.toStdString();
  else
    return std::string(std::string_view(text));
}

}  // namespace rhymell::testing

// Fails the test unless `expression` throws `Exception` with exactly `text`.
#define VERIFY_THROWS_WITH(Exception, expression, text)                                                                \
  do {                                                                                                                 \
    const QByteArray throwsProblem = ::rhymell::testing::ThrowsWith<Exception>(                                        \
        [&] { (void)(expression); }, ::rhymell::testing::MessageText(text), ::rhymell::testing::TMessageMatch::Whole); \
    QVERIFY2(throwsProblem.isEmpty(), throwsProblem.constData());                                                      \
  } while (false)

// Fails the test unless `expression` throws `Exception` whose message holds `part`.
#define VERIFY_THROWS_CONTAINING(Exception, expression, part)                                                         \
  do {                                                                                                                \
    const QByteArray throwsProblem = ::rhymell::testing::ThrowsWith<Exception>(                                       \
        [&] { (void)(expression); }, ::rhymell::testing::MessageText(part), ::rhymell::testing::TMessageMatch::Part); \
    QVERIFY2(throwsProblem.isEmpty(), throwsProblem.constData());                                                     \
  } while (false)
