"""Key to screen: the time from a key pressed through XTEST to the first new
pixels of the window that should show it (its first XDamage rectangle outside
the areas that change by themselves), for each of several programs on one X
display, in alternating rounds so that the machine's load falls on all alike.

    python3 key_to_screen.py ROUNDS KEYS_PER_ROUND NAME=TITLE=COMMAND...

Each program is started afresh for each round (COMMAND is split on spaces),
its visible window titled TITLE is measured with the characters of $KEYS
typed cyclically, and it is ended. Prints the median and p95 of each program
and their ratios to the first one. Needs python3-xlib and xdotool."""
import os
import select
import subprocess
import sys
import time

from Xlib import X, XK, display
from Xlib.ext import damage, xtest

WARM_UP_KEYS = 10
GAP_S = 0.03
TIMEOUT_S = 0.5
IDLE_S = 2.0
SETTLE_S = 0.5


def damage_events(d, timeout):
    if d.pending_events() == 0:
        ready, _, _ = select.select([d.fileno()], [], [], max(0.0, timeout))
        if not ready:
            return []
    out = []
    while d.pending_events():
        event = d.next_event()
        if event.type == d.extension_event.DamageNotify:
            a = event.area
            out.append((a.x, a.y, a.width, a.height))
    return out


def inside(rect, boxes):
    x, y, w, h = rect
    return any(x >= bx and y >= by and x + w <= bx + bw and y + h <= by + bh
               for bx, by, bw, bh in boxes)


def find_window(title, process):
    end = time.monotonic() + 20
    while time.monotonic() < end:
        if process.poll() is not None:
            sys.exit(f"key_to_screen: {title} ended with status {process.returncode}")
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                               capture_output=True, text=True).stdout.split()
        if found:
            return int(found[0])
        time.sleep(0.05)
    sys.exit(f"key_to_screen: no window {title}")


def measure(wid, keys, count):
    d = display.Display()
    d.damage_query_version()
    window = d.create_resource_object("window", wid)
    window.damage_create(damage.DamageReportRawRectangles)
    d.flush()
    # The first paint of a window just mapped is not an idle change.
    time.sleep(SETTLE_S)
    damage_events(d, 0.05)
    # What changes without a key (the time bar, the combo running out) is
    # left out; the rest of the window is what a key redraws.
    idle = []
    end = time.perf_counter() + IDLE_S
    while time.perf_counter() < end:
        idle += damage_events(d, end - time.perf_counter())
    codes = [d.keysym_to_keycode(XK.string_to_keysym(c)) for c in keys]
    times, missed = [], 0
    for i in range(WARM_UP_KEYS + count):
        code = codes[i % len(codes)]
        damage_events(d, 0)
        start = time.perf_counter()
        xtest.fake_input(d, X.KeyPress, code)
        xtest.fake_input(d, X.KeyRelease, code)
        d.flush()
        seen = None
        end = start + TIMEOUT_S
        while seen is None and time.perf_counter() < end:
            for rect in damage_events(d, end - time.perf_counter()):
                if not inside(rect, idle):
                    seen = time.perf_counter()
                    break
        if i >= WARM_UP_KEYS:
            if seen is None:
                missed += 1
            else:
                times.append((seen - start) * 1000)
        time.sleep(GAP_S)
    d.close()
    return times, missed


def quantile(sorted_times, p):
    return sorted_times[min(len(sorted_times) - 1, int(p * len(sorted_times)))]


def main():
    rounds, per_round = int(sys.argv[1]), int(sys.argv[2])
    programs = [argument.split("=", 2) for argument in sys.argv[3:]]
    keys = os.environ["KEYS"]
    results = {name: ([], 0) for name, _, _ in programs}
    for _ in range(rounds):
        for name, title, command in programs:
            process = subprocess.Popen(command.split(), stdout=subprocess.DEVNULL)
            try:
                wid = find_window(title, process)
                times, missed = measure(wid, keys, per_round)
            finally:
                process.terminate()
                process.wait()
            old_times, old_missed = results[name]
            results[name] = (old_times + times, old_missed + missed)
    base_name = programs[0][0]
    base = sorted(results[base_name][0])
    print(f"{'':14} {'keys':>5} {'missed':>6} {'median ms':>10} {'p95 ms':>8} "
          f"{'median ×':>9} {'p95 ×':>6}")
    for name, _, _ in programs:
        times, missed = results[name]
        s = sorted(times)
        if not s:
            print(f"{name:14} no key reached the screen")
            continue
        print(f"{name:14} {len(s):5} {missed:6} {quantile(s, 0.5):10.3f} {quantile(s, 0.95):8.3f} "
              f"{quantile(s, 0.5) / quantile(base, 0.5):9.2f} "
              f"{quantile(s, 0.95) / quantile(base, 0.95):6.2f}")
    print(f"({rounds} alternating rounds of {per_round} keys each, after {WARM_UP_KEYS} "
          f"unmeasured; × is against {base_name})")


if __name__ == "__main__":
    main()
