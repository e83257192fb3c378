#!/usr/bin/env bash
# Set-up and everyday commands, for a Debian 12 machine.
#   ./dev.sh run          build and start the utility
#   ./dev.sh test         build and run every test (normal build, then under sanitizers)
#   ./dev.sh bench        build and run the benchmarks
#   ./dev.sh screenshots  write a picture of each window to ./screenshots
# Missing Debian packages are installed first (as root, with apt-get).
set -euo pipefail
cd "$(dirname "$0")"

# What building and running the utility needs (Xvfb for a machine without a
# desktop, Qt's Wayland plugin for a session without X, as the README says).
# Building the tests and benchmarks needs GoogleTest and XTest as well; running
# the tests, the formatter, the sanitizer runtime and a headless weston.
packages=(cmake make clang qt6-base-dev qt6-serialport-dev qt6-wayland libgl-dev libxcb1-dev xvfb
          xauth)
testing_packages=(libgtest-dev libxcb-xtest0-dev)
test_packages=(clang-format libclang-rt-14-dev weston)

# install_missing [extra packages...]: the utility's packages and these.
install_missing() {
    local missing=()
    for package in "${packages[@]}" "$@"; do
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

# Runs a command with the sanitizers' settings; any report fails it.
sanitized() {
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
        LSAN_OPTIONS=suppressions="$PWD/tests/lsan.supp":print_suppressions=0 \
        UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$@"
}

# The test of Val under a decimal-comma locale needs one generated; a fresh
# Debian has none, and the test would only be skipped.
ensure_comma_locale() {
    locale -a 2>/dev/null | grep -qx 'de_DE.utf8' && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "dev.sh: the de_DE.UTF-8 locale is missing; run as root to generate it" >&2
        exit 1
    fi
    if ! dpkg-query -W -f='${Status}' locales 2>/dev/null | grep -q "ok installed"; then
        apt-get update -q
        DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends locales
    fi
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' >>/etc/locale.gen
    locale-gen
}

# build DIR TARGET [cmake options...]
build() {
    local dir=$1 target=$2
    shift 2
    CXX=clang++ cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
    cmake --build "$dir" -j "$(nproc)" --target "$target"
}

command=${1:-}
case "$command" in
run)
    install_missing
    build build dovrelle
    exec build/app/dovrelle
    ;;
test)
    install_missing "${testing_packages[@]}" "${test_packages[@]}"
    ensure_comma_locale
    find app bench framework reader tests tools wizard \( -name '*.cpp' -o -name '*.h' \) -print0 |
        xargs -0 clang-format --dry-run -Werror
    tools/include-direction.sh
    build build all -DBUILD_TESTING=ON
    ctest --test-dir build --output-on-failure -j 8
    # The same suite again under AddressSanitizer (leaks included) and
    # UndefinedBehaviorSanitizer; any report fails the run.
    build build-sanitize all -DBUILD_TESTING=ON -DDOVRELLE_SANITIZE=ON
    sanitized ctest --test-dir build-sanitize --output-on-failure -j 8
    # Then the sanitizer-built program once on a real X display: up to its
    # welcome window, then a click on its Close button (80 x 20 at 20,355 of the
    # 394-high content).
    log=build-sanitize/real-display.log
    if ! sanitized xvfb-run -a -s "-screen 0 1280x1024x24" \
        build-sanitize/tools/xclick/dovrelle-xclick "Dovrelle - Hello!" 60 29 -- \
        build-sanitize/app/dovrelle 2>"$log" || grep -qE "Sanitizer|runtime error" "$log"; then
        cat "$log" >&2
        echo "dev.sh: the sanitizer build failed on a real display" >&2
        exit 1
    fi
    ;;
bench)
    install_missing "${testing_packages[@]}"
    build build benchmarks -DBUILD_TESTING=ON
    exec build/bench/run_benchmarks.sh build
    ;;
screenshots)
    install_missing
    build build dovrelle-screenshots
    mkdir -p screenshots
    exec xvfb-run -a -s "-screen 0 1280x1024x24" build/tools/screenshots/dovrelle-screenshots screenshots
    ;;
*)
    sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'
    exit 2
    ;;
esac
