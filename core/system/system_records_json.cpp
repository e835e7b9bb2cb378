// The monitor's records as JSON, members in their documented order.

#include "core/bridge/json_writer.hpp"
#include "core/system/battery_status.hpp"
#include "core/system/process_metric.hpp"
#include "core/system/process_row.hpp"
#include "core/system/system_stats.hpp"

namespace quillbay {

// The order of these lines is the order of the members in the output. The quoted keys are what a
// reader of the answer depends on, so renaming a field of the struct leaves the output alone while
// changing a key does not.
void write_json(JsonWriter& w, const BatteryStatus& b) {
    w.begin_object();
    w.key("percent").value(b.percent);
    w.key("charging").value(b.charging);
    w.key("plugged_in").value(b.plugged_in);
    w.key("fully_charged").value(b.fully_charged);
    w.key("cycle_count").value(b.cycle_count);
    w.key("health").value(b.health);
    w.key("design_capacity").value(b.design_capacity);
    w.key("current_capacity").value(b.current_capacity);
    w.key("temperature").value(b.temperature);
    w.key("minutes_remaining").value(b.minutes_remaining);
    w.key("watts").value(b.watts);
    w.key("voltage").value(b.voltage);
    w.key("amperage").value(b.amperage);
    w.key("adapter_name").value(b.adapter_name);
    w.key("adapter_watts").value(b.adapter_watts);
    w.key("power_in").value(b.power_in);
    w.key("system_load").value(b.system_load);
    w.key("battery_flow").value(b.battery_flow);
    w.key("adapter_loss").value(b.adapter_loss);
    w.end_object();
}

// The one place a process row's form is set: both the full list and the sample's `processes` go
// through it, so a member added here appears in both.
void write_json(JsonWriter& w, const ProcessRow& r) {
    w.begin_object();
    w.key("pid").value(r.pid);
    w.key("name").value(r.name);
    w.key("cpu").value(r.cpu);
    w.key("memory").value(r.memory);
    w.key("disk_read").value(r.disk_read);
    w.key("disk_written").value(r.disk_written);
    w.key("run_time").value(r.run_time);
    w.key("user").value(r.user);
    w.key("killable").value(r.killable);
    w.key("helper").value(r.helper);
    w.end_object();
}

// An empty list is written as an empty array, not as null.
void write_json(JsonWriter& w, const std::vector<ProcessRow>& rows) {
    w.begin_array();
    // `r` is a single row, so this picks the overload above and does not call itself.
    for (const auto& r : rows) write_json(w, r);
    w.end_array();
}

// One form for a measured process, whatever was measured: the single `value` and the traffic
// members are written every time, used or not.
void write_json(JsonWriter& w, const ProcessMetric& m) {
    w.begin_object();
    w.key("pid").value(m.pid);
    w.key("name").value(m.name);
    w.key("value").value(m.value);
    w.key("rx").value(m.rx);
    w.key("tx").value(m.tx);
    w.key("rx_rate").value(m.rx_rate);
    w.key("tx_rate").value(m.tx_rate);
    w.end_object();
}

// Keeps the order of `rows`; any sorting has to be done before this.
void write_json(JsonWriter& w, const std::vector<ProcessMetric>& rows) {
    w.begin_array();
    for (const auto& m : rows) write_json(w, m);
    w.end_array();
}

void write_json(JsonWriter& w, const CpuStats& c) {
    w.begin_object();
    w.key("usage").value(c.usage);
    // The key and the opening bracket are chained, but the elements are bare values, since array
    // members carry no key.
    w.key("per_core").begin_array();
    for (float f : c.per_core) w.value(f);
    w.end_array();
    w.key("core_count").value(c.core_count);
    w.key("brand").value(c.brand);
    w.key("load_avg").begin_array();
    // The array has a fixed size, so three numbers are always written, zeros included when no load
    // was set.
    for (double d : c.load_avg) w.value(d);
    w.end_array();
    w.end_object();
}

void write_json(JsonWriter& w, const MemoryStats& m) {
    w.begin_object();
    w.key("total").value(m.total);
    w.key("used").value(m.used);
    w.key("available").value(m.available);
    w.key("swap_total").value(m.swap_total);
    w.key("swap_used").value(m.swap_used);
    w.end_object();
}

// Both the rates and the totals are whole numbers here, because rate_per_second has already
// truncated the rates.
void write_json(JsonWriter& w, const NetworkStats& n) {
    w.begin_object();
    w.key("rx_rate").value(n.rx_rate);
    w.key("tx_rate").value(n.tx_rate);
    w.key("rx_total").value(n.rx_total);
    w.key("tx_total").value(n.tx_total);
    w.end_object();
}

void write_json(JsonWriter& w, const HostInfo& h) {
    w.begin_object();
    w.key("name").value(h.name);
    w.key("os").value(h.os);
    w.key("kernel").value(h.kernel);
    w.key("arch").value(h.arch);
    w.key("uptime").value(h.uptime);
    w.end_object();
}

// Each nested record follows its key at once, as the overload called there opens and closes its
// own object. Control is then back in the outer object for the next key.
void write_json(JsonWriter& w, const SystemStats& s) {
    w.begin_object();
    w.key("cpu");
    write_json(w, s.cpu);
    w.key("memory");
    write_json(w, s.memory);
    w.key("network");
    write_json(w, s.network);
    // The key is written even without a battery and then holds null, so the set of members stays
    // the same on every machine.
    w.key("battery");
    if (s.battery)
        write_json(w, *s.battery);
    else
        w.null();
    w.key("processes").begin_array();
    // Written element by element in the order given, with the same row writer the full list uses.
    for (const auto& r : s.processes) write_json(w, r);
    w.end_array();
    w.key("host");
    write_json(w, s.host);
    w.end_object();
}

}  // namespace quillbay
