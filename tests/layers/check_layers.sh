#!/usr/bin/env bash
# The layers of the program as their links make them (LAYERS: a line for
# each library, its folder and the folders of the libraries it links). A
# folder may include from its own folder and from the folders of the
# libraries it reaches through its links; a library that reaches itself
# through them breaks the layering. The console's model must also link
# nothing of the operating system beyond the C library's text and number
# routines.
#   check_layers.sh SOURCE_DIR LAYERS LIBCONSOLE
set -euo pipefail
source_dir=$1
layers=$2
model_library=$3
cd "$source_dir"

declare -A links=()
while read -r folder linked; do
  links[$folder]=$linked
done <"$layers"

failures=0

# reached FOLDER: every folder that FOLDER's links reach, directly or not.
reached() {
  local -A seen=()
  local waiting=(${links[$1]:-}) next
  while ((${#waiting[@]} > 0)); do
    next=${waiting[0]}
    waiting=("${waiting[@]:1}")
    [[ -n ${seen[$next]:-} ]] && continue
    seen[$next]=1
    waiting+=(${links[$next]:-})
  done
  echo "${!seen[@]}"
}

# folder: the project folders its files may include from (its own included).
declare -A may_include=()
for folder in "${!links[@]}"; do
  reach=$(reached "$folder")
  for other in $reach; do
    if [[ $other == "$folder" ]]; then
      echo "$folder reaches itself through its links"
      failures=$((failures + 1))
    fi
  done
  may_include[$folder]="$folder $reach"
done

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
