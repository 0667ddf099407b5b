#!/usr/bin/env bash
# Fails when a tracked text file of the work tree holds a line that git writes around a merge
# conflict (<<<<<<<, ||||||| or >>>>>>> at the start of a line, alone or before a blank), and
# names each such line. A line of seven = alone is left alone: Markdown underlines headings so.
#   usage: tests/check_conflict_markers.sh [DIR]   (the repository holding DIR; default: this one)
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
status=0
git grep -n -I -E '^(<{7}|\|{7}|>{7})( |$)' >&2 || status=$?
case $status in
  0) echo "${0##*/}: merge-conflict markers in tracked files (listed above)" >&2; exit 1 ;;
  1) ;;  # none found
  *) echo "${0##*/}: cannot search the tracked files of $PWD" >&2; exit 2 ;;
esac
