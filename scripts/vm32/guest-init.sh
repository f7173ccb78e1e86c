#!/bin/sh
# The emulated machine's first and only process (the kernel's init=): mounts
# the job disk (/dev/vdb), runs its run.sh, keeps its output and exit code on
# that disk and powers the machine off. No service manager: a job needs a
# display and Wine, nothing else.
PATH=/usr/sbin:/usr/bin:/sbin:/bin
export PATH
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev 2>/dev/null
mkdir -p /dev/pts /dev/shm
mount -t devpts devpts /dev/pts
mount -t tmpfs tmpfs /dev/shm
mount -t tmpfs tmpfs /tmp
mount -t tmpfs tmpfs /run
ip link set lo up 2>/dev/null
hostname lumo-vm32
mkdir -p /job
if mount -t ext4 /dev/vdb /job; then
  mkdir -p /job/out
  echo "vm32: job started $(date -u +%T)" >/dev/console
  cd /job
  (HOME=/root LANG=C.UTF-8 /bin/bash /job/run.sh; echo $? >/job/out/status) </dev/null 2>&1 \
    | tee /job/out/job.log >/dev/console
  echo "vm32: job ended $(date -u +%T)" >/dev/console
  sync
  umount /job
else
  echo "vm32: no job disk" >/dev/console
fi
sync
echo o >/proc/sysrq-trigger
sleep 30
