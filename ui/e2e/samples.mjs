// Answers the browser tests put in place of the core's, for machines the test machine is not.

/** A laptop on battery, with a system process and one of the user's. */
export const BATTERY_SAMPLE = {
  cpu: { usage: 23.4, per_core: [40, 6.8], core_count: 2, brand: '', load_avg: [1.25, 0.5, 0.125] },
  memory: { total: 8 * 2 ** 30, used: 6 * 2 ** 30, available: 2 * 2 ** 30, swap_total: 0, swap_used: 0 },
  network: { rx_rate: 0, tx_rate: 0, rx_total: 1e9, tx_total: 2e8 },
  battery: {
    percent: 18,
    charging: false,
    plugged_in: false,
    fully_charged: false,
    cycle_count: 412,
    health: 87.6,
    design_capacity: 5000,
    current_capacity: 4380,
    temperature: null,
    minutes_remaining: 0,
    watts: -9.44,
    voltage: 11.4,
    amperage: -0.83,
    adapter_name: null,
    adapter_watts: null,
    power_in: null,
    system_load: 9.44,
    battery_flow: -9.44,
    adapter_loss: null,
  },
  processes: [
    { pid: 1, name: 'systemd', cpu: 0.5, memory: 12e6, disk_read: 0, disk_written: 0, run_time: 9, user: 'root', killable: false },
    { pid: 4242, name: 'editor', cpu: 12, memory: 300e6, disk_read: 0, disk_written: 0, run_time: 9, user: 'ana', killable: true },
  ],
  host: { name: 'laptop', os: 'Fedora Linux 41 (Workstation Edition)', kernel: '6.11.4', arch: 'x86_64', uptime: 93784 },
};
