#!/usr/bin/python3
# The page as a new user meets it, in Debian's chromium, headless, with real pointer and key
# events: files saved under new names open again, download and survive a reload (also the stop
# button's recovery files); work is kept when the page is left; the layout keeps the file list
# in view at the largest whole scale; the page installs and works with its server gone; and the
# console stays clean throughout.
#   page_test.py SOURCE_DIR
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser_test as bt  # noqa: E402  the page driver and the road's steps
from browser_test import Steps, fail, swatch  # noqa: E402

bt.KEYS["-"] = ("Minus", "-", 189)  # for the recovery files' names
TILES = 65286  # KAVEL's whole store of 16 x 16 tiles


def message(page):
    return page.js("return $('message').textContent")


def expect_message(page, want, what):
    page.wait(f"$('message').textContent.startsWith({want!r})",
              f"{what}: the line under the picture does not say {want!r}", 5)


def kavel_change(page):
    """Paints a cell of the block with a colour and stores the block: work to keep."""
    Steps(page).click(*swatch(98))
    Steps(page).click(10, 10)
    Steps(page).click(216, 46)


def download(page, name, folder):
    """The file's download link, clicked: the bytes the browser wrote."""
    got = os.path.join(folder, name)
    if os.path.exists(got):
        os.remove(got)
    page.wait(f"document.querySelector('a[data-file=\"{name}\"]')", f"{name} is not in the list", 5)
    page.click_on(f'a[data-file="{name}"]')
    for _ in range(100):
        if os.path.exists(got) and os.path.getsize(got) > 0:
            time.sleep(0.1)
            return open(got, "rb").read()
        time.sleep(0.05)
    fail(f"the download link of {name} gave nothing")


def check_console(page, seen):
    """Every console entry so far; a failure names the errors."""
    entries = page.d.get_log("browser")
    seen += entries
    bad = [e["message"] for e in entries
           if e["level"] == "SEVERE" or "ExitStatus" in e["message"] or "status of 404" in e["message"]]
    if bad:
        fail("the console shows errors: " + " | ".join(bad))


def check_layout(page, size, shots):
    """At this window size the picture is at the largest whole scale that fits beside the side
    column, and the file list and the controls are in view."""
    page.d.set_window_size(*size)
    time.sleep(0.5)
    left, top, width, height = page.canvas_rect()
    view_w, view_h = page.js("return [document.documentElement.clientWidth, "
                             "document.documentElement.clientHeight]")
    scale = width / 320
    if scale != int(scale) or height != 200 * scale:
        fail(f"at {size} the picture is {width} x {height}: not a whole scale")
    under = page.js("return $('message').getBoundingClientRect().bottom")
    if top < 0 or left < 0 or left + width > view_w or under > view_h:
        fail(f"at {size} the picture or its message line leaves the window ({view_w} x {view_h})")
    side = page.js("return $('side').getBoundingClientRect().width")
    bigger = scale + 1
    if 320 * bigger + side + 3 * 16 <= view_w and 200 * bigger + (under - top - height) + 16 <= view_h:
        fail(f"at {size} the picture is at scale {scale}, but {bigger} fits")
    for what in ("#stop", "#file-list li", "#upload + *, label[for=upload]", "#reset"):
        r = page.js(f"const r = document.querySelector('{what}').getBoundingClientRect();"
                    "return [r.left, r.top, r.right, r.bottom];")
        if r[0] < 0 or r[1] < 0 or r[2] > view_w or r[3] > view_h:
            fail(f"at {size} {what} is out of view: {r} in {view_w} x {view_h}")
    shot = os.path.join(shots, f"page-{size[0]}x{size[1]}.png")
    page.d.save_screenshot(shot)
    print(f"at {size[0]} x {size[1]} (inside {view_w} x {view_h}) the picture is at scale "
          f"{int(scale)}: {shot}")
    return int(scale)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: page_test.py SOURCE_DIR")
    source = sys.argv[1]
    bt.require_tools()
    work = tempfile.mkdtemp(prefix="tegel-page-")
    shots = os.environ.get("TEGEL_PAGE_SHOTS", work)
    server = page = None
    console = []
    try:
        server, url = bt.serve(source)
        page = bt.Page(url, os.path.join(work, "profile"), size=(1280, 800))
        page.open()
        icon = page.d.execute_async_script(
            "const done = arguments[0], link = document.querySelector('link[rel=icon]');"
            "if (!link) return done('none');"
            "fetch(link.href).then(r => r.blob()).then(b => createImageBitmap(b))"
            ".then(i => done(i.width + 'x' + i.height), e => done('' + e));")
        if icon != "64x64":
            fail(f"the page's icon is not a 64 x 64 picture: {icon}")

        # The layout, at 1280 x 800 and at 900 pixels high; the rest at 1280 x 800.
        for size in ((1600, 900), (1280, 900), (1280, 800)):
            check_layout(page, size, shots)
        if page.canvas_rect()[2] != 320 * bt.SCALE:
            fail(f"the steps below need the picture at scale {bt.SCALE}")
        check_console(page, console)

        downloads = os.path.join(work, "downloads")
        os.mkdir(downloads)
        page.d.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow",
                                                               "downloadPath": downloads})

        # New names in both editors: saved, loaded again, downloaded.
        page.start("kavel")
        kavel_change(page)
        Steps(page).dialog("F1", "MINE.PAT")
        expect_message(page, f"saved MINE.PAT ({TILES} bytes)", "KAVEL's save under a new name")
        Steps(page).dialog("F2", "MINE.PAT")
        expect_message(page, "loaded MINE.PAT", "KAVEL's load of the new file")
        page.finish("kavel")
        page.start("dorne")
        Steps(page).dialog("F1", "MINE.MAP")
        expect_message(page, "saved MINE.MAP (", "DORNE's save under a new name")
        Steps(page).dialog("F2", "MINE.MAP")
        expect_message(page, "loaded MINE.MAP", "DORNE's load of the new file")
        page.finish("dorne")
        for name in ("mine.pat", "mine.map"):
            if download(page, name, downloads) != page.file(name):
                fail(f"the download of {name} is not the file")

        # The stop button keeps the work in the recovery files, which open like any other.
        page.start("kavel")
        kavel_change(page)
        page.click_on("#stop")
        page.wait("$('ask').open", "the stop button with a change asked nothing")
        page.click_on('#ask button[value="0"]')
        page.wait("!$('chooser').hidden && !running", "keeping the work did not end KAVEL")
        for name in ("kavel-recovery.pat", "kavel-recovery.plt"):
            if download(page, name, downloads) != page.file(name):
                fail(f"the download of {name} is not the file")

        # After a reload every one of them opens again, and so does a file an earlier build
        # saved with no permissions at all.
        page.d.execute_async_script(
            "const done = arguments[0], FS = manager.FS;"
            "FS.writeFile('/tegel/old.pat', FS.readFile('/tegel/tree.pat'));"
            "FS.chmod('/tegel/old.pat', 0); store(manager).then(done);")
        page.open()
        mode = page.js("return manager.FS.stat('/tegel/old.pat').mode & 0o777")
        if mode != 0o644:
            fail(f"a stored file without permissions has mode {mode:o} after a reload, not 644")
        page.start("kavel")
        expect_message(page, "kavel-recovery.pat holds unsaved work kept from an earlier run",
                       "KAVEL's start after the stop button kept work")
        for name in ("MINE.PAT", "KAVEL-RECOVERY.PAT", "OLD.PAT"):
            Steps(page).dialog("F2", name)
            expect_message(page, "loaded " + name, "a load after the reload")
        page.finish("kavel")
        page.start("dorne")
        Steps(page).dialog("F2", "MINE.MAP")
        expect_message(page, "loaded MINE.MAP", "DORNE's load after the reload")
        page.finish("dorne")
        check_console(page, console)

        # Leaving the page: without changes nothing asks; with them the browser asks first,
        # and hiding or leaving the page keeps the work, which the next start names.
        leave = ("const e = new Event('beforeunload', {cancelable: true});"
                 "window.dispatchEvent(e); return e.defaultPrevented;")
        page.start("dorne")
        if page.js(leave):
            fail("leaving DORNE with nothing changed asks first")
        Steps(page).dialog("F3", "TREE.PAT")
        Steps.dorne_paint(Steps(page))
        if not page.js(leave):
            fail("leaving DORNE with a painted run does not ask first")
        page.js("Object.defineProperty(document, 'visibilityState', {value: 'hidden', configurable: true});"
                "document.dispatchEvent(new Event('visibilitychange'));"
                "delete document.visibilityState;")
        kept = page.file("dorne-recovery.map")
        if kept is None or len(kept) < 4:
            fail("hiding the page did not keep DORNE's painted map in dorne-recovery.map")
        if not page.js("return !!running && running.ready"):
            fail("hiding the page ended DORNE")
        Steps(page).click(5 + 16 * 3 + 8, 4 + 16 * 9 + 8)  # one more cell, then the page is left
        page.js("window.leaving = 1; setTimeout(() => location.reload(), 0);")
        page.wait("!window.leaving && document.body.dataset.ready === '1'", "the reload")
        after = page.file("dorne-recovery.map")
        if after is None or after == kept:
            fail("leaving the page did not keep DORNE's last change")
        page.start("dorne")
        expect_message(page, "dorne-recovery.map holds unsaved work kept from an earlier run",
                       "DORNE's start after the page was left")
        page.finish("dorne")
        check_console(page, console)

        # An app a browser can install, which starts, runs and saves with its server gone.
        page.wait("document.body.dataset.offline === 'kept'",
                  "the service worker did not keep the programs", 60)
        errors = page.d.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"]
        if errors:
            fail(f"the browser would not install the page: {errors}")
        icons = page.d.execute_async_script(
            "const done = arguments[0];"
            "fetch('manifest.webmanifest').then(r => r.json()).then(m => Promise.all(m.icons.map("
            "i => fetch(i.src).then(r => r.blob()).then(b => createImageBitmap(b))"
            ".then(p => i.sizes + '=' + p.width + 'x' + p.height)))).then(done, e => done('' + e));")
        if icons != ["192x192=192x192", "512x512=512x512"]:
            fail(f"the manifest's icons are not of their sizes: {icons}")
        server.terminate()
        server.wait()
        server = None
        page.open()
        page.start("kavel")
        kavel_change(page)
        Steps(page).dialog("F1", "AWAY.PAT")
        expect_message(page, f"saved AWAY.PAT ({TILES} bytes)", "KAVEL's save with the server gone")
        page.finish("kavel")
        page.open()
        page.start("kavel")
        Steps(page).dialog("F2", "AWAY.PAT")
        expect_message(page, "loaded AWAY.PAT", "KAVEL's load after a reload with the server gone")
        page.finish("kavel")
        check_console(page, console)
        print(f"page test passed ({len(console)} console lines, none an error)")
    finally:
        bt.shut_down(page, server, work)


if __name__ == "__main__":
    main()
