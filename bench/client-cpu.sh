#!/usr/bin/env bash
# The whole client's processor time in the city: the real sandbox and client on a virtual X display with the software
# rasteriser, a guest clicked from the first screen into the city, then measured for SECONDS (default 30).
#   bench/client-cpu.sh [SECONDS] [BUILD]     BUILD defaults to build/release; ./run cpu builds it first
# Prints the share of one core that the process used, its resident memory and threads, and the busiest threads.
# BATTLE=1 measures in a live battle instead: the sandbox starts its sample battle once the city is up.
# MEMORY_TRACE=FILE writes the resident memory every 50 ms from the client's start, each line beside the client's last
# log line, to find what the client was doing at a short rise.
set -euo pipefail
cd "$(dirname "$(readlink -f "$0")")/.."
seconds=${1:-30}
build=$(realpath "${2:-build/release}")
size=${SCREEN_SIZE:-1280x720}

work=$(mktemp -d)
pids=()
cleanup() {
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() {
  echo "client-cpu: $*" >&2
  [[ -f $work/client/client.log ]] && tail -n 20 "$work/client/client.log" >&2
  exit 1
}

# wait_for FILE TEXT SECONDS
wait_for() {
  for _ in $(seq $(($3 * 10))); do
    grep -qF -- "$2" "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  return 1
}

display=:$((300 + $$ % 300))
Xvfb "$display" -screen 0 "${size}x24" -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X${display#:} ]] && break; sleep 0.05; done
export DISPLAY=$display

mkdir -p "$work/client" "$work/sandbox"
printf 'text\tSettingSaveGame_dev\t%s\nend\n' \
  '{"SoudValue":1,"IsSoundOn":true,"MusicValue":0.5,"IsMusicOn":true,"GraphicLevel":1,"IsShowTittle":true,"IsShowVip":true,"Languange":1}' \
  >"$work/client/preferences.txt"
# The sandbox runs the lines written to this pipe as commands.
mkfifo "$work/commands"
exec 3<>"$work/commands"
"$build/bin/sandbox" --data "$work/sandbox" --web-port 0 --past-tutorial <"$work/commands" >"$work/sandbox.log" 2>&1 &
pids+=($!)
wait_for "$work/sandbox.log" "web port " 30 || fail "the sandbox did not start"
web_port=$(sed -n 's/.*web port \([0-9]*\).*/\1/p' "$work/sandbox.log")

log=$work/client/client.log
SDL_VIDEODRIVER=x11 LIBGL_ALWAYS_SOFTWARE=1 "$build/bin/client" --content "$build/content" --data "$work/client" \
  --test-log --web-port "$web_port" >"$work/client.out" 2>&1 &
client=$!
pids+=("$client")
if [[ -n ${MEMORY_TRACE:-} ]]; then
  (
    started=$EPOCHREALTIME
    while [[ -r /proc/$client/status ]]; do
      rss=$(awk '/VmRSS/ {printf "%.0f", $2 / 1024}' /proc/"$client"/status 2>/dev/null) || break
      awk -v a="$started" -v b="$EPOCHREALTIME" -v m="$rss" -v l="$(tail -n 1 "$log" 2>/dev/null)" \
        'BEGIN { printf "%7.2f s  %4s MB  %s\n", b - a, m, l }'
      sleep 0.05
    done
  ) >"$MEMORY_TRACE" &
  pids+=($!)
fi

click() {
  xdotool mousemove --sync "$1" "$2" click 1 >/dev/null 2>&1
  sleep 0.3
}
# Clicks again while the client has not said the text: a click during an opening animation may miss.
click_until() {
  for _ in 1 2 3 4; do
    click "$1" "$2"
    wait_for "$log" "$3" 5 && return 0
  done
  fail "no \"$3\" after clicking at $1,$2"
}

# The positions are those of a 1280 by 720 window.
wait_for "$log" "KoreanProto Show" 60 || fail "no terms"
sleep 1
click 292 480 # both terms boxes
click 292 538
wait_for "$log" "savedApproach:" 20 || fail "no sign-in"
sleep 1.5
click_until 640 466 "On Click Guest" # play as guest
sleep 1.5
click_until 640 448 "[touristsRegister] Post" # bind the guest later
wait_for "$log" "[serverlist] Received" 20 || fail "no server list"
sleep 1.5
click_until 640 584 "create one" # start
sleep 1.5
click 1097 371                         # a random name
click_until 973 447 "CG Play Start" # begin
sleep 2.5
click 1187 659 # skip the film
wait_for "$log" "SceneDirector Enter Done -> MyCity" 60 || fail "the city did not come"
# Past the HUD's openings and the first replies.
sleep 10
xdotool mousemove 5 5 >/dev/null 2>&1
if [[ ${BATTLE:-0} == 1 ]]; then
  echo battle >&3
  wait_for "$log" "SceneDirector Enter Done -> Gameplay" 60 || fail "the battle did not come"
  # Past the armies' entry.
  sleep 5
fi

ticks=$(getconf CLK_TCK)
# user plus system ticks of a /proc stat file; the name in parentheses may hold spaces
busy() { sed 's/.*) //' "$1" | awk '{print $12 + $13}'; }
declare -A before
for task in /proc/"$client"/task/*; do before[${task##*/}]=$(busy "$task/stat" 2>/dev/null || echo 0); done
start_ticks=$(busy /proc/"$client"/stat)
start_time=$(date +%s.%N)
sleep "$seconds"
end_ticks=$(busy /proc/"$client"/stat)
end_time=$(date +%s.%N)

awk -v t=$((end_ticks - start_ticks)) -v hz="$ticks" -v a="$start_time" -v b="$end_time" \
  'BEGIN { printf "processor: %.1f %% of one core over %.1f s\n", 100 * t / hz / (b - a), b - a }'
echo "resident: $(awk '/VmRSS/ {printf "%.0f MB", $2 / 1024}' /proc/"$client"/status)" \
  "(at most $(awk '/VmHWM/ {printf "%.0f MB", $2 / 1024}' /proc/"$client"/status))," \
  "threads: $(ls /proc/"$client"/task | wc -l)"
echo "busiest threads (% of one core):"
for task in /proc/"$client"/task/*; do
  id=${task##*/}
  now=$(busy "$task/stat" 2>/dev/null || echo 0)
  echo "$((now - ${before[$id]:-0})) $(cat "$task/comm" 2>/dev/null)"
done | sort -rn | head -n 8 | awk -v hz="$ticks" -v s="$seconds" '{ printf "  %6.1f  %s\n", 100 * $1 / hz / s, $2 }'
