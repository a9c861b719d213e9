// A fake host for page tests: answers commands like the real one (values, or
// plain error strings as rejections) and lets a test emit framework events.

import type { CloseRequestHandler } from './index';
import { useTransport } from './index';

export type FakeCommand = (args: Record<string, unknown>) => unknown | Promise<unknown>;

export interface FakeHost {
  /** Every call in order, framework calls included. */
  calls: { cmd: string; args: Record<string, unknown> }[];
  /** Sets or replaces the answer of one command. Throwing a string rejects with it. */
  on(cmd: string, answer: FakeCommand): void;
  emit(event: string, payload: unknown): void;
  /** The user closes the window: resolves with the page's say, true to let it close. */
  requestClose(): Promise<boolean>;
}

export function installFakeHost(commands: Record<string, FakeCommand> = {}): FakeHost {
  const table = new Map(Object.entries(commands));
  let receiver: (event: string, payload: unknown) => void = () => {};
  let asker: CloseRequestHandler | null = null;
  const host: FakeHost = {
    calls: [],
    on: (cmd, answer) => void table.set(cmd, answer),
    emit: (event, payload) => receiver(event, payload),
    // As the window's bridge does: a failing asker keeps nothing open.
    requestClose: async () => {
      if (!asker) return true;
      try {
        return (await asker()) !== false;
      } catch {
        return true;
      }
    },
  };
  useTransport({
    async invoke(cmd, args) {
      host.calls.push({ cmd, args });
      if (cmd.startsWith('plugin:')) return table.has(cmd) ? table.get(cmd)!(args) : null;
      const answer = table.get(cmd);
      if (!answer) throw `Command ${cmd} not found`;
      return answer(args);
    },
    onEvent(next) {
      receiver = next;
    },
    onCloseRequest(next) {
      asker = next;
    },
  });
  return host;
}
