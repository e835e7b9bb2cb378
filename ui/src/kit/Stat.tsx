// A figure with its label and an optional line under it; views put several in a `.stat-row`.
import './stat.css';

export function Stat({ label, value, sub, accent }: { label: string; value: string; sub?: string; accent?: boolean }) {
  return (
    <div class="stat">
      <div class="stat-label">{label}</div>
      <div class={accent ? 'stat-value accent' : 'stat-value'}>{value}</div>
      {sub && <div class="stat-sub">{sub}</div>}
    </div>
  );
}
