// An application's picture, or a coloured square with its first letter when the core has none.
import { fallbackHue, fallbackLetter } from './appsModel';

export function AppIcon({ name, src, size }: { name: string; src: string | undefined; size: number }) {
  const box = { width: `${size}px`, height: `${size}px` };
  if (src) return <img class="app-icon" src={src} alt="" draggable={false} style={box} />;
  return (
    <span
      class="app-icon fallback"
      aria-hidden="true"
      style={{ ...box, background: `hsl(${fallbackHue(name)}, 32%, 38%)`, fontSize: `${size * 0.44}px` }}
    >
      {fallbackLetter(name)}
    </span>
  );
}
