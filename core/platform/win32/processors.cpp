// Processor times from the system's per-processor performance figures, the brand from the
// registry (or the processor itself), and a load average emulated from the processor queue.

#include "core/platform/processors.hpp"

#include <windows.h>
// After windows.h, which they need.
#include <cpuid.h>
#include <pdh.h>
#include <pdhmsg.h>
#include <winternl.h>

#include <condition_variable>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <stop_token>
#include <thread>

#include "core/platform/portable/load_average_rules.hpp"
#include "core/platform/portable/windows_system_rules.hpp"
#include "core/platform/win32/registry.hpp"
#include "core/platform/win32/wide_text.hpp"

namespace quillbay::platform {
namespace {

// Leaf 0x80000000 answers the highest extended leaf the processor has; below 0x80000004 the brand
// leaves are incomplete and the result is empty.
std::string brand_from_cpuid() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(0x80000000, &eax, &ebx, &ecx, &edx) || eax < 0x80000004) return {};
    // Three leaves of 16 bytes fill 48 places; the 49th stays zero, so the text ends even when the
    // brand uses all 48.
    char text[49] = {};
    for (unsigned leaf = 0; leaf < 3; ++leaf) {
        unsigned regs[4] = {};
        __get_cpuid(0x80000002 + leaf, &regs[0], &regs[1], &regs[2], &regs[3]);
        // The registers hold the characters in the order eax, ebx, ecx, edx, so they are copied as
        // they lie: leaf 2 fills bytes 32 to 47.
        std::memcpy(text + leaf * 16, regs, sizeof regs);
    }
    return text;
}

// Samples the processor queue length every 5 seconds from its creation on, and keeps the
// damped averages; they stay 0 when the counter cannot be opened.
class QueueLengthSampler {
  public:
    QueueLengthSampler() {
        if (::PdhOpenQueryW(nullptr, 0, &query_) != ERROR_SUCCESS) {
            // Null tells the destructor that there is no query to close.
            query_ = nullptr;
            return;
        }
        if (::PdhAddEnglishCounterW(query_, L"\\System\\Processor Queue Length", 0, &counter_) !=
            ERROR_SUCCESS)
            return;
        // Started last, once the query and counter are ready, since run() uses both without a
        // lock. If either call above failed there is no thread.
        thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
    }
    ~QueueLengthSampler() {
        // The thread must end before the query closes, because it may be collecting from it. The
        // stop request also interrupts its wait, so the join need not sit out a whole period.
        if (thread_.joinable()) {
            thread_.request_stop();
            thread_.join();
        }
        if (query_) ::PdhCloseQuery(query_);
    }
    QueueLengthSampler(const QueueLengthSampler&) = delete;
    QueueLengthSampler& operator=(const QueueLengthSampler&) = delete;

    LoadAverage averages() {
        // The sampling thread replaces the averages under this lock, so a caller gets figures from
        // one and the same sample.
        std::lock_guard lock(mutex_);
        return averages_;
    }

  private:
    void run(std::stop_token stop) {
        const auto period = std::chrono::duration<double>(kLoadSamplePeriodSeconds);
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                // The predicate is never true, so a spurious wake-up goes back to waiting: only
                // the full period or a stop request ends the wait. The lock is dropped before the
                // counter is read, which keeps averages() from waiting on PDH.
                wake_.wait_for(lock, stop, period, [] { return false; });
            }
            if (stop.stop_requested()) return;
            PDH_FMT_COUNTERVALUE value{};
            // The formatted value comes from the latest collection, so collecting has to come
            // first.
            if (::PdhCollectQueryData(query_) != ERROR_SUCCESS ||
                ::PdhGetFormattedCounterValue(counter_, PDH_FMT_DOUBLE, nullptr, &value) !=
                    ERROR_SUCCESS ||
                value.CStatus != PDH_CSTATUS_VALID_DATA)
                continue;  // a missed sample leaves the averages as they were
            std::lock_guard lock(mutex_);
            averages_ = damp_load_average(averages_, value.doubleValue);
        }
    }

    PDH_HQUERY query_ = nullptr;
    PDH_HCOUNTER counter_ = nullptr;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    LoadAverage averages_{0, 0, 0};
    // Declared last, so it is destroyed before the mutex and condition variable it uses.
    std::jthread thread_;
};

}  // namespace

std::vector<CpuTimes> read_cpu_times() {
    const DWORD count = ::GetActiveProcessorCount(ALL_PROCESSOR_GROUPS);
    if (count == 0) return {};
    std::vector<SYSTEM_PROCESSOR_PERFORMANCE_INFORMATION> figures(count);
    ULONG returned = 0;
    if (!NT_SUCCESS(::NtQuerySystemInformation(
            SystemProcessorPerformanceInformation, figures.data(),
            static_cast<ULONG>(figures.size() * sizeof figures[0]), &returned)))
        return {};
    // Keeps just the entries the system filled in: with 48-byte entries, 384 bytes returned leave
    // 8.
    figures.resize(returned / sizeof figures[0]);
    std::vector<CpuTimes> out;
    out.reserve(figures.size());
    // Windows counts idle time inside KernelTime, so the three figures overlap and do not simply
    // add up to elapsed time.
    for (const auto& f : figures)
        out.push_back(cpu_times_from_windows(static_cast<std::uint64_t>(f.IdleTime.QuadPart),
                                             static_cast<std::uint64_t>(f.KernelTime.QuadPart),
                                             static_cast<std::uint64_t>(f.UserTime.QuadPart)));
    return out;
}

std::string read_cpu_brand() {
    // A value of nothing but spaces and tabs counts as missing; other text is returned with its
    // padding.
    if (auto text = win32::registry_text(HKEY_LOCAL_MACHINE,
                                         L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0",
                                         L"ProcessorNameString");
        text && text->find_first_not_of(" \t") != std::string::npos)
        return *text;
    return brand_from_cpuid();
}

LoadAverage read_load_average() {
    // Created by the first call, which therefore answers zeros; figures appear after the first
    // sample. Later calls share this sampler and its thread.
    static QueueLengthSampler sampler;
    return sampler.averages();
}

}  // namespace quillbay::platform
