/** The text of a failure: an Error's message, anything else (the host's plain strings) as it is. */
export function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

/**
 * "action: reason", the reason being the failure's own text; a reason that already begins with
 * the same action (the host names it too) is not prefixed twice.
 */
export function failureText(action: string, error: unknown): string {
  const reason = errorText(error);
  const prefix = `${action}: `;
  return reason.startsWith(prefix) ? reason : prefix + reason;
}
