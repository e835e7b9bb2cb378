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
  const trail: FakeEl = { tag: 'nav', classes: ['breadcrumb'], parent: stageBar };
  const crumb: FakeEl = { tag: 'button', classes: ['crumb'], parent: trail };
  const currentCrumb: FakeEl = { tag: 'span', classes: ['crumb', 'current'], parent: trail };
  const separator: FakeEl = { tag: 'span', classes: ['crumb-sep'], parent: trail };
  const stageTitle: FakeEl = { tag: 'div', classes: ['stage-title'], parent: stageBar };
  const stageTitleText: FakeEl = { tag: 'span', classes: ['stage-title-main'], parent: stageTitle };
  const segmented: FakeEl = { tag: 'div', classes: ['segmented'], attrs: { role: 'tablist' }, parent: stageBar };
  const segment: FakeEl = { tag: 'button', classes: [], parent: segmented };
  const backButton: FakeEl = { tag: 'button', classes: ['icon-btn'], parent: stageBar };
  const tabs: FakeEl = { tag: 'div', classes: ['segmented'], attrs: { role: 'tablist' }, parent: titlebar };
  const stage: FakeEl = { tag: 'div', classes: ['stage-body'] };

  it.each([
    ['the title strip itself', titlebar, true],
    ['text on the title strip', productName, true],
    ['the empty part of a stage bar', stageBar, true],
    ['the empty space right of the crumbs (the trail fills the bar)', trail, true],
    ['a crumb separator', separator, true],
    ['the current folder\'s crumb, the bar\'s title', currentCrumb, true],
    ['a title on a stage bar', stageTitleText, true],
    ['a crumb that goes up', crumb, false],
    ['a button on a stage bar', backButton, false],
    ['a switch on a stage bar', segment, false],
    ['a tab list on the strip', tabs, false],
    ['the stage body', stage, false],
  ])('%s', (_label, el, expected) => {
    expect(startsWindowDrag(asElement(el as FakeEl))).toBe(expected);
  });

  it('is false without a target', () => {
    expect(startsWindowDrag(null)).toBe(false);
  });
});
