import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { callOnce, startPolling, type InFlight, type Outcome, type Visibility } from './polling';

/** A call whose answers the test hands out one at a time. */
function pendingCalls() {
  const waiting: ((v: number) => void)[] = [];
  const failing: ((e: unknown) => void)[] = [];
  const call = vi.fn(
    () =>
      new Promise<number>((resolve, reject) => {
        waiting.push(resolve);
        failing.push(reject);
      }),
  );
  return {
    call,
    answer: async (v: number) => {
      failing.shift();
      waiting.shift()!(v);
      await vi.advanceTimersByTimeAsync(0);
    },
    fail: async (e: unknown) => {
      waiting.shift();
      failing.shift()!(e);
      await vi.advanceTimersByTimeAsync(0);
    },
  };
}

describe('polling', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it('calls at once and on every tick, skipping ticks while a call is out', async () => {
    const c = pendingCalls();
    const got: Outcome<number>[] = [];
    const stop = startPolling({ ms: 1000, mark: { busy: false }, call: c.call, deliver: (o) => got.push(o) });
    expect(c.call).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(3000);
    expect(c.call).toHaveBeenCalledTimes(1);
    await c.answer(5);
    await vi.advanceTimersByTimeAsync(1000);
    expect(c.call).toHaveBeenCalledTimes(2);
    await c.fail('Sampler unavailable');
    expect(got).toEqual([
      { ok: true, value: 5 },
      { ok: false, error: 'Sampler unavailable' },
    ]);
    stop();
    await vi.advanceTimersByTimeAsync(5000);
    expect(c.call).toHaveBeenCalledTimes(2);
  });

  it('drops an answer that comes after the stop, unless asked to keep it', async () => {
    for (const dropLate of [true, false]) {
      const c = pendingCalls();
      const got: number[] = [];
      const stop = startPolling({ ms: 1000, mark: { busy: false }, call: c.call, deliver: (o) => o.ok && got.push(o.value), dropLate });
      stop();
      await c.answer(7);
      expect(got).toEqual(dropLate ? [] : [7]);
    }
  });

  it('a restart while the old call is still out waits for it instead of sending a second', async () => {
    const c = pendingCalls();
    const mark: InFlight = { busy: false };
    const got: number[] = [];
    const deliver = (o: Outcome<number>) => o.ok && got.push(o.value);
    startPolling({ ms: 1000, mark, call: c.call, deliver })();
    const stop = startPolling({ ms: 1000, mark, call: c.call, deliver });
    expect(c.call).toHaveBeenCalledTimes(1);
    await c.answer(1);
    expect(got).toEqual([]);
    await vi.advanceTimersByTimeAsync(1000);
    expect(c.call).toHaveBeenCalledTimes(2);
    await c.answer(2);
    expect(got).toEqual([2]);
    stop();
  });

  it('a one-off call shares the mark with the timer', async () => {
    const c = pendingCalls();
    const mark: InFlight = { busy: false };
    const stop = startPolling({ ms: 30_000, mark, call: c.call, deliver: () => undefined });
    const refreshed = vi.fn();
    callOnce(mark, c.call, refreshed);
    expect(c.call).toHaveBeenCalledTimes(1);
    await c.answer(1);
    callOnce(mark, c.call, refreshed);
    await c.answer(2);
    expect(refreshed).toHaveBeenCalledWith({ ok: true, value: 2 });
    stop();
  });

  describe('while the page is hidden', () => {
    /** A page the test hides and shows. */
    function page() {
      let hidden = false;
      const watchers = new Set<() => void>();
      const visibility: Visibility = {
        hidden: () => hidden,
        watch: (changed) => {
          watchers.add(changed);
          return () => watchers.delete(changed);
        },
      };
      const set = (h: boolean) => {
        hidden = h;
        watchers.forEach((w) => w());
      };
      return { visibility, hide: () => set(true), show: () => set(false), watchers };
    }

    it('stops the timer, and reads once on showing without making up the missed readings', async () => {
      const c = pendingCalls();
      const p = page();
      const got: number[] = [];
      const stop = startPolling({ ms: 1000, mark: { busy: false }, call: c.call, deliver: (o) => o.ok && got.push(o.value), visibility: p.visibility });
      await c.answer(1);
      p.hide();
      await vi.advanceTimersByTimeAsync(10_000);
      expect(c.call).toHaveBeenCalledTimes(1);
      p.show();
      expect(c.call).toHaveBeenCalledTimes(2);
      await c.answer(2);
      await vi.advanceTimersByTimeAsync(1000);
      expect(c.call).toHaveBeenCalledTimes(3);
      await c.answer(3);
      expect(got).toEqual([1, 2, 3]);
      stop();
      expect(p.watchers.size).toBe(0);
    });

    it('hidden and shown many times a second, reads at most once a period and leaves one timer', async () => {
      const c = pendingCalls();
      const p = page();
      const stop = startPolling({ ms: 1000, mark: { busy: false }, call: c.call, deliver: () => undefined, visibility: p.visibility });
      await c.answer(0);
      for (let i = 0; i < 20; i++) {
        p.hide();
        p.show();
        await vi.advanceTimersByTimeAsync(10);
      }
      // 200 ms later: no new reading yet; the next comes a period after the last.
      expect(c.call).toHaveBeenCalledTimes(1);
      await vi.advanceTimersByTimeAsync(800);
      expect(c.call).toHaveBeenCalledTimes(2);
      await c.answer(0);
      await vi.advanceTimersByTimeAsync(1000);
      expect(c.call).toHaveBeenCalledTimes(3);
      await c.answer(0);
      stop();
      await vi.advanceTimersByTimeAsync(5000);
      expect(c.call).toHaveBeenCalledTimes(3);
    });

    it('starts hidden without reading, and a reading out while hiding still arrives', async () => {
      const c = pendingCalls();
      const p = page();
      p.hide();
      const got: number[] = [];
      const stop = startPolling({ ms: 1000, mark: { busy: false }, call: c.call, deliver: (o) => o.ok && got.push(o.value), visibility: p.visibility });
      await vi.advanceTimersByTimeAsync(3000);
      expect(c.call).not.toHaveBeenCalled();
      p.show();
      p.hide();
      await c.answer(4);
      expect(got).toEqual([4]);
      stop();
    });
  });
});
