#!/usr/bin/env bash
# Builds the emulated 32-bit Windows test machine, or reuses it.
#
#   scripts/vm32/build.sh        prints the machine's folder when it is ready
#
# This host's kernel runs no 32-bit code, so the release is run in a whole
# emulated x86-64 machine (qemu-system-x86_64, TCG): Debian 12 with Wine for
# 32-bit programs (wine32:i386 and its preloader), Xvfb, the zh_CN.UTF-8
# locale and the Song replacement font. The machine lives outside the work
# tree, in $LUMO_VM32_CACHE (default /var/cache/lumo-vm32): a kernel, its
# initramfs and an ext4 root image. It is rebuilt when missing or when its
# recipe (this script, the guest's init, the Wine session script) changed.
# Packages come from Debian's archive only. Run as root.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
cache=${LUMO_VM32_CACHE:-/var/cache/lumo-vm32}
mirror=http://deb.debian.org/debian
suite=bookworm

packages=(
  linux-image-amd64 initramfs-tools
  xvfb xauth x11-apps locales fonts-arphic-uming procps
  wine wine64
)
# Installed in the i386 architecture, at wine64's version.
packages_i386=(wine32 wine32-preloader)

recipe=$(cat "$here/build.sh" "$here/guest-init.sh" "$root/tools/wine/session.sh" | sha256sum | cut -c1-16)
if [[ -f $cache/recipe && $(cat "$cache/recipe") == "$recipe" && -f $cache/root.img ]]; then
  echo "$cache"
  exit 0
fi

log() { echo "vm32 build: $*" >&2; }
# One build at a time; a second caller waits and then finds the machine ready.
exec 8>"$cache.lock"
flock 8
if [[ -f $cache/recipe && $(cat "$cache/recipe") == "$recipe" && -f $cache/root.img ]]; then
  echo "$cache"
  exit 0
fi
log "building the machine in $cache (recipe $recipe)"
mkdir -p "$(dirname "$cache")"
work=$cache.build
tree=$work/tree

mounted=()
cleanup() {
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[$i]}" 2>/dev/null || true; done
  [[ -n ${binfmt_added:-} ]] && echo -1 >/proc/sys/fs/binfmt_misc/qemu-i386 2>/dev/null || true
}
trap cleanup EXIT

# The chroot's i386 install scripts run through qemu-i386 (this kernel runs no
# 32-bit code): register i386 ELF with binfmt_misc for the build's duration.
# F opens the interpreter now, so it works inside the chroot; P keeps argv[0].
binfmt_added=
if [[ ! -e /proc/sys/fs/binfmt_misc/register ]]; then
  mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
fi
if [[ ! -e /proc/sys/fs/binfmt_misc/qemu-i386 ]]; then
  printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:FP' \
    >/proc/sys/fs/binfmt_misc/register
  binfmt_added=1
fi

rm -rf "$work"
mkdir -p "$work"
log "debootstrap $suite (minbase)"
debootstrap --variant=minbase "$suite" "$tree" "$mirror" >"$work/debootstrap.log" 2>&1 \
  || { tail -20 "$work/debootstrap.log" >&2; exit 1; }

for m in proc sys dev dev/pts; do
  mount --bind "/$m" "$tree/$m"
  mounted+=("$tree/$m")
done
in_root() { chroot "$tree" env DEBIAN_FRONTEND=noninteractive LC_ALL=C "$@"; }

cat >"$tree/etc/apt/sources.list" <<SOURCES
deb $mirror $suite main
deb $mirror $suite-updates main
deb http://deb.debian.org/debian-security $suite-security main
SOURCES
echo 'zh_CN.UTF-8 UTF-8' >"$tree/etc/locale.gen"
# No kernel symlinks in /, the initramfs holds every storage driver.
printf 'do_symlinks = no\n' >"$tree/etc/kernel-img.conf"

log "installing ${packages[*]}"
in_root dpkg --add-architecture i386
in_root apt-get update -q >"$work/apt.log" 2>&1
in_root apt-get install -y -q --no-install-recommends "${packages[@]}" >>"$work/apt.log" 2>&1 \
  || { tail -20 "$work/apt.log" >&2; exit 1; }
version=$(in_root dpkg-query -W -f='${Version}' wine64)
log "installing ${packages_i386[*]} (i386, $version)"
in_root apt-get install -y -q --no-install-recommends "${packages_i386[@]/%/:i386=$version}" >>"$work/apt.log" 2>&1 \
  || { tail -20 "$work/apt.log" >&2; exit 1; }
in_root apt-get clean
in_root locale-gen >/dev/null

install -m 0755 "$here/guest-init.sh" "$tree/sbin/lumo-job-init"
echo lumo-vm32 >"$tree/etc/hostname"
printf '/dev/vda / ext4 rw 0 1\n' >"$tree/etc/fstab"

for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount "${mounted[$i]}"; done
mounted=()

kernel=$(ls "$tree"/boot/vmlinuz-* | head -1)
initrd=$(ls "$tree"/boot/initrd.img-* | head -1)
cp "$kernel" "$work/vmlinuz"
cp "$initrd" "$work/initrd.img"

size_mb=$(( $(du -smx "$tree" | cut -f1) + 1536 ))
log "making the root image (${size_mb} MiB)"
mkfs.ext4 -q -F -L lumo-root -d "$tree" "$work/root.img" "${size_mb}M"

# A 32-bit Wine prefix made once, in the machine itself, and kept in the image:
# each job then starts in seconds instead of a minute of wineboot.
log "preparing the 32-bit Wine prefix inside the machine"
job=$work/prefix-job
mkdir -p "$job/tools/wine"
cp "$root/tools/wine/session.sh" "$job/tools/wine/"
cat >"$job/run.sh" <<'JOB'
set -e
mkdir -p /var/lumo/build
LUMO_WINE_ARCH=win32 bash /job/tools/wine/session.sh start /var/lumo/build
LUMO_WINE_ARCH=win32 bash /job/tools/wine/session.sh stop /var/lumo/build
test -f /var/lumo/build/wineprefix/.lumo-ready
rm -rf /var/lumo/build/wine-session
JOB
LUMO_VM32_DIR=$work LUMO_VM32_WRITABLE_ROOT=1 bash "$here/run.sh" "$job" "$work/prefix-out" >&2

rm -rf "$tree" "$job"
echo "$recipe" >"$work/recipe"
rm -rf "$cache.old"
[[ -d $cache ]] && mv "$cache" "$cache.old"
mv "$work" "$cache"
rm -rf "$cache.old"
log "ready"
echo "$cache"
