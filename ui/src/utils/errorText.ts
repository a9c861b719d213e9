/** The text of a failure: an Error's message, anything else (the host's plain strings) as it is. */
export function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}
