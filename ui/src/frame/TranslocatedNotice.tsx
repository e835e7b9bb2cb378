// Shown in place of the frame when the program runs from a temporary, read-only copy.
import { Emblem } from '../kit/icons';

export function TranslocatedNotice() {
  return (
    <div class="translocated">
      <div class="translocated-card">
        <Emblem size={54} />
        <h1>Quillbay needs to be opened from Applications</h1>
        <p>The system is running this copy from a temporary, read-only location, so it cannot work properly.</p>
        <ol>
          <li>Quit Quillbay.</li>
          <li>Drag Quillbay into your Applications folder.</li>
          <li>Open it from Applications and approve it if the system asks.</li>
          <li>Remove the copy you opened first.</li>
        </ol>
      </div>
    </div>
  );
}
