#pragma once
// Handing memory a large answer no longer needs back to the system.

namespace quillbay::platform {

// Returns the allocator's free memory to the system, so a process that once built a very large
// answer does not keep its size while it idles.
void return_free_memory();

}  // namespace quillbay::platform
