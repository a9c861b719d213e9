import { installFakeDisk } from '../test/fakeDisk';
import { FileWatcher } from './fileWatcher';

let watcher: FileWatcher;

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(console, 'log').mockImplementation(() => {});
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  vi.spyOn(console, 'error').mockImplementation(() => {});
  watcher = new FileWatcher();
});

afterEach(() => {
  watcher.unwatchAll();
  vi.useRealTimers();
  vi.restoreAllMocks();
});

const settle = () => vi.advanceTimersByTimeAsync(0);
const poll = () => vi.advanceTimersByTimeAsync(2000);

test('one batched call per poll, and only times newer than the baseline are reported', async () => {
  const disk = installFakeDisk({ '/a': { content: '', modified: 100 }, '/b': { content: '', modified: 100 } });
  const changedA = vi.fn();
  const changedB = vi.fn();
  watcher.watch('/a', changedA);
  watcher.watch('/b', changedB);
  await settle();
  expect(watcher.intervalId).not.toBeNull();

  await poll();
  expect(disk.calls('get_files_metadata')).toEqual([{ paths: ['/a', '/b'] }]);
  expect(changedA).not.toHaveBeenCalled();

  disk.files.get('/a')!.modified = 101;
  await poll();
  expect(changedA).toHaveBeenCalledTimes(1);
  expect(changedB).not.toHaveBeenCalled();
  expect(console.log).toHaveBeenCalledWith('File changed externally:', '/a');

  // Still newer than the baseline: reported again until the program accepts it.
  await poll();
  expect(changedA).toHaveBeenCalledTimes(2);
  watcher.updateModTime('/a', 101);
  await poll();
  expect(changedA).toHaveBeenCalledTimes(2);
});

test('a path without a time is not watched, and a deleted file is never reported', async () => {
  const disk = installFakeDisk({ '/a': { content: '', modified: 5 } });
  const changed = vi.fn();
  watcher.watch('/missing', changed);
  await settle();
  expect(watcher.watchedFiles.size).toBe(0);
  expect(watcher.intervalId).toBeNull();

  watcher.watch('/a', changed);
  await settle();
  disk.files.delete('/a');
  await poll();
  await poll();
  expect(changed).not.toHaveBeenCalled();
});

test('when the batch call fails every path is checked on its own', async () => {
  const disk = installFakeDisk({ '/a': { content: '', modified: 1 }, '/b': { content: '', modified: 1 } });
  const changedA = vi.fn();
  const changedB = vi.fn();
  watcher.watch('/a', changedA);
  watcher.watch('/b', changedB);
  await settle();
  disk.host.on('get_files_metadata', () => {
    throw 'busy';
  });
  disk.files.get('/b')!.modified = 2;
  disk.files.delete('/a');
  await poll();
  expect(console.warn).toHaveBeenCalledWith('Batch metadata check failed, falling back to individual checks:', 'busy');
  expect(disk.calls('get_file_metadata').slice(-2)).toEqual([{ path: '/a' }, { path: '/b' }]);
  expect(changedA).not.toHaveBeenCalled();
  expect(changedB).toHaveBeenCalledTimes(1);
});

test('removing the last watch stops the timer; watching again replaces the entry', async () => {
  const disk = installFakeDisk({ '/a': { content: '', modified: 1 } });
  const first = vi.fn();
  const second = vi.fn();
  watcher.watch('/a', first);
  await settle();
  watcher.watch('/a', second);
  await settle();
  expect(watcher.watchedFiles.size).toBe(1);
  disk.files.get('/a')!.modified = 2;
  await poll();
  expect(first).not.toHaveBeenCalled();
  expect(second).toHaveBeenCalledTimes(1);

  watcher.unwatch('/a');
  expect(watcher.intervalId).toBeNull();
  const polls = disk.calls('get_files_metadata').length;
  await poll();
  expect(disk.calls('get_files_metadata')).toHaveLength(polls);
});

test('a watch whose time arrives after the path was unwatched is dropped', async () => {
  const disk = installFakeDisk({ '/old': { content: '', modified: 1 } });
  let answer!: (value: unknown) => void;
  disk.host.on('get_file_metadata', () => new Promise((resolve) => (answer = resolve)));
  watcher.watch('/old', vi.fn());
  watcher.unwatch('/old');
  answer({ modified: 1 });
  await settle();
  expect(watcher.watchedFiles.size).toBe(0);
  expect(watcher.intervalId).toBeNull();
});

test('the same second as the baseline is not a change', async () => {
  const disk = installFakeDisk({ '/a': { content: '', modified: 7 } });
  const changed = vi.fn();
  watcher.watch('/a', changed);
  await settle();
  disk.files.set('/a', { content: 'new text', modified: 7 });
  await poll();
  expect(changed).not.toHaveBeenCalled();
});

describe("the program's own write is not another program's change", () => {
  /** /a watched at time 1; each poll's time is read only when the test answers it. */
  async function watchedWithHeldPolls(check: 'batch' | 'one by one') {
    const disk = installFakeDisk({ '/a': { content: '', modified: 1 } });
    const changed = vi.fn();
    watcher.watch('/a', changed);
    await settle();
    const held: (() => void)[] = [];
    const command = check === 'batch' ? 'get_files_metadata' : 'get_file_metadata';
    if (check === 'one by one')
      disk.host.on('get_files_metadata', () => {
        throw 'busy';
      });
    // The time is read when the host gets to it, not when it was asked for.
    disk.host.on(
      command,
      () =>
        new Promise((resolve) =>
          held.push(() => {
            const modified = disk.files.get('/a')!.modified;
            resolve(check === 'batch' ? [{ path: '/a', modified }] : { modified });
          }),
        ),
    );
    const write = () => (disk.files.get('/a')!.modified += 1);
    /** Starts a poll and lets its question reach the host; `answer` lets the host read the time. */
    const ask = async () => {
      const done = watcher.checkAllFiles();
      await settle();
      const reply = held.shift()!;
      return {
        answer: async () => {
          reply();
          await done;
        },
      };
    };
    return { changed, write, ask };
  }

  test.each(['batch', 'one by one'] as const)(
    '%s: a time read while the write runs, or asked for before it began, is not reported',
    async (check) => {
      const { changed, write, ask } = await watchedWithHeldPolls(check);
      const askedBefore = await ask();
      const done = watcher.ownWrite('/a');
      write();
      await (await ask()).answer();
      done();
      await askedBefore.answer();
      expect(changed).not.toHaveBeenCalled();

      // The baseline took up the write; another program's change after it is reported.
      watcher.updateModTime('/a', 2);
      write();
      await (await ask()).answer();
      expect(changed).toHaveBeenCalledTimes(1);
    },
  );

  test('a write that failed leaves a change found later to be reported', async () => {
    const { changed, write, ask } = await watchedWithHeldPolls('batch');
    watcher.ownWrite('/a')();
    write();
    await (await ask()).answer();
    expect(changed).toHaveBeenCalledTimes(1);
  });

  test('two writes of one path at once: the hold lasts until both are done', async () => {
    const { changed, write, ask } = await watchedWithHeldPolls('batch');
    const first = watcher.ownWrite('/a');
    const second = watcher.ownWrite('/a');
    write();
    first();
    first();
    await (await ask()).answer();
    expect(changed).not.toHaveBeenCalled();
    second();
    await (await ask()).answer();
    expect(changed).toHaveBeenCalledTimes(1);
  });
});
