// The build rewrites a few steps of the editor's own modules (ui/vite.config.ts lists them).

/** A module of the editor that the build rewrites, with its rewrite. */
export type ModuleRewrite = readonly [module: RegExp, rewrite: (code: string) => string];

/**
 * `code` with its `step` replaced; throws when the code no longer has the step, so an update of the
 * editor can neither drop a rewrite silently nor leave the old step in place.
 */
export function rewriteStep(code: string, step: RegExp, replacement: (...match: string[]) => string, what: string): string {
  if (!step.test(code)) throw new Error(`the editor no longer ${what} as expected`);
  return code.replace(step, replacement);
}
