#pragma once
// The system monitor's shared state: the sampler and the energy cache, each behind its own
// poisonable mutex. The window and the loopback doors create both at start-up; the command line
// creates them when a command first needs them, so other commands never wait for the sampler's
// first reading.

#include <memory>
#include <mutex>
#include <string>

#include "core/system/energy_cache.hpp"
#include "core/system/poisonable.hpp"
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

  private:
    std::string power_supply_root_;
    std::once_flag sampler_created_;
    std::unique_ptr<Poisonable<Sampler>> sampler_;
    Poisonable<EnergyCache> cache_;
};

}  // namespace quillbay
