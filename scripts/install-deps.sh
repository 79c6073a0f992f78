#!/usr/bin/env bash
# Installs, from Debian's archive, whatever this machine lacks to build, run and test Ekkora.
#   scripts/install-deps.sh              the build, the application and the tests
#   scripts/install-deps.sh sanitizers   the same and clang with its sanitizer runtimes (tsan.sh, fuzz.sh)
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config ccache
    juce-modules-source libfftw3-dev libcurl4-openssl-dev zlib1g-dev libpng-dev libjpeg-dev
    libasound2-dev libjack-jackd2-dev libfreetype-dev libfontconfig1-dev libx11-dev libxrandr-dev
    libxinerama-dev libxcursor-dev libxcomposite-dev libxext-dev libgl1-mesa-dev libgtk-3-dev
    libgtest-dev libgmock-dev libbenchmark-dev patch sordi lv2-dev libcpp-httplib-dev libqrencode-dev libzbar-dev
    xvfb xauth xdotool imagemagick python3 python3-xlib fonts-inter openbox xsettingsd
)

if [ "${1:-}" = "sanitizers" ]; then
    packages+=(clang libclang-rt-14-dev)
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
