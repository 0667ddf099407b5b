# Sourced by the table checks: check_generated COMMITTED GENERATED GENERATOR [--update] compares a
# freshly generated table with the committed one, its "// Sources:" line aside, and notes a change
# in the sources' versions alone; with --update it writes the committed file instead.
check_generated() {
  local committed=$1 generated=$2 generator=$3 mode=${4:-}
  if [ "$mode" = --update ]; then
    cp "$generated" "$committed"
    echo "$committed written"
    return 0
  fi
  if ! diff -u <(grep -v '^// Sources:' "$committed") <(grep -v '^// Sources:' "$generated"); then
    echo "$committed is not what $generator generates" >&2
    return 1
  fi
  if ! diff <(grep '^// Sources:' "$committed") <(grep '^// Sources:' "$generated") >/dev/null; then
    echo "note: $committed was generated from other versions of its sources (same tables):" >&2
    diff <(grep '^// Sources:' "$committed") <(grep '^// Sources:' "$generated") >&2 || true
  fi
  echo "$committed is up to date"
}
