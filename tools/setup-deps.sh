#!/usr/bin/env bash
# Installs the Debian packages the build needs; costs nothing when they are all there.
set -euo pipefail

packages=(g++ make cmake pkg-config python3 libsdl2-dev libfreetype-dev libpng-dev fonts-dejavu-core python3-pil
          googletest libgtest-dev libgmock-dev libbenchmark-dev)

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
apt-get update -qq
apt-get install -y -qq "${missing[@]}"
