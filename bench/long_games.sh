#!/usr/bin/env bash
# Long autoplay runs that once went wrong, each of which must end normally with its summary:
# prints for each its wall time, peak resident size and the games it played. Too long for the
# sanitizer suite; run it on a Release build.
#
#   bench/long_games.sh
#
# PUCKBREAK_BIN names the binary (default build/release/puckbreak, built if missing).
# Exits 1 if a run fails, stops early or writes no summary.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# mode seed game-seconds: what the run once did
runs=(
  "survival 732049 25500"  # split pickups caught in one frame at level ~1000 multiplied the balls past any memory
)

# shellcheck source=bench/long_play.bash
source "$root/bench/long_play.bash"
status=0
printf '%-9s %8s %8s %7s %8s %6s  %s\n' mode seed game_s wall_s peak_MB games result
for run in "${runs[@]}"; do
  read -r mode seed seconds <<<"$run"
  dir="$work/$mode-$seed"
  mkdir -p "$dir/data"
  code=0
  /usr/bin/time -f '%M %e' -o "$dir/time" \
    "$bin" --headless --autoplay --mode "$mode" --seed "$seed" --seconds "$seconds" \
    --data-dir "$dir/data" --summary "$dir/summary.json" >"$dir/out" 2>"$dir/err" || code=$?
  # time's last line holds the figures; a line before it says when the program failed.
  read -r peak_kb wall < <(tail -n 1 "$dir/time" 2>/dev/null) || true
  [[ "${peak_kb:-}" =~ ^[0-9]+$ ]] || { peak_kb=0 wall=0; }
  # The run must have played every second asked for.
  if [[ "$code" == 0 ]] && python3 - "$dir/summary.json" "$seconds" <<'PY'; then
import json, sys
summary = json.load(open(sys.argv[1]))
sys.exit(0 if abs(summary["gameSeconds"] - float(sys.argv[2])) < 1.0 else 1)
PY
    result=ended
    games="$(python3 -c 'import json,sys; print(len(json.load(open(sys.argv[1]))["games"]))' "$dir/summary.json")"
  else
    result="FAILED (exit $code): $( (grep -v '^Regular ad' "$dir/err" || true) | tail -n 2 | tr '\n' ' ')"
    games='?'
    status=1
  fi
  printf '%-9s %8s %8s %7s %8.1f %6s  %s\n' "$mode" "$seed" "$seconds" "$wall" \
    "$(awk -v k="$peak_kb" 'BEGIN { print k / 1024 }')" "$games" "$result"
done
exit "$status"
