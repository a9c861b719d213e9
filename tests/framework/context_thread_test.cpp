/*
 * Checks build_context_on_thread, which runs a context builder on a thread of its own, with a
 * stack of at least kContextThreadStackSize, and hands back the Context or a failure with a kind
 * and a message. Builders are plain functions, so what they see of their thread goes through the
 * globals below and is read after the call returns. Anything the builder throws is build_failed,
 * and a FatalError is also reported on stderr; a thread that cannot start is spawn_failed.
 */
#include "framework/context_thread.hpp"

#include <pthread.h>

#include <atomic>
#include <limits>

#include <gtest/gtest.h>

#include "asset_fixture.hpp"
#include "framework/fatal_error.hpp"

namespace {

// The builders capture nothing, as the real one does; what they observe of
// the thread they run on is left here for the test to read after the join.
std::atomic<std::size_t> observed_stack_size{0};
std::atomic<bool> ran_on_other_thread{false};
// Set by the first test before its call, so observing_builder can tell whether it runs elsewhere.
pthread_t test_thread;

framework::Context sample_context() {
  // Packed once per process; every call takes its asset table from the same pack.
  static const auto packed = test_fixture::packed_page();
  framework::Context context;
  context.config.package.product_name = "QORVEX Editor";
  context.config.windows.push_back({.label = "main", .url = "index.html", .title = "QORVEX Editor"});
  context.config.content_security_policy = "default-src 'self'";
  context.grant.windows = {"main"};
  context.grant.allowed_commands = {"plugin:window|set_title"};
  context.assets = packed->table();
  return context;
}

framework::Context observing_builder() {
  pthread_attr_t attributes;
  // If pthread_getattr_np fails, observed_stack_size stays 0 and the stack check in the first test
  // fails.
  if (pthread_getattr_np(pthread_self(), &attributes) == 0) {
    std::size_t size = 0;
    pthread_attr_getstacksize(&attributes, &size);
    observed_stack_size = size;
    pthread_attr_destroy(&attributes);
  }
  ran_on_other_thread = !pthread_equal(pthread_self(), test_thread);
  return sample_context();
}

framework::Context failing_builder() { throw framework::FatalError("invalid window label pattern"); }

framework::Context throwing_something_else() { throw 42; }

TEST(ContextThread, HandsBackTheBuiltContextWhole) {
  test_thread = pthread_self();
  const auto context = framework::build_context_on_thread(observing_builder);
  ASSERT_TRUE(context) << context.error().message;
  EXPECT_EQ(*context, sample_context());
  EXPECT_TRUE(ran_on_other_thread);
  // GE rather than EQ leaves room for a size read back larger than the one requested.
  EXPECT_GE(observed_stack_size.load(), framework::kContextThreadStackSize);
  EXPECT_EQ(framework::kContextThreadStackSize, 8u * 1024 * 1024);
}

TEST(ContextThread, AFailingBuilderGivesNoContext) {
  testing::internal::CaptureStderr();
  const auto context = framework::build_context_on_thread(failing_builder);
  const auto report = testing::internal::GetCapturedStderr();
  ASSERT_FALSE(context);
  EXPECT_EQ(context.error().kind, framework::ContextThreadFailure::Kind::build_failed);
  EXPECT_EQ(context.error().message, "invalid window label pattern");
  // The report names the thread, the place and the message.
  EXPECT_NE(report.find("create-context"), std::string::npos) << report;
  // The place is the throw inside failing_builder, in this file.
  EXPECT_NE(report.find("context_thread_test.cpp"), std::string::npos) << report;
  EXPECT_NE(report.find("invalid window label pattern"), std::string::npos) << report;
}

TEST(ContextThread, AnyThrownValueIsAFailedBuild) {
  testing::internal::CaptureStderr();
  const auto context = framework::build_context_on_thread(throwing_something_else);
  // Captured only to keep the report out of the test output.
  testing::internal::GetCapturedStderr();
  ASSERT_FALSE(context);
  EXPECT_EQ(context.error().kind, framework::ContextThreadFailure::Kind::build_failed);
}

TEST(ContextThread, AThreadThatCannotBeCreatedIsReportedAsSuch) {
  // Half the address space cannot be had as a stack, so the thread is never created.
  const auto context =
      framework::build_context_on_thread(observing_builder, std::numeric_limits<std::size_t>::max() / 2);
  ASSERT_FALSE(context);
  EXPECT_EQ(context.error().kind, framework::ContextThreadFailure::Kind::spawn_failed);
  EXPECT_FALSE(context.error().message.empty());
}

}  // namespace
