#!/usr/bin/env bash
# Memory over very long play: runs the autoplay bot in Survival for HOURS game-hours on each
# seed, all seeds at once, and prints for each its peak resident size and how its resident size
# went over the run (sampled from /proc), then the largest peak against the limit.
#
#   bench/long_survival.sh [HOURS] [SEED...]     defaults: 100 hours, seeds 1 to 8
#
# PUCKBREAK_BIN names the binary (default build/release/puckbreak, built if missing);
# LIMIT_MB the peak every run must stay under (default 64); SAMPLE_SECONDS how often the
# resident size is read (default 2). Exits 1 if a run fails or a peak reaches the limit.
#
# A resident size that rises in steps and then holds is the high-water mark of the busiest
# moments (the allocators keep what they once needed); one that keeps climbing from game to
# game is a leak.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

hours="${1:-100}"
shift || true
seeds=("$@")
((${#seeds[@]})) || seeds=(1 2 3 4 5 6 7 8)
limit_mb="${LIMIT_MB:-64}"
every="${SAMPLE_SECONDS:-2}"

# shellcheck source=bench/long_play.bash
source "$root/bench/long_play.bash"
seconds="$(awk -v h="$hours" 'BEGIN { printf "%d", h * 3600 }')"

# One run: the game under /usr/bin/time (exact peak), its resident size read every few seconds.
run() {
  local seed="$1" dir="$work/$1"
  mkdir -p "$dir/data"
  /usr/bin/time -f '%M %e %x' -o "$dir/time" \
    "$bin" --headless --autoplay --mode survival --seed "$seed" --seconds "$seconds" \
    --data-dir "$dir/data" --summary "$dir/summary.json" >"$dir/out" 2>"$dir/err" &
  local timer=$! pid=""
  while [[ -z "$pid" ]] && kill -0 "$timer" 2>/dev/null; do
    pid="$(pgrep -P "$timer" || true)"
    [[ -n "$pid" ]] || sleep 0.05
  done
  : >"$dir/rss"
  while [[ -n "$pid" ]] && kill -0 "$pid" 2>/dev/null; do
    awk '/^VmRSS:/ { print $2; exit }' "/proc/$pid/status" 2>/dev/null >>"$dir/rss" || true
    sleep "$every"
  done
  wait "$timer" || true
}

echo "Survival, ${hours} game-hours per seed, seeds ${seeds[*]}, all at once; limit ${limit_mb} MB"
for seed in "${seeds[@]}"; do run "$seed" & done
wait

# Per seed: the figures of the run and its resident size at each fifth of it.
status=0
printf '%6s %6s %8s %8s %9s  %s\n' seed games game_h wall_s peak_MB "RSS MB at 1/5 2/5 3/5 4/5 end"
worst=0
for seed in "${seeds[@]}"; do
  dir="$work/$seed"
  # time's last line holds the figures; a line before it says when the program failed.
  read -r peak_kb wall code < <(tail -n 1 "$dir/time" 2>/dev/null) || true
  [[ "${peak_kb:-}" =~ ^[0-9]+$ ]] || { peak_kb=0 wall=0 code=-1; }
  if [[ "$code" != 0 || ! -s "$dir/summary.json" ]]; then
    echo "seed $seed: the run failed (exit $code): $( (grep -v '^Regular ad' "$dir/err" || true) | tail -n 3 | tr '\n' ' ')" >&2
    status=1
  fi
  games="$(python3 -c 'import json,sys; print(len(json.load(open(sys.argv[1]))["games"]))' "$dir/summary.json" 2>/dev/null || echo '?')"
  game_h="$(python3 -c 'import json,sys; print("%.1f" % (json.load(open(sys.argv[1]))["gameSeconds"] / 3600))' "$dir/summary.json" 2>/dev/null || echo '?')"
  curve="$(awk '{ v[NR] = $1 } END {
      if (NR == 0) { print "-"; exit }
      for (k = 1; k <= 5; ++k) { i = int(NR * k / 5); if (i < 1) i = 1; printf "%6.1f", v[i] / 1024 }
    }' "$dir/rss")"
  # The kernel's count and the samples differ by a few pages: the larger is the peak.
  peak_kb="$(awk -v k="$peak_kb" '$1 > k { k = $1 } END { print k }' "$dir/rss")"
  printf '%6s %6s %8s %8s %9.1f  %s\n' "$seed" "$games" "$game_h" "$wall" "$(awk -v k="$peak_kb" 'BEGIN { print k / 1024 }')" "$curve"
  ((peak_kb > worst)) && worst=$peak_kb
done
worst_mb="$(awk -v k="$worst" 'BEGIN { printf "%.1f", k / 1024 }')"
if awk -v k="$worst" -v l="$limit_mb" 'BEGIN { exit !(k / 1024 >= l) }'; then
  echo "largest peak ${worst_mb} MB: not under ${limit_mb} MB"
  status=1
else
  echo "largest peak ${worst_mb} MB: under ${limit_mb} MB"
fi
exit "$status"
