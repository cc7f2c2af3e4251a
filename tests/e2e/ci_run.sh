#!/usr/bin/env bash
# .ci/run starts test.sh with CI=true whatever it was started with, so that a missing tool fails
# the run (the end-to-end tests and the fuzzer script skip only where CI is not set). Runs a copy
# of .ci/run beside a test.sh that writes down what it was given.
#
#   ci_run.sh REPOSITORY
set -euo pipefail

repository=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/.ci"
cp "$repository/.ci/run" "$work/.ci/run"
cat >"$work/test.sh" <<SCRIPT
#!/usr/bin/env bash
echo "CI=\${CI-unset}" >"$work/seen"
SCRIPT
chmod +x "$work/.ci/run" "$work/test.sh"

for given in unset "" false 0 true; do
    rm -f "$work/seen"
    if [ "$given" = unset ]; then
        env -u CI "$work/.ci/run"
    else
        CI=$given "$work/.ci/run"
    fi
    seen=$(cat "$work/seen" 2>/dev/null || echo "test.sh did not run")
    [ "$seen" = "CI=true" ] || { echo "FAIL: started with CI=$given, test.sh saw $seen" >&2; exit 1; }
done
echo "PASS"
