#!/usr/bin/env bash
# Checks the build dependencies and, when run as root on a Debian machine,
# installs the missing ones; otherwise names the package that provides each.
# With the argument "clang" it also checks for clang++ (make asan, make fuzz).
set -u
missing=()
extra=()
command -v cmake >/dev/null 2>&1 || missing+=(cmake)
command -v g++ >/dev/null 2>&1 || missing+=(g++)
[ -e /usr/include/curses.h ] || [ -e /usr/include/ncursesw/curses.h ] || missing+=(libncurses-dev)
[ -e /usr/include/gtest/gtest.h ] || missing+=(libgtest-dev)
# make asan and make fuzz build with clang (its sanitizer runtimes and libFuzzer)
if [ "${1:-}" = clang ]; then command -v clang++ >/dev/null 2>&1 || missing+=(clang); fi
[ ${#missing[@]} -eq 0 ] && exit 0
# groff checks the manual pages in make test (skipped without it): set up
# with the rest on a fresh machine, never a reason to fail.
command -v groff >/dev/null 2>&1 || extra=(groff-base)
if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null 2>&1; then
  echo "installing: ${missing[*]} ${extra[*]:-}"
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" &&
    { [ -z "${extra[*]:-}" ] || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${extra[@]}" || :; } &&
    exit 0
fi
echo "missing build dependencies; install the Debian packages: ${missing[*]}" >&2
exit 1
