// glibc keeps freed memory in its arenas; malloc_trim gives the unused pages back.

#include "core/platform/free_memory.hpp"

#include <malloc.h>

namespace quillbay::platform {

void return_free_memory() {
    ::malloc_trim(0);
}

}  // namespace quillbay::platform
