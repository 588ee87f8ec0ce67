#!/usr/bin/env bash
# tools/install-deps with apt-get, sudo, npm, node and dpkg-query replaced by stubs that log their
# calls: --list prints the building and playing set and installs nothing, --tests --list adds
# the test tools, --tests takes the tests' npm packages and not the benchmarks' (--bench takes
# both), and package names as arguments install those alone.
set -uo pipefail
install_deps="$(cd "$(dirname "$0")/../.." && pwd)/tools/install-deps"
stubs=$(mktemp -d)
trap 'rm -rf "$stubs"' EXIT
calls="$stubs/calls"
for tool in apt-get sudo npm; do
  printf '#!/bin/sh\necho "%s $*" >>"%s"\n' "$tool" "$calls" >"$stubs/$tool"
done
# Every package reads as missing, unless named in $stubs/installed.
printf '#!/bin/sh\neval p=\\${$#}\ngrep -qx "$p" "%s/installed" 2>/dev/null && echo "install ok installed"\n' \
  "$stubs" >"$stubs/dpkg-query"
# Every npm package reads as missing.
printf '#!/bin/sh\nexit 0\n' >"$stubs/node"
chmod +x "$stubs"/*
export PATH="$stubs:$PATH"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
has() { grep -qxF "$2" <<<"$1"; }

build_tools=(cmake g++ libncurses-dev libsdl2-dev console-setup-linux librsvg2-bin)
test_tools=(libgtest-dev tmux faketime xvfb clang clang-format emscripten chromium dpkg-dev
  groff-base lintian desktop-file-utils appstream)

play=$("$install_deps" --list) || fail "--list exited with $?"
all=$("$install_deps" --tests --list) || fail "--tests --list exited with $?"
[ "$("$install_deps" --list --tests)" = "$all" ] || fail "--list --tests differs from --tests --list"
[ ! -s "$calls" ] || fail "--list ran: $(cat "$calls")"
for listing in "$play" "$all"; do
  bad=$(grep -vxE '[a-z0-9][a-z0-9+.-]+' <<<"$listing")
  [ -z "$bad" ] || fail "not one package a line: '$bad'"
  [ -z "$(sort <<<"$listing" | uniq -d)" ] || fail "a package twice: $(sort <<<"$listing" | uniq -d)"
done
for p in "${build_tools[@]}"; do
  has "$play" "$p" || fail "--list lacks $p"
  has "$all" "$p" || fail "--tests --list lacks $p"
done
for p in "${test_tools[@]}"; do
  ! has "$play" "$p" || fail "--list has the test tool $p"
  has "$all" "$p" || fail "--tests --list lacks $p"
done

# The npm packages: the browser tests' with --tests, the benchmarks' Lighthouse with --bench only.
root=$(dirname "$(dirname "$install_deps")")
for set in --tests --bench; do
  : >"$calls"
  "$install_deps" "$set" || fail "install-deps $set exited with $?"
  grep -qxF "npm ci --prefix $root/tests/web --no-audit --no-fund --loglevel=error" "$calls" ||
    fail "$set: no npm ci of tests/web: $(grep npm "$calls")"
  grep -q "^npm ci --prefix $root/bench/web " "$calls"
  benched=$?
  [ "$set" = --bench ] && [ $benched -ne 0 ] && fail "--bench: no npm ci of bench/web"
  [ "$set" = --tests ] && [ $benched -eq 0 ] && fail "--tests installed the benchmarks' npm packages"
done
[ "$("$install_deps" --bench --list)" = "$all" ] || fail "--bench --list differs from --tests --list"
: >"$calls"

# Named packages (tools/install-deps PACKAGE...): only the missing ones,
# and no npm.
echo cmake >"$stubs/installed"
"$install_deps" cmake emscripten || fail "install-deps cmake emscripten exited with $?"
grep -qE '^(sudo )?apt-get install .* emscripten$' "$calls" || fail "emscripten not installed: $(cat "$calls")"
! grep -q 'cmake\|^npm' "$calls" || fail "installed more than the missing name: $(cat "$calls")"
: >"$calls"
"$install_deps" cmake || fail "install-deps cmake exited with $?"
[ ! -s "$calls" ] || fail "an installed package installed again: $(cat "$calls")"
"$install_deps" --list cmake 2>/dev/null && fail "--list with package names was accepted"

exit $((failures > 0))
