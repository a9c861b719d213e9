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

/**
 * The page's say when its user closes the window: true lets it close, false keeps it open; a
 * promise while the page asks its user, whose answer is waited for however long it takes. The
 * handler itself must return at once: a page that gives no reply within 5 seconds (hung) is not
 * waited for, and the window closes.
 */
export type CloseRequestHandler = () => boolean | Promise<boolean>;

/** How calls and events travel; the window's injected bridge in production, a fake in tests. */
export interface Transport {
  invoke(cmd: string, args: Record<string, unknown>): Promise<unknown>;
  /** Registers the single receiver of every event the host emits. */
  onEvent(receiver: (event: string, payload: unknown) => void): void;
  /** Registers the single asker the host consults before the window closes at its user's request. */
  onCloseRequest(asker: CloseRequestHandler): void;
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

let closeHandler: CloseRequestHandler | null = null;

function askBeforeClosing(): boolean | Promise<boolean> {
  return closeHandler ? closeHandler() : true;
}

/** Replaces the transport; tests install a fake host with it. */
export function useTransport(next: Transport): void {
  transport = next;
  next.onEvent(deliver);
  next.onCloseRequest(askBeforeClosing);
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

/**
 * Consults `handler` before the window closes at its user's request; one handler at a time, the
 * last one set. Without a host to ask (a page outside the window) there is nothing to register.
 */
export function onCloseRequested(handler: CloseRequestHandler): UnlistenFn {
  closeHandler = handler;
  try {
    currentTransport();
  } catch {
    // No bridge: no window to close.
  }
  return () => {
    if (closeHandler === handler) closeHandler = null;
  };
}

export const WINDOW_LABEL = 'main';

export function setWindowTitle(title: string): Promise<void> {
  return invoke<void>('plugin:window|set_title', { label: WINDOW_LABEL, value: title });
}

/**
 * One unsaved document as the page hands it to the host, which keeps it in memory so that a page
 * loaded anew after its process ended can have it back. `text` left out: only the caret, the
 * name or the path changed.
 */
export interface KeptText {
  key: string;
  name: string;
  path: string | null;
  text?: string;
  line: number;
  column: number;
}

export function keepText(kept: KeptText): Promise<void> {
  return invoke<void>('plugin:page|keep', { ...kept });
}

export function forgetKeptText(key: string): Promise<void> {
  return invoke<void>('plugin:page|forget', { key });
}

/** Everything the host keeps for this window's page; empty on a first start. */
export async function keptTexts(): Promise<Required<KeptText>[]> {
  return (await invoke<Required<KeptText>[] | null>('plugin:page|kept')) ?? [];
}
