#!/usr/bin/env bash
# The processor time of test suites with everything each one starts (the test program, its X server,
# clients, demo servers): each suite's command as ctest runs it, under a child subreaper that waits for
# every descendant, orphans too, and reads their user and system time. Run from a configured build.
#   bash scripts/test-census.sh OUTPUT SUITE...    (KAVEL_CENSUS_JOBS suites at once, default 4)
# OUTPUT gets one line a suite: name, user s, system s, wall s, exit code, cases run. Prefix it with
# taskset to keep it on given cores; the environment is the test phase's (scripts/run-tests.sh).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${KAVEL_BUILD_DIR:-$here/build}"
out="$(realpath -m "$1")"
shift
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export GLIBC_TUNABLES="${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.hugetlb=1"
export MALLOC_MMAP_THRESHOLD_=536870912 MALLOC_TRIM_THRESHOLD_=536870912 MALLOC_TOP_PAD_=67108864 LP_NUM_THREADS=0
# Each suite's working folder, environment and command, from ctest's own listing.
(cd "$build" && ctest -N -V) | python3 -c '
import re, shlex, sys, os
work = sys.argv[1]; tests = {}
for line in sys.stdin:
    m = re.match(r"^(\d+): Test command: (.*)$", line)
    if m: tests.setdefault(m[1], {})["cmd"] = shlex.split(m[2]); continue
    m = re.match(r"^(\d+): Working Directory: (.*)$", line)
    if m: tests[m[1]]["dir"] = m[2].strip(); continue
    m = re.match(r"^(\d+):  (\w+)=(?:set:)?(.*)$", line)
    if m: tests[m[1]].setdefault("env", []).append(m[2] + "=" + m[3]); continue
    m = re.match(r"^\s+Test\s+#(\d+): (\S+)", line)
    if m: tests[m[1]]["name"] = m[2]
for t in tests.values():
    with open(os.path.join(work, t["name"].replace("/", "__")), "w") as f:
        f.write("\n".join([t["dir"], "env"] + t.get("env", []) + t["cmd"]) + "\n")
' "$work"
# Runs one suite as a subreaper and prints its line.
cat > "$work/reap.py" <<'PY'
import ctypes, os, re, resource, sys, time
name, spec = sys.argv[1], sys.argv[2]
lines = open(spec).read().splitlines()
ctypes.CDLL(None).prctl(36, 1, 0, 0, 0)  # PR_SET_CHILD_SUBREAPER
start = time.monotonic()
log = open(spec + ".log", "w")
child = os.fork()
if child == 0:
    os.chdir(lines[0]); os.dup2(log.fileno(), 1); os.dup2(log.fileno(), 2)
    os.execvp(lines[1], lines[1:])
code = 0
while True:
    try: pid, status = os.wait()
    except ChildProcessError: break
    if pid == child: code = os.waitstatus_to_exitcode(status)
wall = time.monotonic() - start
use = resource.getrusage(resource.RUSAGE_CHILDREN)
cases = len(re.findall(r"^\[ +(?:OK|FAILED) +\] .*\(\d+ ms\)$", open(spec + ".log").read(), re.M))
print(f"{name} {use.ru_utime:.2f} {use.ru_stime:.2f} {wall:.2f} {code} {cases}", flush=True)
PY
: > "$out"
for suite in "$@"; do
  spec="$work/${suite//\//__}"
  if [ -f "$spec" ]; then echo "$suite $spec"; else echo "no such suite: $suite" >&2; fi
done | OUT="$out" xargs -P "${KAVEL_CENSUS_JOBS:-4}" -L 1 sh -c 'python3 "$0" "$1" "$2" >> "$OUT"' "$work/reap.py"
sort -k2 -rn "$out" -o "$out"
