#!/usr/bin/env bash
# fuzz_StandIn keeps its server's accounts in a folder of its own under $TMPDIR. However the fuzzer ends, by its own
# limit, by a crash, by too much memory or by an interruption of the job, the folder must go with it.
# Usage: standin-leaves-no-folder.sh build/fuzz/bin/fuzz_StandIn
set -uo pipefail
fuzzer=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TMPDIR=$work/tmp
failed=0

folders() { compgen -G "$TMPDIR/fuzz-standin-*"; }

# ending NAME SIGNAL [FLAG...]: the fuzzer from an empty corpus, with SIGNAL (0 for none) once it serves requests.
ending() {
  local name=$1 signal=$2
  mkdir -p "$TMPDIR" "$work/$name"
  # In a folder of its own, where it writes what it finds.
  (cd "$work/$name" && exec "$fuzzer" -detect_leaks=0 -max_len=512 -len_control=0 "${@:3}" corpus \
    >"$work/$name.log" 2>&1) &
  local fuzzer_pid=$!
  if ((signal)); then
    for _ in $(seq 600); do
      folders >/dev/null && grep -q INITED "$work/$name.log" && break
      sleep 0.1
    done
    kill "-$signal" "$fuzzer_pid"
  fi
  wait "$fuzzer_pid"
  local status=$?
  # The folder goes once the process is gone; the one that removes it gets a moment.
  for _ in $(seq 50); do
    folders >/dev/null || break
    sleep 0.1
  done
  if ! grep -q INITED "$work/$name.log"; then
    echo "$name: the fuzzer did not start (exit $status)"
    tail -5 "$work/$name.log"
    failed=1
  elif folders >/dev/null; then
    echo "$name (exit $status): left $(folders)"
    failed=1
  else
    echo "$name (exit $status): no folder left"
  fi
  rm -rf "$TMPDIR"
}

mkdir -p "$work"/{its-own-end,out-of-memory,interrupted,terminated,aborted}/corpus
ending its-own-end 0 -runs=300
ending out-of-memory 0 -rss_limit_mb=150
ending interrupted "$(kill -l INT)"
ending terminated "$(kill -l TERM)"
# A crash: libFuzzer's own handler writes the input and leaves.
ending aborted "$(kill -l ABRT)"
exit $failed
