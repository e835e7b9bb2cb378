import { describe, expect, it } from 'vitest';
import { startsWindowDrag } from './windowDrag';

describe('startsWindowDrag', () => {
  // A minimal element tree: enough of closest() and classList for the rule.
  interface FakeEl {
    tag: string;
    classes: string[];
    attrs?: Record<string, string>;
    parent?: FakeEl;
  }
  const matches = (el: FakeEl, selector: string) =>
    selector.split(',').some((raw) => {
      const s = raw.trim();
      if (s.startsWith('.')) return el.classes.includes(s.slice(1));
      const attr = /^\[(\w+)="(\w+)"\]$/.exec(s);
      if (attr) return el.attrs?.[attr[1]] === attr[2];
      return el.tag === s;
    });
  // One wrapper per element, so identity compares as it does in a page.
  const wrappers = new Map<FakeEl, Element>();
  const asElement = (el: FakeEl): Element => {
    let w = wrappers.get(el);
    if (!w) {
      w = {
        closest(selector: string) {
          for (let at: FakeEl | undefined = el; at; at = at.parent) if (matches(at, selector)) return asElement(at);
          return null;
        },
        classList: { contains: (c: string) => el.classes.includes(c) },
      } as unknown as Element;
      wrappers.set(el, w);
    }
    return w;
  };

  const titlebar: FakeEl = { tag: 'div', classes: ['titlebar', 'drag-region'] };
  const productName: FakeEl = { tag: 'span', classes: [], parent: titlebar };
  const stageBar: FakeEl = { tag: 'header', classes: ['stage-bar'] };
  const crumb: FakeEl = { tag: 'span', classes: ['crumb'], parent: stageBar };
  const backButton: FakeEl = { tag: 'button', classes: ['icon-btn'], parent: stageBar };
  const tabs: FakeEl = { tag: 'div', classes: ['segmented'], attrs: { role: 'tablist' }, parent: titlebar };
  const stage: FakeEl = { tag: 'div', classes: ['stage-body'] };

  it.each([
    ['the title strip itself', titlebar, true],
    ['text on the title strip', productName, true],
    ['the empty part of a stage bar', stageBar, true],
    ['a title on a stage bar', crumb, false],
    ['a button on a stage bar', backButton, false],
    ['a tab list on the strip', tabs, false],
    ['the stage body', stage, false],
  ])('%s', (_label, el, expected) => {
    expect(startsWindowDrag(asElement(el as FakeEl))).toBe(expected);
  });

  it('is false without a target', () => {
    expect(startsWindowDrag(null)).toBe(false);
  });
});
