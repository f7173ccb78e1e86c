#!/usr/bin/env bash
# Installs everything the builds and tests need, from Debian's packages.
# Idempotent and quiet; quick when everything is already present. Run as root.
set -euo pipefail

packages=(
  # builds
  cmake ninja-build g++ make file
  g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-win32
  # tests and benchmarks
  googletest libgtest-dev libbenchmark-dev clang libclang-rt-14-dev
  # the reference a benchmark compares our search with; never linked into the assistant
  libopencv-dev
  # Windows tests: 64-bit Wine on a virtual display, Chinese locale and font
  wine wine64 xvfb xauth locales fonts-arphic-uming
  # screenshots of the virtual display
  imagemagick
  # the release archive and the check of its executable's resources
  zip unzip icoutils
  # the notifications' TLS: the root certificates the release embeds, and the
  # real mail and web servers of the tests with their test authority
  ca-certificates openssl python3-aiosmtpd python3-trustme
  # the release's user guide as a page (pandoc) and its check (headless Chromium)
  pandoc chromium
  # the emulated 32-bit machine that runs the release (scripts/vm32/): this
  # host's kernel runs no 32-bit code; qemu-user-static runs the i386 install
  # scripts while the machine's root is built (scripts/vm32/build.sh
  # registers it with binfmt_misc for that time)
  qemu-system-x86 qemu-user-static debootstrap e2fsprogs
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q >/dev/null
  apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
fi

# Wine takes its ANSI code page from the Unix locale: zh_CN.UTF-8 gives 936.
if ! locale -a 2>/dev/null | grep -qi '^zh_CN\.utf-\?8$'; then
  echo "setup: generating the zh_CN.UTF-8 locale"
  sed -i 's/^# *\(zh_CN.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^zh_CN.UTF-8 UTF-8' /etc/locale.gen || echo 'zh_CN.UTF-8 UTF-8' >> /etc/locale.gen
  locale-gen >/dev/null
fi

# The TLS library of the Windows builds, from Debian's source package: built
# once per pinned version into /var/cache/lumo-mbedtls (scripts/mbedtls.sh).
bash "$(dirname "${BASH_SOURCE[0]}")/mbedtls.sh"

# The emulated 32-bit machine that the win32 layer runs the release in: built
# once (about 7 minutes on an idle machine), then reused while its recipe
# stays the same.
bash "$(dirname "${BASH_SOURCE[0]}")/vm32/build.sh" >/dev/null

echo "setup: all build and test tools present"
