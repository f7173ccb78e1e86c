#!/usr/bin/env bash
# Runs one job in the emulated 32-bit test machine and brings its results out.
#
#   scripts/vm32/run.sh [--timeout SECONDS] JOB_DIR OUT_DIR
#
# JOB_DIR must hold run.sh; the machine boots, runs `bash run.sh` in a copy
# of JOB_DIR (mounted at /job) and powers off. Whatever the job wrote to
# /job/out is copied to OUT_DIR: job.log (its output), status (its exit code)
# and its own files. Exits with the job's exit code. The job travels on a
# small ext4 image of its own; the machine's root image is never changed
# (qemu keeps the writes of a run aside and drops them). The machine's
# console is kept in OUT_DIR/console.log.
#
# One machine at a time on this host: a second call waits for the first.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
timeout=1800
if [[ ${1:-} == --timeout ]]; then
  timeout=${2:?--timeout needs seconds}
  shift 2
fi
job=$(cd "${1:?usage: run.sh [--timeout SECONDS] JOB_DIR OUT_DIR}" && pwd)
out=$(realpath -m "${2:?usage: run.sh [--timeout SECONDS] JOB_DIR OUT_DIR}")
[[ -f $job/run.sh ]] || { echo "vm32: $job/run.sh missing" >&2; exit 2; }

vm=${LUMO_VM32_DIR:-$(bash "$here/build.sh")}
cache=${LUMO_VM32_CACHE:-/var/cache/lumo-vm32}
# TCG loads both of this host's cores: never two machines at once.
exec 9>"$cache.run.lock"
flock 9

scratch=$(mktemp -d /var/tmp/lumo-vm32-job.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
# Room for the results: screenshots, logs, test reports.
size_mb=$(( $(du -sm "$job" | cut -f1) + 512 ))
mkfs.ext4 -q -F -L lumo-job -d "$job" "$scratch/job.img" "${size_mb}M" >/dev/null

root_drive="file=$vm/root.img,format=raw,if=virtio,cache=unsafe"
[[ -n ${LUMO_VM32_WRITABLE_ROOT:-} ]] || root_drive+=",snapshot=on"

mkdir -p "$out"
echo "vm32: booting for $(basename "$job") ($(date -u +%T))" >&2
started=$SECONDS
# smap=off: with -cpu max alone, qemu 7.2's TCG faults on the 32-bit return
# from Wine's system-call path and the guest kernel oopses.
status=0
timeout --kill-after=10 "$timeout" qemu-system-x86_64 \
  -machine q35 -accel tcg,thread=multi -cpu max,smap=off -smp 2 -m 4096 \
  -display none -no-reboot -serial "file:$out/console.log" -monitor none \
  -kernel "$vm/vmlinuz" -initrd "$vm/initrd.img" \
  -append "root=/dev/vda rw rootfstype=ext4 console=ttyS0 quiet loglevel=3 panic=-1 init=/sbin/lumo-job-init" \
  -drive "$root_drive" \
  -drive "file=$scratch/job.img,format=raw,if=virtio,cache=unsafe" \
  -nic none </dev/null || status=$?
if ((status == 124 || status == 137)); then
  echo "vm32: the machine did not power off within ${timeout}s" >&2
fi

rm -rf "$scratch/out"
debugfs -R "rdump /out $scratch" "$scratch/job.img" >/dev/null 2>&1 || true
if [[ -d $scratch/out ]]; then
  cp -a "$scratch/out/." "$out/"
fi
echo "vm32: machine off after $((SECONDS - started)) s" >&2
[[ -f $out/status ]] || { echo "vm32: the job left no exit code (see $out/console.log)" >&2; exit 1; }
exit "$(cat "$out/status")"
