#!/usr/bin/env bash
# Runs every benchmark and prints one table. Numbers come from this run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
echo "| measure                                      | value                              | goal             | met  |"
echo "|----------------------------------------------|------------------------------------|------------------|------|"
export QT_QPA_PLATFORM=offscreen
"$here/thread_bench" 10 500 2>/dev/null
"$here/worker_bench" 10 120 11 2>/dev/null
"$here/long_reply_bench" 2>/dev/null
"$here/startup_bench" 31 2>/dev/null
