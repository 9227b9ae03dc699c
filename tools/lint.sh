#!/usr/bin/env bash
# Fails on a source file that clang-format would change, or a shell script
# that shellcheck finds fault with.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
git ls-files -z '*.sh' .ci/run | xargs -0 shellcheck -x
echo "formatting and shell scripts are clean"
