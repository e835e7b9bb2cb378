// Windows: the C runtime's heap and the process heap each keep freed blocks; compacting them
// returns the free ranges they can to the system.

#include "core/platform/free_memory.hpp"
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <malloc.h>
#include <windows.h>

namespace quillbay::platform {

void return_free_memory() {
    _heapmin();
    HeapCompact(GetProcessHeap(), 0);
}

}  // namespace quillbay::platform
