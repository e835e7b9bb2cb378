/*
 * Turns the text of /proc/meminfo into a memory reading; when the file cannot be read, the caller
 * gets a default-constructed reading and no error.
 */
#include "core/platform/memory.hpp"

#include "core/platform/linux/read_file.hpp"
#include "core/platform/linux/texts/system_texts.hpp"

namespace quillbay::platform {

MemoryReading read_memory() {
    auto text = read_regular_file("/proc/meminfo", kKernelText);
    return text ? texts::parse_meminfo(*text) : MemoryReading{};
}

}  // namespace quillbay::platform
