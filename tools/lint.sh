#!/usr/bin/env bash
# Fails on a source file that clang-format would change, on a shell script
# that shellcheck finds fault with, or on a CMake file that cmake-lint finds
# fault with (indentation among the rest). .cmake-format.json sets the CMake files'
# indent and width and turns off two conventions the project does not follow:
# upper-case names for a folder's variables (C0103) and a COMMENT in every
# custom command (C0113), whose comment stands above it instead.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror
git ls-files -z '*.sh' .ci/run | xargs -0 shellcheck -x
git ls-files -z '*CMakeLists.txt' '*.cmake' | xargs -0 cmake-lint --suppress-decorations
echo "formatting, shell scripts and CMake files are clean"
