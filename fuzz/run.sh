#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each one for a bounded time
# from its seed corpus in fuzz/corpus/<target>.
#   fuzz/run.sh [seconds per target, default 300]
# New inputs that a run finds go to build-fuzz/corpus/<target>, findings to
# build-fuzz/findings/; the committed seeds are only read.
set -euo pipefail

seconds=${1:-300}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
targets=(numeric_value number_text line_input data_file key_decoder file_name render alsa_hooks)

cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DABACORA_FUZZ=ON \
  -DABACORA_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target fuzz_targets -j "$(nproc)"

mkdir -p "$build/findings"
for target in "${targets[@]}"; do
  mkdir -p "$build/corpus/$target"
  log=$build/findings/$target.log
  echo "== ${target}_fuzz for ${seconds}s"
  if ! "$build/fuzz/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$build/findings/$target-" \
      "$build/corpus/$target" "$root/fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "${target}_fuzz found a fault; the input is in $build/findings/"
    exit 1
  fi
  grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)|^stat::(number_of_executed_units|average_exec_per_sec)' "$log"
done
echo "fuzz: ${#targets[@]} passed, 0 failed"
