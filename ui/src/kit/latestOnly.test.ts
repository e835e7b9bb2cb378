import { describe, expect, it } from 'vitest';
import { latestOnly } from './latestOnly';

/** A reading whose answers the test settles by hand, in any order. */
function manualReads() {
  const calls: { resolve: (v: string) => void; reject: (e: unknown) => void }[] = [];
  const read = () => new Promise<string>((resolve, reject) => calls.push({ resolve, reject }));
  return { calls, read };
}

const settled = () => new Promise((r) => setTimeout(r, 0));

describe('latestOnly', () => {
  it.each([
    ['a late answer', (c: ReturnType<typeof manualReads>['calls']) => c[0].resolve('old')],
    ['a late failure', (c: ReturnType<typeof manualReads>['calls']) => c[0].reject('Could not read volume capacity')],
  ])('keeps the newer answer when %s of an older call comes in after it', async (_, settleOld) => {
    const { calls, read } = manualReads();
    const applied: (string | null)[] = [];
    const refresh = latestOnly(read, (v) => applied.push(v));
    refresh();
    refresh();
    calls[1].resolve('new');
    await settled();
    settleOld(calls);
    await settled();
    expect(applied).toEqual(['new']);
  });

  it('applies a failure of the newest call as nothing', async () => {
    const { calls, read } = manualReads();
    const applied: (string | null)[] = [];
    const refresh = latestOnly(read, (v) => applied.push(v));
    refresh();
    calls[0].resolve('first');
    await settled();
    refresh();
    calls[1].reject('Could not read volume capacity');
    await settled();
    expect(applied).toEqual(['first', null]);
  });
});
