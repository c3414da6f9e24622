#!/usr/bin/env bash
# scripts/skipped-tests after a CTest run of a small project: every skipped test is named with its
# reason, whichever way CTest was told of the skip (an exit status, a regular expression, a
# GoogleTest skip as gtest_discover_tests registers it); tests that ran are not named.
# Usage: skipped_tests_test.sh SOURCE_DIR
set -uo pipefail
root=$1
script=$root/scripts/skipped-tests
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "skipped_tests_test: $*" >&2; status=1; }

cat >"$work/CMakeLists.txt" <<'EOF'
cmake_minimum_required(VERSION 3.16)
project(skips NONE)
enable_testing()
add_test(NAME by_status COMMAND sh -c "echo 'first line'; echo 'skip (by_status): no terminal'; exit 77")
set_tests_properties(by_status PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME by_expression COMMAND sh -c "echo 'NOT HERE: no scheduler'")
set_tests_properties(by_expression PROPERTIES SKIP_REGULAR_EXPRESSION "NOT HERE")
add_test(NAME Suite.Case COMMAND sh -c
  "echo '[ RUN      ] Suite.Case'; echo 'case_test.cc:12: Skipped'; echo 'root may write a mode-0444 file'; echo '[  SKIPPED ] Suite.Case (0 ms)'")
set_tests_properties(Suite.Case PROPERTIES SKIP_REGULAR_EXPRESSION "\\[  SKIPPED \\]")
add_test(NAME passes COMMAND sh -c "echo 'skip (passes): a word in the output only'")
set_tests_properties(passes PROPERTIES SKIP_RETURN_CODE 77)
add_test(NAME exits_77_unregistered COMMAND sh -c "exit 77")
EOF
cmake -S "$work" -B "$work/build" >/dev/null || { fail "the project did not configure"; exit 1; }
ctest --test-dir "$work/build" -j 2 --output-junit "$("$script" --report "$work/build")" \
  >"$work/ctest.out" 2>&1 # exits_77_unregistered fails

"$script" "$work/build" release | sort >"$work/got"
sort >"$work/expected" <<'EOF'
skipped  release test by_status: skip (by_status): no terminal
skipped  release test by_expression: NOT HERE: no scheduler
skipped  release test Suite.Case: root may write a mode-0444 file
EOF
diff -u "$work/expected" "$work/got" >&2 || fail "not every skip with its reason"

# A build without a run: nothing, and no error.
mkdir "$work/empty"
out=$("$script" "$work/empty" asan) || fail "a build without a run fails"
[ -z "$out" ] || fail "a build without a run: $out"
exit $status
