#!/usr/bin/env bash
# Plays half an hour of game time headless and prints the client's memory as it goes, to show that it stays level:
# walks each way in turn and ends about where he began (running only on the way forward), is moved across a tile
# border and back by the game master's transfer, goes back to the hall and returns, while a second player comes and
# goes, signing in anew each time. Every fifth round the server is killed instead and started again, and he finds it
# again from the hall.
#   tools/soak.sh [MINUTES]      (default 30, of game time)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
minutes=${1:-30}
bin=$root/build/bin
(cd "$root" && source cmake/prepare.sh && install_missing_packages && build default qxclient qxserver sample_content)

work=$(mktemp -d)
echo "==> Logs in $work"
trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null; [ -n "${SOAK_KEEP:-}" ] || rm -rf "$work"' EXIT

# serve [PORT GAME_PORT]: starts the server, on free ports unless told which, and waits until it is ready.
serve() {
  "$bin/qxserver" --port "${1:-0}" --game-port "${2:-0}" >"$work/server.out" 2>>"$work/server.log" &
  server=$!
  until grep -q ready "$work/server.out" 2>/dev/null; do
    kill -0 "$server" 2>/dev/null || { echo "==> qxserver did not start:"; cat "$work/server.log"; exit 1; }
    sleep 0.1
  done
}
serve
launcher=$(awk '{ print $4 }' "$work/server.out")
game=$(awk '{ print $6 }' "$work/server.out")

to_the_island='until Ready to sign in
wait 300
tap 0.5 0.12
until In the hall
wait 300
tap 0.83 0.17
until On the island'

# One round lasts about a minute: a walk in each direction, which brings him back near where he began, with Left
# Shift held and a jump halfway (he runs only on the walk forward), a transfer across a tile border and back, then
# back to the hall and out again. In every fifth round the server goes away after the transfers: he answers "Try
# again" and comes back through the hall.
{
  echo "$to_the_island"
  printf 'press Backquote\nwait 300\ntype openGM\npress Return\nwait 1000\npress Backquote\n'
  for ((round = 0; round < minutes; round++)); do
    for key in W D S A; do
      echo "hold $key"
      echo "wait 6000"
      echo "hold LeftShift"
      echo "press Space"
      echo "wait 5000"
      echo "release LeftShift"
      echo "release $key"
    done
    # Across a tile border and back, by the game master's transfer.
    for place in "3900 30 4400" "3100.5 12 4400.25"; do
      printf 'press Backquote\nwait 300\ntype map_transfer %s\npress Return\nwait 300\npress Backquote\n' "$place"
      echo "wait 5000"
    done
    if (((round + 1) % 5 == 0)); then
      echo "until Dialog: The connection to the server was lost."
      # Game time runs ahead of the clock here: half a minute of it gives the server time to be back.
      echo "wait 30000"
    else
      echo "press Escape"
      echo "wait 800"
    fi
    echo "tap 0.396 0.39"
    echo "until In the hall"
    echo "wait 500"
    echo "tap 0.83 0.17"
    echo "until On the island"
  done
  echo quit
} >"$work/player.input"

"$bin/qxclient" --headless --step 33 --launcher "$launcher" --data "$work/player" --set account=soak \
  --input "$work/player.input" >"$work/player.out" 2>"$work/player.log" &
player=$!

# The visitor comes for a short walk, again and again, so that units come and go. The exit trap stops this loop,
# which then stops the visitor that it is waiting on. A visitor whose sign-in met a killed server waits at the
# dialog for a screen that never comes: after a minute and a half he gives up, and the next one comes.
printf '%s\nhold D\nwait 4000\nrelease D\nquit\n' "$to_the_island" >"$work/visitor.input"
visit() {
  local visitor=
  trap '[ -z "$visitor" ] || { kill "$visitor"; wait "$visitor"; } 2>/dev/null; exit' TERM
  while kill -0 "$player" 2>/dev/null; do
    timeout 90 "$bin/qxclient" --headless --step 33 --launcher "$launcher" --data "$work/visitor" --set account=visitor \
      --input "$work/visitor.input" >/dev/null 2>>"$work/visitor.log" &
    visitor=$!
    wait "$visitor" || true
    visitor=
    sleep 2
  done
}
visit &

# Kills the server a few seconds after every fifth transfer back, and starts it again on the same ports.
restarts() {
  local done=0 back
  trap 'kill "$server" 2>/dev/null; exit' TERM
  while kill -0 "$player" 2>/dev/null; do
    back=$(grep -c '> map_transfer 3100.5' "$work/player.log" 2>/dev/null || true)
    if ((back / 5 > done)); then
      done=$((back / 5))
      sleep 3
      kill -KILL "$server" 2>/dev/null || true
      wait "$server" 2>/dev/null || true
      serve "${launcher##*:}" "${game##*:}"
    fi
    sleep 1
  done
  # A server started here is not the first one's job, so it is stopped here.
  kill "$server" 2>/dev/null || true
}
restarts &

echo "seconds  client RSS (MiB)  arrivals"
began=$SECONDS
while kill -0 "$player" 2>/dev/null; do
  rss=$(ps -o rss= -p "$player" 2>/dev/null || true)
  # Memory counts as warm from the first arrival on the island, once the world has been loaded.
  arrived=$(grep -c 'On the island as' "$work/player.log" 2>/dev/null || true)
  # A client that is exiting shows no memory: that is no reading.
  [ "${rss:-0}" -gt 0 ] && printf '%7d  %8d  %d\n' $((SECONDS - began)) $((rss / 1024)) "$arrived" | tee -a "$work/memory"
  sleep 2
done

wait "$player" && status=0 || status=$?
echo "==> The client ended with $status after $((SECONDS - began)) s"
echo "==> Rounds begun: $(grep -c 'On the island as' "$work/player.log"), visits: $(grep -c 'On the island as' "$work/visitor.log"),"\
  "reconnects: $(grep -c 'Dialog: The connection to the server was lost.' "$work/player.log" || true)"
echo "==> Errors in its log: $(grep -cE '^\[(error|exception|assert)\]' "$work/player.log" || true)"
awk '$3 > 0 && !warm { warm = $2 } { last = $2; if ($2 > most) most = $2 }
     END { printf "==> RSS once warm %d MiB, at the end %d MiB, at most %d MiB\n", warm, last, most }' "$work/memory"
