#!/usr/bin/env bash
# Builds the TLS library of the Windows builds, mbedTLS, from Debian's source
# package of the version in tools/mbedtls/version.txt (the one place it is
# pinned), for the i686 and the x86_64 MinGW-w64 toolchains: static libraries
# only, no programs, no tests. Nothing of it enters git: the source is fetched
# with apt-get (checked against the archive's signatures) and the libraries
# land in /var/cache/lumo-mbedtls/<version>-<recipe>/<arch>/{include,lib},
# where the project's CMake finds them (cmake/LumoMbedTLS.cmake); <recipe> is
# the start of this script's SHA-256, so a changed recipe builds anew. A
# folder already built is reused. Run as root, from scripts/setup.sh.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
version=$(tr -d ' \n' <"$root/tools/mbedtls/version.txt")
upstream=${version%-*}
recipe=$(sha256sum "${BASH_SOURCE[0]}" | cut -c1-8)
cache=${LUMO_MBEDTLS_CACHE:-/var/cache/lumo-mbedtls}/$version-$recipe
arches=(i686 x86_64)

built() { [[ -f $cache/$1/lib/libmbedtls.a && -f $cache/$1/include/mbedtls/version.h ]]; }

todo=()
for arch in "${arches[@]}"; do built "$arch" || todo+=("$arch"); done
((${#todo[@]})) || exit 0

# Debian's source packages: a deb-src entry beside each binary entry of the
# archive, with the same URIs, suites, components and key.
sources=/etc/apt/sources.list.d/debian.sources
src_list=/etc/apt/sources.list.d/lumo-debian-src.sources
if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
  sed 's/^Types: deb$/Types: deb-src/' "$sources" >"$src_list"
  apt-get update -q >/dev/null
fi
if ! apt-cache showsrc mbedtls 2>/dev/null | grep -qx "Version: $version"; then
  apt-get update -q >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
(cd "$work" && apt-get source -q --download-only "mbedtls=$version" >/dev/null 2>&1)
mkdir "$work/src"
tar -xzf "$work/mbedtls_$upstream.orig.tar.gz" -C "$work/src" --strip-components=1
src=$work/src
[[ -f $src/CMakeLists.txt ]] || { echo "mbedtls: no source tree in the package" >&2; exit 1; }

# Windows XP's msvcrt.dll has no _vsnprintf_s, which the library's own
# snprintf for Windows would import: it uses the C library's instead.
xp_flags="-DMBEDTLS_PLATFORM_SNPRINTF_MACRO=snprintf -DMBEDTLS_PLATFORM_VSNPRINTF_MACRO=vsnprintf"

for arch in "${todo[@]}"; do
  case $arch in
    i686) toolchain=$root/cmake/toolchain-mingw-i686.cmake ;;
    x86_64) toolchain=$root/cmake/toolchain-mingw-x86_64.cmake ;;
  esac
  echo "setup: building mbedTLS $version for $arch"
  rm -rf "$cache/$arch"
  cmake -S "$src" -B "$work/build-$arch" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$cache/$arch" \
        -DENABLE_PROGRAMS=OFF -DENABLE_TESTING=OFF -DMBEDTLS_FATAL_WARNINGS=OFF \
        "-DCMAKE_C_FLAGS=$xp_flags" \
        -DUSE_STATIC_MBEDTLS_LIBRARY=ON -DUSE_SHARED_MBEDTLS_LIBRARY=OFF >/dev/null
  nice cmake --build "$work/build-$arch" >/dev/null
  cmake --install "$work/build-$arch" >/dev/null
  built "$arch" || { echo "mbedtls: $arch build left no library" >&2; exit 1; }
done
