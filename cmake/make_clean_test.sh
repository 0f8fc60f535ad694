#!/bin/sh
# `make clean` removes what the build made and keeps, and names, what a user put in the
# build folder, however the folder is spelled. Runs the real Makefile, from a copy of its
# folder, against throw-away build folders made by ninja.
set -eu
src=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
s=$tmp/s
mkdir -p "$s/cmake"
cp "$src/Makefile" "$s/" && cp "$src/cmake/clean_build.sh" "$s/cmake/"
clean() { (cd "$s" && make -s clean BENCH_DIR= FUZZ_DIR= "$@"); }

# A fuzzer's report stays too; what it learnt goes.
digest=da39a3ee5e6b4b0d3255bfef95601890afd80709
user="bin/Templates/mine.ept bin/a.SET tmp/mine.txt Testing/notes.txt programmer/notes.txt
      fuzz-work/fuzz_x/crash-$digest"
# fake_build DIR: what a configure, a build and a test run leave, and what a user saved.
fake_build() {
  b=$1
  mkdir -p "$b/bin/Templates" "$b/programmer/CMakeFiles" "$b/programmer/x_autogen" "$b/tmp" \
    "$b/Testing/Temporary" "$b/CMakeFiles/test-tmp/shots" "$b/.qt" \
    "$b/fuzz-work/fuzz_x/corpus"
  printf 'rule make\n  command = touch $out\nbuild bin/pelmo programmer/x.o bin/dropped: make\n' \
    >"$b/build.ninja"
  (cd "$b" && ninja >/dev/null) && sed -i 's| bin/dropped||' "$b/build.ninja"  # since dropped
  abs=$(cd "$b" && pwd -P)
  printf 'CMAKE_CACHEFILE_DIR:INTERNAL=%s\nCMAKE_GENERATOR:INTERNAL=Ninja\n' "$abs" \
    >"$b/CMakeCache.txt"
  printf '[\n{\n  "file": "%s/programmer/logo.cpp",\n}\n]\n' "$abs" >"$b/compile_commands.json"
  for f in CMakeFiles/x cmake_install.cmake CTestTestfile.cmake programmer/cmake_install.cmake \
           programmer/CMakeFiles/y.o programmer/x_autogen/deps "programmer/x_test[1]_include.cmake" \
           programmer/logo.cpp Testing/Temporary/LastTest.log CMakeFiles/test-tmp/shots/a.png \
           .qt/QtDeploySupport.cmake fuzz-work/fuzz_x/corpus/$digest $user; do
    touch "$b/$f"
  done
}

# Every spelling, and names that are patterns to find or the shell, clean the same way; a
# folder those patterns would match stays whole.
mkdir -p "$s/bx" "$s/bzz" && touch "$s/bx/CMakeCache.txt" "$s/bzz/cmake_install.cmake"
while IFS='|' read -r dir spelling; do
  fake_build "$s/$dir"
  out=$(clean BUILD="$spelling" </dev/null) || { echo "$spelling: make clean failed: $out"; exit 1; }
  named=$spelling && while [ "${named%/}" != "$named" ]; do named=${named%/}; done
  left=$(cd "$s/$dir" 2>/dev/null && find . ! -type d | sed "s|^\.|$named|" | sort || echo none)
  [ "$left" = "$(for f in $user; do echo "$named/$f"; done | sort)" ] &&
    [ "$(echo "$out" | sed -n 's/^  //p' | sort)" = "$left" ] &&
    [ -f "$s/bx/CMakeCache.txt" ] && [ -f "$s/bzz/cmake_install.cmake" ] ||
    { echo "$spelling: kept $left, said $out"; exit 1; }
  (cd "$s/$dir" && rm $user)
  clean BUILD="$spelling" </dev/null >/dev/null
  [ ! -e "$s/$dir" ] || { echo "$spelling: an empty build folder was kept"; exit 1; }
done <<EOF
build|build//
build|./build//
build|$s/build/
b[x]|b[x]
my b|my b/
b*?|./b*?
EOF

# When a folder's build cannot be told apart, nothing is removed from any folder.
fake_build "$tmp/b"
mkdir -p "$tmp/odd" "$tmp/make" && touch "$tmp/odd/notes.txt" "$tmp/make/Makefile"
printf 'CMAKE_GENERATOR:INTERNAL=Unix Makefiles\n' >"$tmp/make/CMakeCache.txt"
for other in "$tmp/odd" "$tmp/make"; do
  if out=$(clean BUILD="$tmp/b" BENCH_DIR="$other" 2>&1); then
    echo "$other: cleaned what it cannot tell"; exit 1
  fi
  echo "$out" | grep -qF "make clean removes nothing: $other: " || { echo "no reason: $out"; exit 1; }
  [ -f "$tmp/b/build.ninja" ] && [ -f "$other/CMakeCache.txt" -o -f "$other/notes.txt" ] ||
    { echo "$other: removed files while refusing"; exit 1; }
done
# A build made inside the source: its source folders hold CMake's files, and stay whole.
i=$tmp/in && mkdir -p "$i/sub"
touch "$i/CMakeLists.txt" "$i/CMakeCache.txt" "$i/sub/cmake_install.cmake" "$i/sub/a.cpp"
! clean BUILD="$i" 2>/dev/null &&
  [ -f "$i/sub/a.cpp" ] && [ -f "$i/CMakeCache.txt" ] || { echo "the source was cleaned"; exit 1; }
