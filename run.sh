#!/usr/bin/env bash
# Builds the client, starts the sample server and plays on it. Arguments go to the client: ./run.sh --help
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [[ " $* " != *" --headless "* && " $* " != *" --help "* ]]; then
  echo "There is no display to open a window on. Add --headless to run without one." >&2
  exit 2
fi

# PRESET=arm64 plays the 64-bit ARM build under emulation.
preset=${PRESET:-default}
bin=$root/build
[ "$preset" = default ] || bin=$root/build-$preset
(cd "$root" && source cmake/prepare.sh && install_missing_packages "$preset" &&
  { [ "$preset" != arm64 ] || { enable_arm64_emulation && fetch_source bullet build-arm64/sources/bullet; }; } && build "$preset" qxclient qxserver sample_content)

# Whether something listens on this port of loopback, and whether it is a launcher.
in_use() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }
launcher_on() {
  local reply
  reply=$( (exec 3<>"/dev/tcp/127.0.0.1/$1" &&
    printf 'GET /launcher HTTP/1.0\r\nConnection: close\r\n\r\n' >&3 && timeout 3 cat <&3) 2>/dev/null) || true
  [[ $reply == *cdn_pr_url* ]]
}

# Asks a program to end and, should it not within five seconds, ends it.
stop() {
  kill "$1" 2>/dev/null || return 0
  for _ in {1..50}; do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  kill -KILL "$1" 2>/dev/null || true
}
# Whatever ends this script, the programs that it started end with it.
cleanup=()
trap 'for step in "${cleanup[@]}"; do eval "$step"; done' EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

defaults=()
if launcher_on 8000; then
  # That is how a second player comes in. He needs an account and a data folder of his own.
  echo "==> Joining the server that is already on port 8000"
  guest_data=$(mktemp -d)
  cleanup+=('rm -rf "$guest_data"')
  defaults=(--set "account=guest$$" --data "$guest_data")
else
  ports=()
  for port in 8000 8001; do
    if in_use "$port"; then
      echo "==> Another program holds port $port, so the server takes free ports"
      ports=(--port 0 --game-port 0)
      break
    fi
  done
  exec 4< <(exec "$bin/bin/qxserver" "${ports[@]}")
  server=$!
  cleanup=('stop "$server"' "${cleanup[@]}")
  read -r ready <&4 || exit 2 # It has said why.
  echo "==> $ready"
  # qxserver ready: launcher HOST:PORT game HOST:PORT
  [ ${#ports[@]} -eq 0 ] || defaults=(--launcher "$(cut -d ' ' -f 4 <<<"$ready")")
fi

# In the background, so that a signal to this script is handled while the client runs.
"$bin/bin/qxclient" "${defaults[@]}" "$@" <&0 &
client=$!
cleanup=('stop "$client"' "${cleanup[@]}")
wait "$client"
