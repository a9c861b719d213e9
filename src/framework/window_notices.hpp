#pragma once
// The texts the window shows of its own when its page cannot speak for itself.

#include <string>
#include <string_view>
#include <vector>

namespace framework {

// Why the page's process ended, as the engine reports it.
enum class ProcessEnd { crashed, memory_limit };

// The notice shown after the page's process ended unasked: why, whether the page was loaded
// again, and what the page had handed over that could not be kept (`not_kept`, by name).
[[nodiscard]] std::string process_ended_notice(ProcessEnd why, bool reloaded, const std::vector<std::string>& not_kept);

// The question shown when a page does not answer as its window closes.
[[nodiscard]] std::string not_responding_title(std::string_view product_name);
// Its explanation: the unsaved work known of (`unsaved`, by name) is lost by closing.
[[nodiscard]] std::string not_responding_detail(const std::vector<std::string>& unsaved);

}  // namespace framework
