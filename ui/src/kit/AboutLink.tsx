// The About link at the foot of every view's sidebar.
import { Icon } from './icons';

export function AboutLink({ onOpen }: { onOpen: () => void }) {
  return (
    <button type="button" class="about-link" onClick={onOpen}>
      <Icon name="info" size={12} />
      About
    </button>
  );
}
