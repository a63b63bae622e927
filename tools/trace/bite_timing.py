#!/usr/bin/env python3
"""Distribution of when the cats are seen to bite, against the notes' chart times.

Reads a trace written by `mivocats --trace FILE` and, for every note eaten in
play, the difference (bite - chart time) in milliseconds, where the bite is the
"bite" line a cat writes when its jaws close on a note and, in traces without
those lines, the "eaten" line (the note vanishing into the mouth).

    tools/trace/bite_timing.py run.trace.jsonl
"""
import json
import statistics
import sys


def main(path):
    bites, eaten = [], []
    with open(path, encoding="utf-8") as trace:
        for line in trace:
            event = json.loads(line)
            name = event.get("event")
            if name not in ("bite", "eaten") or event.get("long"):
                continue
            if event.get("clock") is None or event.get("noteMs") is None:
                continue
            delta = event["clock"] * 1000.0 - event["noteMs"]
            (bites if name == "bite" else eaten).append(delta)
    for label, values in (("bite", bites), ("eaten", eaten)):
        if not values:
            continue
        values.sort()
        q = statistics.quantiles(values, n=20) if len(values) > 1 else values * 19
        print(f"{label}: {len(values)} short notes, (time - chart time) ms: "
              f"min {values[0]:.1f}  p5 {q[0]:.1f}  median {statistics.median(values):.1f}  "
              f"p95 {q[18]:.1f}  max {values[-1]:.1f}")
    if not bites and not eaten:
        print("no eaten short notes in the trace", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1]))
