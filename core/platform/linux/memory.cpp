#include "core/platform/memory.hpp"

#include "core/platform/linux/read_text.hpp"
#include "core/platform/linux/texts/system_texts.hpp"

namespace quillbay::platform {

MemoryReading read_memory() {
    auto text = read_text("/proc/meminfo");
    return text ? texts::parse_meminfo(*text) : MemoryReading{};
}

}  // namespace quillbay::platform
