#!/usr/bin/env bash
# The layers of the program, lowest first, and what each may include of the
# project: no include runs from a lower layer to a higher one. The console's
# model library must also link nothing of the operating system beyond the C
# library's text and number routines.
#   check_layers.sh SOURCE_DIR LIBCONSOLE
set -euo pipefail
source_dir=$1
model_library=$2
cd "$source_dir"

# folder: the project folders its files may include from (its own included).
declare -A may_include=(
  [console]="console"
  [system/process]="console system/process"
  [system/files]="console system/process system/files"
  [sound]="console sound"
  [terminal]="console system/process sound terminal"
  [testing]="console testing"
  [shell]="console shell"
  [recall_adder]="console shell recall_adder"
  [column_adder]="console shell column_adder"
  [bank]="console shell bank"
  [program]="console system/process system/files shell recall_adder column_adder bank program"
)

failures=0
for folder in "${!may_include[@]}"; do
  for file in "$folder"/*.h "$folder"/*.cpp; do
    [[ -e $file ]] || continue
    while IFS= read -r included; do
      included_folder=$(dirname "$included")
      allowed=0
      for permitted in ${may_include[$folder]}; do
        [[ $included_folder == "$permitted" ]] && allowed=1
      done
      if ((allowed == 0)); then
        echo "$file includes \"$included\": $folder may include only from ${may_include[$folder]}"
        failures=$((failures + 1))
      fi
    done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
  done
done

# The model reaches the machine only through its interfaces.
system_calls='^(open|openat|read|write|close|rename|renameat|unlink|fsync|ftruncate|fchown|fchmod|stat|lstat|fstat|opendir|readdir|getcwd|statvfs|posix_spawn|sigaction|signal|raise|kill|waitpid|poll|pipe|pipe2|ioctl|tcsetattr|tcgetattr|iconv|iconv_open|setlocale|clock_gettime|memfd_create)$'
while IFS= read -r symbol; do
  echo "the console model uses $symbol"
  failures=$((failures + 1))
done < <(nm -u --format=just-symbols "$model_library" | grep -E "$system_calls" | sort -u)

if ((failures > 0)); then
  echo "$failures layering rule(s) broken"
  exit 1
fi
