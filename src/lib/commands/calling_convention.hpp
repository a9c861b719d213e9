#pragma once
// Everything around a command's own work: reading its arguments in order,
// running it (plain or as a coroutine), and answering the page once.
//
// A command is a free function returning std::expected<T, std::string>, or a
// coroutine returning asio::awaitable<std::expected<T, std::string>> when it
// must wait without holding a worker. Its parameters are read from the page's
// arguments in declaration order, one key each, except a
// `const framework::AppHandle&`, which comes from the calling window. T is
// void (answered as null), std::optional<U> (null when empty), or anything with
// a `to_json(nlohmann::ordered_json&, ...)`; keys keep the order to_json
// writes them in.

#include <array>
#include <exception>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include <asio/awaitable.hpp>
#include <nlohmann/json.hpp>

#include "framework/invoke.hpp"
#include "lib/commands/command_args.hpp"

namespace host {

// One row of the command table. Rows live in a static table, so a task may
// keep a reference to its row.
struct CommandEntry {
  static constexpr std::size_t kMaxPageArguments = 2;

  std::string_view name;
  std::array<std::string_view, kMaxPageArguments> keys;  // page argument keys, in reading order
  asio::awaitable<void> (*run)(const CommandEntry& self, framework::Invoke call);
};

namespace convention {

template <class T>
struct Signature;
template <class R, class... P>
struct Signature<R (*)(P...)> {
  using Result = R;
  using Params = std::tuple<P...>;
};
template <class R, class... P>
struct Signature<R (*)(P...) noexcept> : Signature<R (*)(P...)> {};

template <class P>
constexpr bool kIsAppHandle = std::is_same_v<std::remove_cvref_t<P>, framework::AppHandle>;

// The app handle is held by pointer while the call's other arguments are read.
template <class P>
using Stored = std::conditional_t<kIsAppHandle<P>, const framework::AppHandle*, std::remove_cvref_t<P>>;

template <class Tuple>
struct PageArity;
template <class... P>
struct PageArity<std::tuple<P...>> {
  static constexpr std::size_t value = (std::size_t{0} + ... + (kIsAppHandle<P> ? 0 : 1));
};

template <class T>
struct IsAwaitable : std::false_type {};
template <class T, class E>
struct IsAwaitable<asio::awaitable<T, E>> : std::true_type {
  using Value = T;
};

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
nlohmann::ordered_json encode(T&& value) {
  using V = std::remove_cvref_t<T>;
  if constexpr (IsOptional<V>::value) {
    if (!value) return nullptr;
    return encode(*std::forward<T>(value));
  } else {
    return nlohmann::ordered_json(std::forward<T>(value));
  }
}

// Compact JSON text of an answer. Written into a buffer sized beforehand,
// since growing a document-sized text step by step costs more than encoding it.
[[nodiscard]] std::string dump_compact(const nlohmann::ordered_json& answer);

// Reads every page argument in order and stops at the first refusal.
template <class... P>
std::expected<std::tuple<Stored<P>...>, std::string> read_arguments(const CommandEntry& self,
                                                                    const framework::Invoke& call,
                                                                    std::tuple<P...>*) {
  std::tuple<std::optional<Stored<P>>...> slots;
  std::optional<std::string> refusal;
  std::size_t next_key = 0;
  auto read_one = [&]<std::size_t I>() {
    if (refusal) return;
    using Param = std::tuple_element_t<I, std::tuple<P...>>;
    if constexpr (kIsAppHandle<Param>) {
      if (call.app == nullptr) {
        refusal = "command " + call.command + " has no application handle";
      } else {
        std::get<I>(slots) = call.app.get();
      }
    } else {
      auto value = read_argument<Stored<Param>>(call, self.keys[next_key++]);
      if (value) {
        std::get<I>(slots) = std::move(*value);
      } else {
        refusal = std::move(value.error());
      }
    }
  };
  [&]<std::size_t... I>(std::index_sequence<I...>) {
    (read_one.template operator()<I>(), ...);
  }(std::index_sequence_for<P...>{});
  if (refusal) return std::unexpected(std::move(*refusal));
  return std::apply([](auto&... slot) { return std::tuple<Stored<P>...>(std::move(*slot)...); },
                    slots);
}

template <class S>
decltype(auto) pass(S& stored) {
  if constexpr (std::is_same_v<S, const framework::AppHandle*>) {
    return *stored;
  } else {
    return std::move(stored);
  }
}

template <class T>
void answer(framework::Responder& responder, std::expected<T, std::string> result) {
  if (!result) {
    responder.reject(result.error());
  } else if constexpr (std::is_void_v<T>) {
    responder.resolve_encoded("null");
  } else {
    responder.resolve_encoded(dump_compact(encode(std::move(*result))));
  }
}

template <auto Command>
asio::awaitable<void> run(const CommandEntry& self, framework::Invoke call) {
  using Sig = Signature<decltype(Command)>;
  try {
    auto args = read_arguments(self, call, static_cast<typename Sig::Params*>(nullptr));
    if (!args) {
      call.responder.reject(args.error());
      co_return;
    }
    auto start = [&] {
      return std::apply([](auto&... stored) { return Command(pass(stored)...); }, *args);
    };
    if constexpr (IsAwaitable<typename Sig::Result>::value) {
      answer(call.responder, co_await start());
    } else {
      answer(call.responder, start());
    }
  } catch (const std::exception& failure) {
    call.responder.reject(failure.what());
  }
}

}  // namespace convention

// A table row for `Command` under `name`, with one key per page argument.
template <auto Command, class... Keys>
consteval CommandEntry command(std::string_view name, Keys... keys) {
  using Params = typename convention::Signature<decltype(Command)>::Params;
  static_assert(sizeof...(Keys) == convention::PageArity<Params>::value,
                "give one key per page argument, in parameter order");
  static_assert(sizeof...(Keys) <= CommandEntry::kMaxPageArguments);
  return CommandEntry{name, {std::string_view(keys)...}, &convention::run<Command>};
}

}  // namespace host
