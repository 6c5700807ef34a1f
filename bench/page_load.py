#!/usr/bin/python3
# The page's first visit in Chromium, from the local server (scripts/serve-web): the bytes the
# page fetched until KAVEL's first picture, and the times to the page being ready and to that
# picture, over a few visits each with a fresh profile. Needs the web build (make web).
#   bench/page_load.py [VISITS]
import os
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(SOURCE, "tests", "web"))
import browser_test as bt  # noqa: E402  the page driver of the web tests


def visit(url, profile):
    page = bt.Page(url, profile, size=(1280, 800))
    try:
        page.open()
        ready = page.js("return performance.now()")
        clicked = page.js("return performance.now()")
        page.click_on("button[data-program=kavel]")
        page.wait("performance.getEntriesByName('tegel-picture').length > 0", "no picture", 30)
        picture = page.js("return performance.getEntriesByName('tegel-picture')[0].startTime")
        files = page.js(
            f"return [performance.getEntriesByType('navigation')[0]].concat("
            f"performance.getEntriesByType('resource')).filter(e => e.startTime <= {picture})"
            ".map(e => [e.name.replace(location.origin, ''), e.encodedBodySize])")
        return ready, picture - clicked, files
    finally:
        page.d.quit()


def main():
    visits = int(sys.argv[1]) if len(sys.argv) > 1 else 5
    bt.require_tools()
    server, url = bt.serve(SOURCE)
    work = tempfile.mkdtemp(prefix="tegel-page-load-")
    try:
        rows = []
        for n in range(visits):
            rows.append(visit(url, os.path.join(work, f"profile{n}")))
            time.sleep(0.5)
        for name, body in rows[0][2]:
            print(f"  {name or '/':32s} {body / 1024:7.1f} KB")
        total = sum(body for _, body in rows[0][2])
        print(f"first visit until KAVEL's first picture: {len(rows[0][2])} files, {total / 1024:.0f} KB")
        for what, i in (("page ready", 0), ("click to KAVEL's first picture", 1)):
            times = sorted(r[i] for r in rows)
            print(f"{what}: {times[0]:.0f}-{times[-1]:.0f} ms (median {times[len(times) // 2]:.0f}) "
                  f"over {visits} first visits")
        web = os.path.join(SOURCE, "build", "web")
        kept = sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(web) for f in fs)
        print(f"everything the service worker keeps afterwards: {kept / 1024:.0f} KB")
    finally:
        bt.shut_down(None, server, work)


if __name__ == "__main__":
    main()
