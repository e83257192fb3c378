#!/usr/bin/env bash
# Set-up and everyday commands, for a Debian 12 machine.
#   ./dev.sh run          build and start the utility
#   ./dev.sh test         build and run every test (normal build, then under sanitizers)
#   ./dev.sh bench        build and run the benchmarks
#   ./dev.sh screenshots  write a picture of each window to ./screenshots
# Missing Debian packages are installed first (as root, with apt-get).
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake make clang clang-format libclang-rt-14-dev qt6-base-dev qt6-serialport-dev libgtest-dev
          libgl-dev xvfb xauth libxcb1-dev)

install_missing() {
    local missing=()
    for package in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" ||
            missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "dev.sh: these packages are missing; run as root to install them: ${missing[*]}" >&2
        exit 1
    fi
    echo "dev.sh: installing ${missing[*]}"
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# build DIR [cmake options...]
build() {
    local dir=$1
    shift
    CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j "$(nproc)"
}

command=${1:-}
case "$command" in
run)
    install_missing
    build build
    exec build/app/dovrelle
    ;;
test)
    install_missing
    find app bench framework reader tests tools wizard \( -name '*.cpp' -o -name '*.h' \) -print0 |
        xargs -0 clang-format --dry-run -Werror
    build build
    ctest --test-dir build --output-on-failure -j 8
    # The same suite again under AddressSanitizer (leaks included) and
    # UndefinedBehaviorSanitizer; any report fails the run.
    build build-sanitize -DDOVRELLE_SANITIZE=ON
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
        LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp":print_suppressions=0 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        ctest --test-dir build-sanitize --output-on-failure -j 8
    ;;
bench)
    install_missing
    build build
    exec build/bench/run_benchmarks.sh build
    ;;
screenshots)
    install_missing
    build build
    mkdir -p screenshots
    exec xvfb-run -a -s "-screen 0 1280x1024x24" build/tools/screenshots/dovrelle-screenshots screenshots
    ;;
*)
    sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
