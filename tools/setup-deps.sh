#!/usr/bin/env bash
# Installs the Debian packages the build needs; costs nothing when they are all there.
set -euo pipefail

# bindfs and fuse3: a test runs the game on a real FUSE mount. clang and its runtimes (libFuzzer):
# the fuzz programs. clang-format: the one format `make test` holds the tree to.
packages=(g++ make cmake pkg-config python3 libsdl2-dev libfreetype-dev libpng-dev fonts-dejavu-core python3-pil
          googletest libgtest-dev libgmock-dev libbenchmark-dev
          bindfs fuse3
          clang libclang-rt-dev clang-format)

# Another install (the desktop's updater, a second terminal) may hold the package manager's locks for a
# while: wait this long for them instead of failing at once.
lock_wait_seconds=300
lock_poll_seconds=2
package_locks=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock
               /var/cache/apt/archives/lock)

# True while some process holds a lock on the file: its inode appears in /proc/locks. (The device is
# left out, since overlay file systems name it differently there; a stray match only costs a wait.)
lock_held() {
    [ -e "$1" ] || return 1
    grep -qE " [0-9a-f]+:[0-9a-f]+:$(stat -c %i "$1") " /proc/locks
}

wait_for_package_locks() {
    local deadline=$((SECONDS + lock_wait_seconds)) told=no lock
    for lock in "${package_locks[@]}"; do
        while lock_held "$lock"; do
            if [ "$SECONDS" -ge "$deadline" ]; then
                echo "Another install still holds $lock after ${lock_wait_seconds}s;" \
                     "try again when it is done." >&2
                exit 1
            fi
            if [ "$told" = no ]; then
                echo "Waiting for another install to finish (up to ${lock_wait_seconds}s)..."
                told=yes
            fi
            sleep "$lock_poll_seconds"
        done
    done
}

missing=()
for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Run as root: apt-get install -y ${missing[*]}" >&2
    exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
wait_for_package_locks
apt-get update -qq
# apt waits for the dpkg lock by itself, should another install take it between the update and here.
wait_for_package_locks
apt-get install -y -qq -o DPkg::Lock::Timeout="$lock_wait_seconds" "${missing[@]}"
