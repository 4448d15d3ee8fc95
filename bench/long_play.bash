# What the long-play scripts in bench/ share; sourced, with `root` set to the clone.
# Sets `bin` (PUCKBREAK_BIN, else the Release build, built if missing) and `work` (a folder
# removed on exit), and makes sure /usr/bin/time is there.

bin="${PUCKBREAK_BIN:-$root/build/release/puckbreak}"
if [[ ! -x "$bin" ]]; then
  cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$root/build/release" -j"${PUCKBREAK_JOBS:-$(nproc)}" --target puckbreak >&2
fi
[[ -x /usr/bin/time ]] || { echo "$(basename "$0"): /usr/bin/time is missing (Debian package: time)" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
