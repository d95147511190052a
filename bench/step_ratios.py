#!/usr/bin/python3
"""Times every step of the benchmarks in one or two build trees, side by side.

usage: step_ratios.py [--cpus 0,1] [--runs 5] [--lock PATH] [--programs P,...]
                      [--only REGEX] NEW_TREE [OLD_TREE]

Each tree is a build folder configured with KOVRA_BENCH=ON (its benchmark
programs in TREE/bench). Every benchmark function of each program runs on
its own, pinned to the given cores, at least --runs times a tree, the two
trees taking turns run by run (new then old, then old then new, so that
neither always runs second). Each run holds the cores' lock file only while
it runs, so that a developer who times on the same cores gets a turn between
runs; with no lock file there the runs go unlocked.

Before timing, each tree makes its sample drawings once, on the cores
--prepare-cpus names (the office and mixed drawings through ezdxf, and the
program's own binary DXF and DWG copies of them): the first time in a fresh
tree this takes about 10 minutes; afterwards the drawings are kept there.

It prints, per step: the median and the spread ((largest - smallest) /
median) of each tree, the new/old ratio with two trees and the full/quarter
ratio where the benchmark runs a full and a quarter drawing (each the
median of the runs' own ratios; for the regen benchmark, 1M lines against
100k, ten times as many), and the page faults and the peak against the
ASCII file where the benchmark reports them.

How long: one run of the five default programs takes about 3 minutes a
tree, so --runs 5 with two trees takes about 30 minutes (measured with the
machine's other cores busy; a step that follows one of a large peak rests
a few seconds first, see child_step.h), plus the first preparation of a
fresh tree.
--only picks the steps whose function name it finds, e.g. --only
'OpenDwg|SaveDwg' for the DWG steps.
"""
import argparse
import fcntl
import json
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

DEFAULT_PROGRAMS = ["large_drawing_bench", "open_save_bench", "regen_bench", "export_bench", "window_zoom_pan_bench"]

# The program and function that make and keep a program's sample files,
# run once before timing: the window benchmark reads the large-drawing
# benchmark's office drawing.
MAKE_DRAWINGS = ("large_drawing_bench", "^EzdxfReadfile/")
PREPARE = {"large_drawing_bench": MAKE_DRAWINGS, "window_zoom_pan_bench": MAKE_DRAWINGS}

# Functions that time nothing of the tree: ezdxf's time is read from a file.
SKIPPED = {"EzdxfReadfile"}

SIZES = {
    "large_drawing_bench": lambda args: ({"0": "full", "1": "quarter"}[args[0]], {"0": "mixed", "1": "office"}[args[1]]),
    "window_zoom_pan_bench": lambda args: ({"0": "full", "1": "quarter"}[args[0]], "office"),
    "regen_bench": lambda args: ({"1000000": "1M", "100000": "100k"}.get(args[0], args[0]), "lines"),
}

# The larger size of a benchmark and the smaller one its ratio is taken to.
SMALLER = {"full": "quarter", "1M": "100k"}

# The open-save benchmark times the save outside the benchmark's own time
# and prints both: the lines are read from its output.
PRINTED_STEP = re.compile(r"^(save|open)\s+(ASCII DXF|binary DXF|DWG)\s+([0-9.]+) s")

UNIT_SECONDS = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--cpus", default="0,1", help="cores the timed runs are pinned to")
    parser.add_argument("--prepare-cpus", default="4-7", help="cores the sample drawings are made on")
    parser.add_argument("--runs", type=int, default=5, help="runs of each step in each tree (at least 5)")
    parser.add_argument("--lock", help="lock file held during each run (default /work/locks/cpuNN for the cores)")
    parser.add_argument("--programs", help="benchmark programs, comma-separated, or 'all' (default: the five large ones)")
    parser.add_argument("--only", help="time only the steps (function names) this expression finds")
    parser.add_argument("--json", help="also write every sample to this file")
    parser.add_argument("trees", nargs="+", metavar="TREE", help="the new build tree, then the old one")
    options = parser.parse_args()
    if len(options.trees) > 2:
        parser.error("one or two build trees")
    if options.runs < 5:
        parser.error("a median needs at least 5 runs")
    if options.lock is None:
        default = "/work/locks/cpu" + re.sub(r"[^0-9]", "", options.cpus)
        options.lock = default if os.path.exists(default) else ""
    return options


def program_path(tree, program):
    return os.path.join(tree, "bench", program)


def chosen_programs(options):
    if options.programs and options.programs != "all":
        return options.programs.split(",")
    if options.programs != "all":
        return DEFAULT_PROGRAMS
    names = sorted(name for name in os.listdir(os.path.join(options.trees[0], "bench")) if name.endswith("_bench"))
    return [name for name in names if all(os.access(program_path(tree, name), os.X_OK) for tree in options.trees)]


def environment():
    env = dict(os.environ)
    env["QT_QPA_PLATFORM"] = "offscreen"
    return env


def functions_of(path, only):
    """The program's benchmark functions in the order it runs them."""
    listed = subprocess.run([path, "--benchmark_list_tests=true"], capture_output=True, text=True, check=True,
                            env=environment()).stdout.split()
    functions = []
    for name in listed:
        function = name.split("/")[0]
        if function in SKIPPED or function in functions:
            continue
        if only and not re.search(only, function):
            continue
        functions.append(function)
    return functions


def prepare(tree, programs, cpus):
    for maker, function in sorted({PREPARE[program] for program in programs if program in PREPARE}):
        print("making the sample drawings in %s ..." % tree, flush=True)
        subprocess.run(["taskset", "-c", cpus, program_path(tree, maker), "--benchmark_filter=" + function],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=environment(), check=True)


def run_locked(command, lock):
    if not lock:
        return subprocess.run(command, capture_output=True, text=True, env=environment())
    with open(lock, "a") as held:
        fcntl.flock(held, fcntl.LOCK_EX)
        try:
            return subprocess.run(command, capture_output=True, text=True, env=environment())
        finally:
            fcntl.flock(held, fcntl.LOCK_UN)


def step_key(program, name):
    """(program, step with its drawing, size) of a benchmark's reported name."""
    parts = name.split("/")
    args = [part for part in parts[1:] if ":" not in part and part != "manual_time"]
    function = parts[0]
    if program in SIZES and args:
        size, drawing = SIZES[program](args)
        return (program, function + " " + drawing, size)
    return (program, "/".join([function] + args), "")


def run_once(tree, program, function, options):
    """One run of a function: {key: {"seconds", "faults", "peak_x_file"}}."""
    with tempfile.NamedTemporaryFile(suffix=".json") as out:
        command = ["taskset", "-c", options.cpus, program_path(tree, program),
                   "--benchmark_filter=^%s(/|$)" % re.escape(function),
                   "--benchmark_out=" + out.name, "--benchmark_out_format=json"]
        finished = run_locked(command, options.lock)
        if finished.returncode != 0:
            print("  %s %s failed in %s: %s" % (program, function, tree, finished.stderr.strip()[-300:]), flush=True)
            return {}
        with open(out.name) as written:
            report = json.load(written)
    samples = {}
    if program == "open_save_bench":
        for line in finished.stdout.splitlines():
            match = PRINTED_STEP.match(line)
            if match:
                samples[(program, match.group(1) + " " + match.group(2), "")] = {"seconds": float(match.group(3))}
        return samples
    for entry in report.get("benchmarks", []):
        if entry.get("run_type", "iteration") != "iteration":
            continue
        key = step_key(program, entry["name"])
        if entry.get("error_occurred"):
            print("  %s failed in %s: %s" % (entry["name"], tree, entry.get("error_message", "")), flush=True)
            continue
        sample = {"seconds": entry["real_time"] * UNIT_SECONDS[entry.get("time_unit", "ns")]}
        for counter, field in (("page_faults", "faults"), ("peak_x_file", "peak_x_file")):
            if counter in entry:
                sample[field] = entry[counter]
        samples[key] = sample
    return samples


def load():
    return open("/proc/loadavg").read().split()[0]


def median(values):
    return statistics.median(values) if values else None


def spread(values):
    """In percent of the median."""
    middle = median(values)
    return 100.0 * (max(values) - min(values)) / middle if values and middle else None


def paired_ratio(upper, lower):
    """The median over the runs of one sample's seconds over the other's of
    the same run: a run times both sizes, and both trees, one after the
    other, so a slow stretch of the machine weighs on both sides of a
    ratio."""
    below = {sample["run"]: sample["seconds"] for sample in lower}
    return median([sample["seconds"] / below[sample["run"]] for sample in upper if below.get(sample["run"])])


def figure(value, form):
    return form % value if value is not None else "-"


def print_table(samples, trees, keys):
    two = len(trees) == 2
    header = "%-44s %-7s %9s %6s" % ("step", "size", "new s", "spread")
    if two:
        header += " %9s %6s %7s" % ("old s", "spread", "new/old")
    header += " %7s" % "f/q new"
    if two:
        header += " %7s" % "f/q old"
    header += " %10s" % "faults new"
    if two:
        header += " %10s" % "faults old"
    header += " %9s" % "peak/file"
    print(header)
    print("-" * len(header))

    def values(tree, key, field):
        return [s[field] for s in samples[tree].get(key, []) if field in s]

    for key in keys:
        program, step, size = key
        quarter = (program, step, SMALLER[size]) if size in SMALLER else None
        row = "%-44s %-7s" % ((program.replace("_bench", "") + " " + step)[:44], size)
        for tree in trees:
            seconds = values(tree, key, "seconds")
            row += " %9s %6s" % (figure(median(seconds), "%.4f"), figure(spread(seconds), "%.0f%%"))
        if two:
            row += " %7s" % figure(paired_ratio(samples[trees[0]].get(key, []), samples[trees[1]].get(key, [])), "%.3f")
        for tree in trees:
            ratio = paired_ratio(samples[tree].get(key, []), samples[tree].get(quarter, [])) if quarter else None
            row += " %7s" % figure(ratio, "%.2f")
        for tree in trees:
            row += " %10s" % figure(median(values(tree, key, "faults")), "%.0f")
        row += " %9s" % figure(median(values(trees[0], key, "peak_x_file")), "%.2f")
        print(row)


def main():
    options = parse_arguments()
    trees = [os.path.abspath(tree) for tree in options.trees]
    programs = chosen_programs(options)
    started = time.time()
    start_load = load()
    for tree in trees:
        prepare(tree, programs, options.prepare_cpus)
    samples = {tree: {} for tree in trees}
    keys = []
    for program in programs:
        for function in functions_of(program_path(trees[0], program), options.only):
            for run in range(options.runs):
                order = trees if run % 2 == 0 else list(reversed(trees))
                for tree in order:
                    for key, sample in run_once(tree, program, function, options).items():
                        sample["run"] = run
                        samples[tree].setdefault(key, []).append(sample)
                        if key not in keys:
                            keys.append(key)
            print("timed %s %s (%.0f s so far, load %s)" % (program, function, time.time() - started, load()),
                  flush=True)
    print()
    print("new: %s" % trees[0])
    if len(trees) == 2:
        print("old: %s" % trees[1])
    print("cores %s, %d runs a tree, load %s at the start and %s at the end, %.0f s" %
          (options.cpus, options.runs, start_load, load(), time.time() - started))
    print("spread = (largest - smallest) / median; new/old and f/q = median of each run's own ratio "
          "(regen's f/q: 1M / 100k lines, ten times the lines)")
    print()
    print_table(samples, trees, keys)
    if options.json:
        with open(options.json, "w") as out:
            json.dump({tree: {" ".join(key): values for key, values in by_key.items()}
                       for tree, by_key in samples.items()}, out, indent=1)


if __name__ == "__main__":
    sys.exit(main())
