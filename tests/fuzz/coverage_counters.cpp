// g++ reports every edge of the code under test by calling
// __sanitizer_cov_trace_pc (-fsanitize-coverage=trace-pc); libFuzzer's engine
// learns from a table of 8-bit counters. Each calling place is mapped onto
// one counter of a table registered with the engine at start-up. Places that
// share a counter only make the engine a little less sharp.

#include <cstddef>
#include <cstdint>

extern "C" void __sanitizer_cov_8bit_counters_init(std::uint8_t* start, std::uint8_t* stop);

namespace {

constexpr std::size_t kCounters = 1 << 16;
std::uint8_t counters[kCounters];

const bool registered = [] {
  __sanitizer_cov_8bit_counters_init(counters, counters + kCounters);
  return true;
}();

}  // namespace

// Comparisons of floating-point values, which g++ reports too and the engine
// has no use for.
extern "C" void __sanitizer_cov_trace_cmpf(float, float) {}
extern "C" void __sanitizer_cov_trace_cmpd(double, double) {}

extern "C" void __sanitizer_cov_trace_pc() {
  const auto place = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
  ++counters[(place ^ (place >> 16)) & (kCounters - 1)];
}
