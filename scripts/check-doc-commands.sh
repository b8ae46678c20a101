#!/usr/bin/env bash
# Every test command README.md and docs/ name runs something: a `--gtest_filter=` given to a test
# program lists at least one case of that program, a `ctest -R` pattern matches at least one suite.
# A filter that matches nothing runs nothing and reports success, so a renamed case would otherwise
# leave a dead example behind. Usage: check-doc-commands.sh [build folder]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-${KAVEL_BUILD_DIR:-$here/build}}"
docs=("$here/README.md" "$here"/docs/*.md)
failed=0

# The documents' text with shell line continuations joined, so a command split over lines is one line.
joined() { sed -e ':a' -e '/\\$/{N;s/\\\n[[:space:]]*/ /;ba' -e '}' "$1"; }

for doc in "${docs[@]}"; do
  name="${doc#"$here"/}"
  while read -r program filter; do
    [ -n "$program" ] || continue
    exe="$build/tests/$program"
    if [ ! -x "$exe" ]; then
      echo "$name: $program (for --gtest_filter=$filter) is not built in $build/tests" >&2
      failed=1
      continue
    fi
    listed="$("$exe" --gtest_list_tests "--gtest_filter=$filter" 2>/dev/null | grep -c '^  ' || true)"
    if [ "$listed" -eq 0 ]; then
      echo "$name: $program --gtest_filter=$filter matches no test" >&2
      failed=1
    fi
  done < <(joined "$doc" | grep -oE 'build/tests/test_[A-Za-z0-9_]+[^`]*--gtest_filter=[^` ]+' |
    sed -E 's#^build/tests/(test_[A-Za-z0-9_]+).*--gtest_filter=([^` ]+)$#\1 \2#')

  while read -r pattern; do
    [ -n "$pattern" ] || continue
    count="$(cd "$build" && ctest -N -R "$pattern" | sed -n 's/^Total Tests: //p')"
    if [ "${count:-0}" -eq 0 ]; then
      echo "$name: ctest -R '$pattern' matches no suite" >&2
      failed=1
    fi
  done < <(joined "$doc" | grep -oE "ctest [^\`]*-R +('[^']+'|\"[^\"]+\"|[^ \`]+)" |
    sed -E "s/.*-R +//; s/^['\"]//; s/['\"]$//")
done

if [ "$failed" -ne 0 ]; then
  echo "a command the documents name runs nothing: mend the document or the test's name" >&2
  exit 1
fi
