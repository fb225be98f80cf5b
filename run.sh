#!/usr/bin/env bash
# Builds the client, starts the sample server and plays on it. Arguments go to the client: ./run.sh --help
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [[ " $* " != *" --headless "* && " $* " != *" --help "* ]]; then
  echo "There is no display to open a window on. Add --headless to run without one." >&2
  exit 2
fi

(cd "$root" && source cmake/prepare.sh && install_missing_packages && build default qxclient qxserver sample_content)

defaults=()
if (exec 3<>/dev/tcp/127.0.0.1/8000) 2>/dev/null; then
  # That is how a second player comes in. He needs an account and a data folder of his own.
  echo "==> Joining the server that is already on port 8000"
  guest_data=$(mktemp -d)
  trap 'rm -rf "$guest_data"' EXIT
  defaults=(--set "account=guest$$" --data "$guest_data")
else
  exec 4< <(exec "$root/build/bin/qxserver")
  server=$!
  trap 'kill "$server" 2>/dev/null && wait "$server" 2>/dev/null; true' EXIT
  read -r ready <&4 || exit 2 # It has said why.
  echo "==> $ready"
fi

"$root/build/bin/qxclient" "${defaults[@]}" "$@"
