#pragma once
// The system monitor's shared state: the sampler and the energy cache, each behind its own
// poisonable mutex, and the per-process traffic history behind a plain one of its own, so a
// traffic reading neither waits for the sampler nor fails with it. The window and the loopback
// doors create both at start-up; the command line creates them when a command first needs them, so
// other commands never wait for the sampler's first reading.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/system/energy_cache.hpp"
#include "core/system/poisonable.hpp"
#include "core/system/process_traffic.hpp"
#include "core/system/sampler.hpp"

namespace quillbay {

class MonitorState {
  public:
    explicit MonitorState(std::string power_supply_root = "/sys/class/power_supply")
        : power_supply_root_(std::move(power_supply_root)) {}
    MonitorState(const MonitorState&) = delete;
    MonitorState& operator=(const MonitorState&) = delete;

    // Creates the sampler now (about 200 ms); the energy cache starts empty either way.
    void create_now() { (void)sampler(); }

    Poisonable<Sampler>& sampler() {
        std::call_once(sampler_created_, [this] {
            sampler_ = std::make_unique<Poisonable<Sampler>>(power_supply_root_);
        });
        return *sampler_;
    }
    Poisonable<EnergyCache>& cache() { return cache_; }

    // Per-process TCP traffic rows from readings taken outside the lock.
    std::vector<ProcessMetric> traffic(const std::vector<platform::SocketTraffic>& connections,
                                       const std::vector<platform::SocketHolder>& holders,
                                       Instant now) {
        std::lock_guard lock(traffic_mutex_);
        return traffic_.update(connections, holders, now);
    }

  private:
    std::string power_supply_root_;
    std::once_flag sampler_created_;
    std::unique_ptr<Poisonable<Sampler>> sampler_;
    Poisonable<EnergyCache> cache_;
    std::mutex traffic_mutex_;
    ProcessTrafficHistory traffic_;
};

}  // namespace quillbay
