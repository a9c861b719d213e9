#!/bin/sh
# Started by WebKitWebDriver in place of the editor: runs the editor and
# records its process id and exit code in $QORVEX_E2E_DIR for the harness.
"$QORVEX_EDITOR" "$@" &
editor=$!
echo "$editor" > "$QORVEX_E2E_DIR/pid"
trap 'kill -TERM "$editor" 2>/dev/null' TERM INT HUP
while :; do
  wait "$editor"
  code=$?
  kill -0 "$editor" 2>/dev/null || break
done
echo "$code" > "$QORVEX_E2E_DIR/exit.tmp" && mv "$QORVEX_E2E_DIR/exit.tmp" "$QORVEX_E2E_DIR/exit"
