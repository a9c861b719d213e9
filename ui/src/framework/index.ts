// The page's only door to the native framework: commands, events, window title.
// It returns plain values and plain error strings and does no UI work.

export type UnlistenFn = () => void;

export interface FrameworkEvent<T> {
  event: string;
  payload: T;
}

export interface Position {
  x: number;
  y: number;
}

export type DragDropEvent =
  | { type: 'enter'; paths: string[]; position: Position }
  | { type: 'over'; position: Position }
  | { type: 'drop'; paths: string[]; position: Position }
  | { type: 'leave' };

/** How calls and events travel; the window's injected bridge in production, a fake in tests. */
export interface Transport {
  invoke(cmd: string, args: Record<string, unknown>): Promise<unknown>;
  /** Registers the single receiver of every event the host emits. */
  onEvent(receiver: (event: string, payload: unknown) => void): void;
}

interface InjectedBridge extends Transport {}

declare global {
  interface Window {
    __qorvexIpc?: InjectedBridge;
  }
}

const handlers = new Map<string, Set<(event: FrameworkEvent<unknown>) => void>>();

function deliver(event: string, payload: unknown): void {
  for (const handler of [...(handlers.get(event) ?? [])]) handler({ event, payload });
}

let transport: Transport | undefined;

function currentTransport(): Transport {
  if (!transport) {
    const injected = window.__qorvexIpc;
    if (!injected) throw new Error('The native bridge is not available');
    useTransport(injected);
  }
  return transport!;
}

/** Replaces the transport; tests install a fake host with it. */
export function useTransport(next: Transport): void {
  transport = next;
  next.onEvent(deliver);
}

export function invoke<T = unknown>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  try {
    return currentTransport().invoke(cmd, args) as Promise<T>;
  } catch (error) {
    return Promise.reject(error instanceof Error ? error.message : String(error));
  }
}

export async function listen<T>(
  event: string,
  handler: (event: FrameworkEvent<T>) => void,
): Promise<UnlistenFn> {
  const typed = handler as (event: FrameworkEvent<unknown>) => void;
  let set = handlers.get(event);
  if (!set) handlers.set(event, (set = new Set()));
  set.add(typed);
  await invoke('plugin:event|listen', { event });
  return () => {
    const current = handlers.get(event);
    if (!current?.delete(typed)) return;
    if (current.size === 0) {
      handlers.delete(event);
      invoke('plugin:event|unlisten', { event }).catch(() => {});
    }
  };
}

export const DRAG_DROP_EVENT = 'qorvex://drag-drop';

/** Files dragged onto the window from outside: enter, over, drop, leave. */
export function onDragDropEvent(handler: (event: DragDropEvent) => void): Promise<UnlistenFn> {
  return listen<DragDropEvent>(DRAG_DROP_EVENT, (event) => handler(event.payload));
}

export const WINDOW_LABEL = 'main';

export function setWindowTitle(title: string): Promise<void> {
  return invoke<void>('plugin:window|set_title', { label: WINDOW_LABEL, value: title });
}
