#!/usr/bin/env bash
# Builds SDL2 for the browser from the distribution's own source package, into FOLDER/install.
# The source comes through a private apt configuration (a deb-src line for this system's release
# in a folder of its own), so the system's apt sources stay untouched. A finished build is kept:
# a second run does nothing.
#   web/sdl2.sh FOLDER
set -euo pipefail
folder=$(realpath -m "${1:?usage: web/sdl2.sh FOLDER}")
[ -f "$folder/install/lib/libSDL2.a" ] && exit 0
mkdir -p "$folder/apt/lists/partial" "$folder/apt/cache/archives/partial" "$folder/source"

. /etc/os-release
release=${VERSION_CODENAME:?no release codename in /etc/os-release}
# The mirror this system already uses for the release's binary packages.
uri=""
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] || continue
  uri=$(awk -v rel="$release" '
    /^URIs:/ { u = $2 } /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == rel) found = 1 }
    /^$/ { if (found && u != "") { print u; done = 1; exit } found = 0; u = "" }
    END { if (!done && found && u != "") print u }' "$f")
  [ -n "$uri" ] && break
done
if [ -z "$uri" ] && [ -f /etc/apt/sources.list ]; then
  uri=$(awk -v rel="$release" '$1 == "deb" && $0 ~ " " rel " " { for (i = 2; i <= NF; i++) if ($i ~ /^[a-z]+:\/\//) { print $i; exit } }' /etc/apt/sources.list)
fi
uri=${uri:-http://deb.debian.org/debian}
echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $release main" >"$folder/apt/sources.list"

apt_private=(-o "Dir::Etc::SourceList=$folder/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
  -o "Dir::State::Lists=$folder/apt/lists" -o "Dir::Cache=$folder/apt/cache" -o Debug::NoLocking=1)
if ! ls "$folder"/source/libsdl2-*/CMakeLists.txt >/dev/null 2>&1; then
  echo "web: fetching the libsdl2 source package from $uri ($release)"
  apt-get "${apt_private[@]}" -qq update
  (cd "$folder/source" && apt-get "${apt_private[@]}" -qq source libsdl2 >/dev/null)
fi
src=$(dirname "$(ls "$folder"/source/libsdl2-*/CMakeLists.txt | head -n 1)")

echo "web: building SDL2 for the browser from $(basename "$src")"
emcmake cmake -S "$src" -B "$folder/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DCMAKE_INSTALL_PREFIX="$folder/install" >"$folder/configure.log"
cmake --build "$folder/build" >"$folder/build.log"
cmake --install "$folder/build" >/dev/null
