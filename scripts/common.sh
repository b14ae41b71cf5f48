# Shared by scripts/test and scripts/stress (sourced): the environment of a test run and the two
# builds every run uses, a plain one and one with AddressSanitizer and UndefinedBehaviorSanitizer.
JOBS=$(nproc)
# The test programs wait on their in-process server, its threads and their timers about a third of
# the time: twice as many programs as cores keep the cores busy. The cap keeps a big machine's
# sanitized programs within its memory.
TEST_JOBS=$((2 * JOBS))
[ "$TEST_JOBS" -le 16 ] || TEST_JOBS=16
export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_DISABLE_SANDBOX=1
# The app's own Chromium switches (platform::kChromiumFlags).
export QTWEBENGINE_CHROMIUM_FLAGS="--no-sandbox --disable-gpu --disable-background-networking --no-zygote"
# A developer machine with ccache reuses objects across clones and worktrees; CI has none and builds plainly.
LAUNCHER=()
# Precompiled headers are cached too once ccache ignores their time stamps and the macros they define.
if command -v ccache >/dev/null 2>&1; then
  LAUNCHER=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
fi

# The benchmarks are built optimised by scripts/bench in their own folder, not here.
build_plain() {
  echo "== build"
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g1" -DQORV_BENCH=OFF "${LAUNCHER[@]}" >/dev/null
  cmake --build build -j "$JOBS"
}

build_sanitized() {
  echo "== build (address and undefined-behaviour sanitizers)"
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" \
        -DQORV_SANITIZE=ON -DQORV_BENCH=OFF "${LAUNCHER[@]}" >/dev/null
  cmake --build build-asan -j "$JOBS"
}

# For the sanitizer build's test programs only.
sanitizer_env() {
  # QtWebEngine's bundled Chromium frees with a mismatched delete inside its own library whenever a
  # page goes; that check is switched off, every other one stays. Leak checks run at each test
  # program's exit; lsan.supp names the few third-party libraries that keep memory for good.
  # Freed memory is held back from reuse up to 32 MB rather than 256: a use after free within a
  # screen's life is still caught, and the screen checks, which grab whole windows over and over,
  # spend a third less time mapping and unmapping pages and half the memory.
  export ASAN_OPTIONS="new_delete_type_mismatch=0:detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=0:quarantine_size_mb=32"
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
}

# Every test must be nameable on a command line to rerun it: plain ASCII, no printed parameter
# bytes or addresses, and short. Run inside a build folder.
check_test_names() {
  local bad
  bad=$(ctest -N 2>/dev/null | sed -n 's/^ *Test *#[0-9]*: //p' \
        | LC_ALL=C awk '!/^[A-Za-z0-9_\/.]+$/ || length($0) > 160')
  if [ -n "$bad" ]; then
    echo "test names that cannot be rerun by name:" >&2
    echo "$bad" | cut -c1-200 >&2
    return 1
  fi
}

# A red run's own output is long (every failing program's whole log), and a reader often sees only
# its tail. So after a red run, run inside its build folder, the lines that say why each failed
# program failed are printed again, last.
why_failed() {
  local log=Testing/Temporary/LastTest.log failed=Testing/Temporary/LastTestsFailed.log
  [ -f "$log" ] && [ -f "$failed" ] || return 0
  echo "== why they failed"
  awk -F'\n' '
    FNR == NR { sub(/^[0-9]+:/, ""); bad[$0] = 1; next }
    /^[0-9]+\/[0-9]+ Testing: / { name = $0; sub(/^[0-9]+\/[0-9]+ Testing: /, "", name); inside = 0; next }
    /^Output:$/ { inside = 1; shown = 0; next }
    /^<end of output>$/ { inside = 0; next }
    inside && (name in bad) && shown < 40 &&
    /Failure$|^\[  FAILED  \]|Expected|Which is|Value of|Actual|looks otherwise|check:|ERROR: AddressSanitizer|runtime error|^SUMMARY:|LeakSanitizer|Segmentation|Aborted|terminate called/ {
      if (shown == 0) print "-- " name
      print "   " substr($0, 1, 400); shown++
    }' "$failed" "$log"
}
