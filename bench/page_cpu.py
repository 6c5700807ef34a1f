#!/usr/bin/python3
# What the page costs in Chromium's renderer: CPU time from /proc of the renderer processes, as
# a share of one core, over 10 s idle and 10 s of 60 pointer moves a second over the canvas,
# with KAVEL running, side by side with an empty page measured the same way on the same machine.
# Needs the web build (make web), chromium, chromedriver and python3-selenium.
#   bench/page_cpu.py [SECONDS]
import math
import os
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(SOURCE, "tests", "web"))
import browser_test as bt  # noqa: E402  the page driver of the web tests

TICK = os.sysconf("SC_CLK_TCK")


def children():
    """Parent pid to child pids, for every process."""
    out = {}
    for pid in os.listdir("/proc"):
        if not pid.isdigit():
            continue
        try:
            with open(f"/proc/{pid}/stat") as f:
                ppid = int(f.read().rsplit(")", 1)[1].split()[1])
        except OSError:
            continue
        out.setdefault(ppid, []).append(int(pid))
    return out


def renderers(root):
    """The renderer processes under root (the chromedriver the page's browser runs under)."""
    tree, found, todo = children(), [], [root]
    while todo:
        pid = todo.pop()
        todo += tree.get(pid, [])
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as f:
                if b"--type=renderer" in f.read():
                    found.append(pid)
        except OSError:
            pass
    return found


def cpu_seconds(pids):
    total = 0
    for pid in pids:
        try:
            with open(f"/proc/{pid}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])  # utime, stime
        except OSError:
            pass
    return total / TICK


def measure(page, seconds, moving):
    """The renderers' CPU as a percentage of one core over seconds, with or without moves."""
    pids = renderers(page.d.service.process.pid)
    left, top, width, height = page.js("const r = document.body.getBoundingClientRect();"
                                       "const c = document.getElementById('screen');"
                                       "const q = c ? c.getBoundingClientRect() : r;"
                                       "return [q.left, q.top, Math.min(q.width, 960), Math.min(q.height, 600)];")
    start_cpu, start = cpu_seconds(pids), time.monotonic()
    n = 0
    while time.monotonic() - start < seconds:
        if moving:
            # A slow circle over the canvas, a move every 1/60 s.
            a = n / 30.0
            x = left + width / 2 + width * 0.35 * math.cos(a)
            y = top + height / 2 + height * 0.35 * math.sin(a)
            page.d.execute_cdp_cmd("Input.dispatchMouseEvent", {"type": "mouseMoved", "x": x, "y": y,
                                                                "button": "none"})
        n += 1
        time.sleep(max(0.0, start + n / 60.0 - time.monotonic()))
    return 100.0 * (cpu_seconds(pids) - start_cpu) / (time.monotonic() - start)


def main():
    seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 10.0
    bt.require_tools()
    server, url = bt.serve(SOURCE)
    work = tempfile.mkdtemp(prefix="tegel-page-cpu-")
    page = bt.Page(url, os.path.join(work, "profile"), size=(1280, 800))
    try:
        results = {}
        page.d.get("data:text/html,<title>empty</title><body style='margin:0;height:100vh'></body>")
        time.sleep(2)
        results["empty page, idle"] = measure(page, seconds, False)
        results["empty page, pointer moving"] = measure(page, seconds, True)
        page.open()
        page.start("kavel")
        time.sleep(3)  # past the start's burst of pictures
        results["KAVEL, idle"] = measure(page, seconds, False)
        results["KAVEL, pointer moving"] = measure(page, seconds, True)
        for what, share in results.items():
            print(f"{what:30s} {share:5.1f} % of a core (renderer)")
        print(f"KAVEL idle above the empty page: {results['KAVEL, idle'] - results['empty page, idle']:+.1f} %"
              " (goal: at most 1 %)")
        print(f"KAVEL with the pointer moving: {results['KAVEL, pointer moving']:.1f} % (goal: at most 10 %)")
    finally:
        bt.shut_down(page, server, work)


if __name__ == "__main__":
    main()
