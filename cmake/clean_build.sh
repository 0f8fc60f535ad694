#!/bin/sh
# clean_build.sh FOLDER...: removes from each build folder what the build made, and nothing
# else. Programs are started from bin/, so a file found in a build folder that the build did
# not make is a user's (a template, a panel set, a monitor log); it stays, and is named.
# What the build made is known by name only: ninja's outputs, CMake's own files, and what
# ctest and the tests write. Paths are taken relative to the folder, so its name (blanks,
# [ ] * ?, ./ or trailing slashes) never reaches a pattern. When one folder cannot be told
# apart, nothing is removed from any.
set -u
unset CDPATH

# The folder as given, trailing slashes dropped ("/" stays "/").
spelled() {
  d=$1
  while [ "$d" != / ] && [ "${d%/}" != "$d" ]; do d=${d%/}; done
  printf '%s\n' "$d"
}

# Non-empty output: the reason this folder, the current one, cannot be cleaned.
refusal() {
  if [ -f CMakeLists.txt ]; then
    echo "it holds a CMakeLists.txt, so it is a source folder. Build into a folder of its" \
         "own (BUILD=build) to be able to clean it"
  elif [ -z "$(find . ! -type d | head -n 1)" ]; then
    :  # only empty folders, left by an earlier clean
  elif [ -f build.ninja ]; then
    if ! command -v ninja >/dev/null 2>&1; then
      echo "ninja is not installed, and only ninja knows what the build made there"
    elif ! ninja -t targets all >/dev/null 2>&1; then
      echo "ninja cannot read its build.ninja, so what the build made there is not known"
    fi
  elif [ ! -f CMakeCache.txt ]; then
    echo "it holds neither CMakeCache.txt nor build.ninja, so it is not a build folder" \
         "CMake made, and what the build made there is not known"
  elif ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' CMakeCache.txt; then
    echo "CMake set it up for another generator than ninja, so what the build made there" \
         "is not known"
  elif [ -e .ninja_log ]; then
    echo "ninja built there, but its build.ninja is gone, so what it made is not known"
  fi  # else CMake stopped before writing build.ninja: only its own files are there
}

clean_here() {
  if [ -f build.ninja ]; then
    # Outputs the build made, also those of targets the project no longer has.
    ninja -t cleandead >/dev/null 2>&1
    ninja -t clean >/dev/null || echo "ninja could not clean $1: some of what it made is kept" >&2
    # Sources CMake wrote when it configured (a compiled-in picture, say).
    top=$(sed -n 's/^CMAKE_CACHEFILE_DIR:INTERNAL=//p' CMakeCache.txt)
    if [ -n "$top" ] && [ -f compile_commands.json ]; then
      sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' compile_commands.json |
        awk -v top="$top/" 'index($0, top) == 1 { print substr($0, length(top) + 1) }' |
        while IFS= read -r f; do [ ! -f "./$f" ] || rm -f "./$f"; done
    fi
  fi
  # The folders CMake made for the source's folders: its own files there, and each target's
  # moc folder and test lists.
  find . -path ./bin -prune -o -type f -name cmake_install.cmake -print |
    while IFS= read -r f; do
      d=${f%/*}
      [ ! -f "$d/CMakeLists.txt" ] || continue  # a source copied into the build folder
      rm -rf "$d/CMakeFiles" "$d/cmake_install.cmake" "$d/CTestTestfile.cmake"
      for g in "$d"/*_autogen "$d"/*\[[0-9]*\]_include.cmake "$d"/*\[[0-9]*\]_tests.cmake; do
        case $g in
          *_autogen) [ ! -d "$g" ] || rm -rf "$g" ;;
          *) [ ! -f "$g" ] || rm -f "$g" ;;
        esac
      done
    done
  rm -rf CMakeFiles
  rm -f CMakeCache.txt build.ninja .ninja_log .ninja_deps compile_commands.json \
        .qt/QtDeploySupport.cmake
  # What ctest writes; anything else in Testing/ is a user's.
  rm -f Testing/Temporary/LastTest.log Testing/Temporary/LastTestsFailed.log \
        Testing/Temporary/CTestCostData.txt
  # What make fuzz learnt, named by its digest; a fuzzer's reports (crash-*, ...) stay.
  digest=$(printf '[0-9a-f]%.0s' $(seq 40))
  for d in fuzz-work/*/corpus; do
    [ ! -d "$d" ] || find "$d" -maxdepth 1 -type f -name "$digest" -delete
  done
  find . -depth -type d -empty ! -path . -delete
}

status=0
# First every folder is looked at: a refusal anywhere removes nothing anywhere.
for arg in "$@"; do
  [ -n "$arg" ] || continue
  dir=$(spelled "$arg")
  [ -d "$dir" ] || continue
  why=$( (cd -P -- "$dir" && refusal) ) || why="it cannot be entered"
  if [ -n "$why" ]; then
    echo "make clean removes nothing: $dir: $why." >&2
    status=1
  fi
done
[ "$status" = 0 ] || exit 1

for arg in "$@"; do
  [ -n "$arg" ] || continue
  dir=$(spelled "$arg")
  [ -d "$dir" ] || continue
  (cd -P -- "$dir" && clean_here "$dir")
  [ -L "$dir" ] || rmdir -- "$dir" 2>/dev/null
  [ -d "$dir" ] || continue
  kept=$(cd -P -- "$dir" && find . ! -type d | sort)
  n=$(printf '%s\n' "$kept" | grep -c .)
  [ "$n" -gt 0 ] || continue
  echo "kept $n file(s) in $dir that the build did not make:"
  printf '%s\n' "$kept" | head -n 10 | while IFS= read -r f; do
    case $dir in
      /) printf '  /%s\n' "${f#./}" ;;
      *) printf '  %s/%s\n' "$dir" "${f#./}" ;;
    esac
  done
  [ "$n" -le 10 ] || echo "  and $((n - 10)) more"
done
exit 0
