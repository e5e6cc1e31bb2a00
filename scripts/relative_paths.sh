#!/bin/sh
# relative_paths.sh SOURCE_DIR COMPILER ARGUMENT...
# The release tree's compiler launcher: runs the compiler (or the next launcher) with every
# path under SOURCE_DIR written relative to the folder it runs in, the build folder. clang 14
# leaves the folder maps out of the names it gives lambdas in the debug information, which
# would put the checkout's place into the programs' build ids; relative paths are the same in
# every checkout.
src=$1
shift
n=$#
while [ "$n" -gt 0 ]; do
  arg=$1
  shift
  n=$((n - 1))
  case $arg in
    "$src"/*) arg=$(realpath -m --relative-to=. "$arg") ;;
    -I"$src"/*) arg=-I$(realpath -m --relative-to=. "${arg#-I}") ;;
  esac
  set -- "$@" "$arg"
done
exec "$@"
