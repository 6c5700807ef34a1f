#!/usr/bin/python3
# Two tabs of the page share the folder: DORNE in one tab has loaded "TREE.PAT" with F3; KAVEL's
# F1 over it in the other tab reaches the first, whose picture then is what an explicit F3 of
# the file shows. A tab holding an older copy of a file never writes it over the newer one.
#   tabs_test.py SOURCE_DIR
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_test import Page, Steps, fail, require_tools, rgb_of, serve, shut_down, SCALE  # noqa: E402

# What the browser's store holds of a file: its length, or -1 when it is not there.
STORED = """
const done = arguments[arguments.length - 1];
const open = indexedDB.open('/tegel');
open.onsuccess = () => {
  const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/tegel/' + arguments[0]);
  get.onsuccess = () => done(get.result && get.result.contents ? get.result.contents.length : -1);
  get.onerror = () => done(-2);
};
open.onerror = () => done(-3);
"""


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: tabs_test.py SOURCE_DIR")
    source = sys.argv[1]
    require_tools()
    work = tempfile.mkdtemp(prefix="tegel-tabs-")
    server = page = None
    try:
        server, url = serve(source)
        # Tabs in the background go on running, as the tab a user looks at does.
        page = Page(url, os.path.join(work, "profile"), args=
                    ["--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                     "--disable-backgrounding-occluded-windows"])
        page.open()
        first = page.d.current_window_handle
        demo = len(page.file("tree.pat"))
        page.d.switch_to.new_window("tab")
        page.open()
        second = page.d.current_window_handle

        # DORNE in the first tab with the demo's tiles.
        page.d.switch_to.window(first)
        page.start("dorne")
        Steps(page).dialog("F3", "tree.pat")
        page.wait("$('message').textContent === 'loaded TREE.PAT'", "DORNE did not load TREE.PAT")
        Steps(page).pt(100, 100)
        page.shot(os.path.join(work, "before.png"))

        # KAVEL in the second tab saves its start-up set (every tile a blank frame) over it.
        page.d.switch_to.window(second)
        page.start("kavel")
        Steps(page).dialog("F1", "tree.pat")
        page.wait("$('message').textContent.startsWith('saved TREE.PAT')", "KAVEL did not save")
        saved = page.file("tree.pat")
        if len(saved) == demo:
            fail("KAVEL's set is as long as the demo's: the test cannot tell them apart")
        page.wait("document.querySelector('#file-list').textContent"
                  f".includes('tree.pat{len(saved)} bytes')", "KAVEL's tab does not list the save")

        # The first tab reloads it at once.
        page.d.switch_to.window(first)
        page.wait("$('message').textContent === 'reloaded TREE.PAT'",
                  "DORNE's tab did not reload TREE.PAT", 10)
        if page.file("tree.pat") != saved:
            fail("DORNE's tab holds another tree.pat than KAVEL saved")
        page.shot(os.path.join(work, "live.png"))
        Steps(page).dialog("F3", "tree.pat")
        Steps(page).pt(100, 100)
        page.shot(os.path.join(work, "f3.png"))
        live, f3, before = (rgb_of(os.path.join(work, n), 320 * SCALE, 200 * SCALE)
                            for n in ("live.png", "f3.png", "before.png"))
        if live == before:
            fail("DORNE's canvas did not change with the reload")
        if live != f3:
            fail("DORNE's canvas after the reload differs from an explicit F3 of the file")
        lines = page.js("return $('output').textContent")
        if lines.count("reloaded TREE.PAT") != 1:
            fail("DORNE's tab did not reload exactly once: " + lines)
        page.finish("dorne")

        # An older copy in this tab's folder: the store keeps the newer file and the tab takes
        # it back.
        page.js("const p = '/tegel/tree.pat';"
                "manager.FS.writeFile(p, new Uint8Array([1, 0, 1, 0, 1, 0, 9]));"
                "const old = (Date.now() - 3600000) / 1000;"
                "manager.FS.utime(p, old * 1000, old * 1000);"
                "window.tegelStoredOld = false;"
                "manager.tegelStore(() => { window.tegelStoredOld = true; });")
        page.wait("window.tegelStoredOld", "the tab's store did not finish")
        if page.d.execute_async_script(STORED, "tree.pat") != len(saved):
            fail("a tab's older copy of tree.pat replaced the newer one in the store")
        if page.file("tree.pat") != saved:
            fail("the tab with the older copy did not take the newer tree.pat")

        # Nothing else changed: the second tab still holds KAVEL's save.
        page.d.switch_to.window(second)
        if page.file("tree.pat") != saved:
            fail("KAVEL's tab lost its tree.pat")
        page.finish("kavel")
        print("tabs test passed")
    finally:
        shut_down(page, server, work)


if __name__ == "__main__":
    main()
