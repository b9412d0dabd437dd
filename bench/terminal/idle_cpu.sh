#!/usr/bin/env bash
# Processor time of the built program while it waits for the user, and its
# peak memory, measured as a user runs it: in a tmux window of 80 x 25.
#
#   bench/terminal/idle_cpu.sh [program] [seconds]
#
# program defaults to build/abacora, seconds (the wait in each state) to 10.
# For each state the processor time is utime + stime from /proc/<pid>/stat
# before and after the wait, and the wake-ups are the voluntary context
# switches from /proc/<pid>/status. The states: the main menu (a key wait),
# the column adder's sheet menu "S-P-R" (a poll for keys with nothing
# typed), and the recall adder's line prompt (a line being edited). Peak
# memory is VmHWM, the most resident memory the process has had, read from
# /proc/<pid>/status after all three; it is what getrusage's ru_maxrss
# reports for a child.
set -euo pipefail

program=$(realpath "${1:-build/abacora}")
seconds=${2:-10}
socket="abacora-idle-$$"
directory=$(mktemp -d)

tmux_() { tmux -L "$socket" "$@"; }
cleanup() {
  tmux_ kill-server 2>/dev/null || true
  rm -rf "$directory"
}
trap cleanup EXIT

# Polls the pane until a line holds the text; fails after about 5 seconds.
wait_for_text() {
  for _ in $(seq 200); do
    if tmux_ capture-pane -p -t idle | grep -qF -- "$1"; then return 0; fi
    sleep 0.025
  done
  echo "idle_cpu: \"$1\" never showed" >&2
  exit 1
}

type_line() {
  tmux_ send-keys -t idle -l "$1"
  tmux_ send-keys -t idle Enter
}

# The shell writes its process id, then becomes the program.
tmux_ -f /dev/null new-session -d -s idle -x 80 -y 25 -c "$directory" \
  "echo \$\$ > pid; ABACORA_PRINTER='$directory/out.prn' exec '$program'"
wait_for_text "4 = Abort to DOS."
pid=$(cat "$directory/pid")
ticks_per_second=$(getconf CLK_TCK)

# utime + stime in clock ticks (fields 14 and 15; the name in field 2 is
# in parentheses and may hold blanks, so count from after it).
processor_ticks() {
  local stat
  stat=$(cat "/proc/$pid/stat")
  stat=${stat##*) }
  read -r -a fields <<<"$stat"
  echo $((fields[11] + fields[12]))
}

wake_ups() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$pid/status"; }

measure() {
  local ticks_before wakes_before start ticks_after wakes_after end
  ticks_before=$(processor_ticks)
  wakes_before=$(wake_ups)
  start=$(date +%s.%N)
  sleep "$seconds"
  ticks_after=$(processor_ticks)
  wakes_after=$(wake_ups)
  end=$(date +%s.%N)
  awk -v what="$1" -v ticks=$((ticks_after - ticks_before)) -v hz="$ticks_per_second" \
    -v wakes=$((wakes_after - wakes_before)) -v start="$start" -v end="$end" \
    'BEGIN { cpu = ticks / hz; elapsed = end - start;
             printf "%-38s %6.2f s  %8.3f s  %6.2f %%  %6d\n", what, elapsed, cpu, 100 * cpu / elapsed, wakes }'
}

printf "%-38s %8s  %10s  %8s  %6s\n" "state" "waited" "processor" "of a core" "wake-ups"
measure "main menu (key wait)"

tmux_ send-keys -t idle 2
wait_for_text "7 COLUMN ADDER"
tmux_ send-keys -t idle x
type_line "P"  # a total and the printout, then the sheet menu
wait_for_text "S-P-R"
measure "sheet menu \"S-P-R\" (key poll)"

tmux_ send-keys -t idle S
wait_for_text "4 = Abort to DOS."
tmux_ send-keys -t idle 1
wait_for_text "TALLYMAC ADDER."
measure "recall adder line prompt (line edit)"

peak=$(awk '/^VmHWM/ { print $2, $3 }' "/proc/$pid/status")
echo "peak resident memory (VmHWM): $peak"

type_line "T"
wait_for_text "ENTER:- 1 = Check Entries"
type_line "4"
wait_for_text "4 = Abort to DOS."
tmux_ send-keys -t idle 4
