#!/usr/bin/python3
# The page in a real browser: Debian's chromium, headless, driven over the DevTools protocol with
# real pointer and key events. KAVEL paints the road's motif into a tile and saves it; the page is
# reloaded and the file is still there; DORNE loads it, paints a run and saves the map, and its
# board and picker scroll by the wheel; VELKOR walks over it. The same steps run headless natively
# in a second folder: the files the page kept must equal those, and screenshots of the canvas must
# equal the headless shots pixel for pixel.
#   browser_test.py SOURCE_DIR KAVEL DORNE VELKOR MKDATA
import os
import shutil
import subprocess
import sys
import tempfile
import time

CHROMIUM, DRIVER = "/usr/bin/chromium", "/usr/bin/chromedriver"
# Headless, and nothing of its own on the network; the sandbox needs a user other than root.
CHROMIUM_FLAGS = ["--headless=new", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync"]
if os.geteuid() == 0:
    CHROMIUM_FLAGS.append("--no-sandbox")
SCALE = 3  # the page's stage is 960 x 600 CSS pixels, shown at device scale 1


def skip(why):
    # In CI the machine was set up by scripts/install-deps: a missing piece fails there.
    if os.environ.get("CI") == "true":
        print("failed: " + why)
        sys.exit(1)
    print("skipped: " + why + " (scripts/install-deps installs it)")
    sys.exit(77)


current_page = None


def fail(why):
    print("FAIL: " + why, file=sys.stderr)
    if current_page:  # what the page showed, for the one who reads the log
        path = os.path.join(tempfile.gettempdir(), "tegel-browser-failure.png")
        try:
            current_page.d.save_screenshot(path)
            print("the page at that moment: " + path, file=sys.stderr)
        except Exception:
            pass
    sys.exit(1)


def require_tools():
    for tool in (CHROMIUM, DRIVER):
        if not os.access(tool, os.X_OK):
            skip(tool + " is missing")
    if not shutil.which("convert"):
        skip("ImageMagick's convert is missing")
    try:
        import selenium  # noqa: F401
    except ImportError:
        skip("python3-selenium is missing")

# ---- The motif and the steps (as tests/road) ----------------------------------------------------
ART = ["................", "......gggg......", "....gggggggg....", "...ggLLgggggg...",
       "..ggLLggggggdd..", "..gLLgggggggdd..", "..ggggggggggdd..", "...gggggggggd...",
       "....ggggggddd...", "......gtdg......", ".......tt.......", ".......tt.......",
       ".......tt.......", "......tttt......", ".....tttttt.....", "................"]
GRASS = 50
COLOUR = {"g": 62, "L": 63, "d": 59, "t": 98}


def swatch(i):
    return 221 + 5 * (i % 16) + 2, 101 + 5 * (i // 16) + 2


class Steps:
    """Records steps as a headless script, or does them in the page."""

    def __init__(self, page=None):
        self.page, self.script = page, []

    def pt(self, x, y):
        if self.page:
            self.page.mouse("mouseMoved", x, y)
        else:
            self.script.append(f"move {x} {y}")
        self.at = (x, y)

    def press(self, button="left"):
        if self.page:
            self.page.mouse("mousePressed", *self.at, button)
        else:
            self.script.append(f"press {button}")

    def release(self, button="left"):
        if self.page:
            self.page.mouse("mouseReleased", *self.at, button)
        else:
            self.script.append(f"release {button}")

    def pass_(self, seconds, n=1):
        if self.page:
            time.sleep(seconds)
        else:
            self.script.append(f"passes {n}")

    def wheel(self, dx, dy):
        """dx notches to the right, dy towards the user; a page's notch is 100 pixels."""
        if self.page:
            self.page.wheel(*self.at, 100 * dx, 100 * dy)
            time.sleep(0.3)
        else:
            self.script += [f"wheel {dx} {dy}", "passes 1"]

    def dorne_wheel(self):
        self.pt(100, 100)
        self.pass_(0.2)
        self.wheel(2, 3)
        self.pt(280, 150)  # over the picker
        self.pass_(0.2)
        self.wheel(2, 0)
        self.pt(240, 30)
        self.pass_(0.3)

    def click(self, x, y, button="left"):
        self.pt(x, y)
        self.pass_(0.1)
        self.press(button)
        self.pass_(0.1)
        self.release(button)
        self.pass_(0.1)

    def dialog(self, fkey, answer):
        if self.page:
            self.page.key(fkey)
            time.sleep(0.2)
            for c in answer:
                self.page.key(c)
                time.sleep(0.04)
            self.page.key("Enter")
            time.sleep(0.3)
        else:
            self.script += [f"key {fkey}", f"type {answer.upper()}", "key ENTER"]

    def kavel_paint(self):
        self.click(*swatch(GRASS), "right")
        self.click(231, 46)
        for c in "gLdt":
            self.click(*swatch(COLOUR[c]))
            down = False
            for y in range(16):
                for x in range(16):
                    if ART[y][x] != c:
                        continue
                    self.pt(5 + 4 * x, 5 + 4 * y)
                    if not down:
                        self.pass_(0.04)
                        self.press()
                    down = True
                    self.pass_(0.04)
            self.release()
            self.pass_(0.1)
        self.click(216, 46)
        self.pt(260, 190)  # off the canvas, for the screenshot
        self.pass_(0.3)

    def dorne_paint(self):
        self.pt(230, 110)
        self.pass_(0.2, 2)
        self.press()
        self.pass_(0.2)
        self.pt(246, 126)
        self.pass_(0.2)
        self.release()
        self.pass_(0.2)
        self.pt(5 + 16 * 3 + 8, 4 + 16 * 11 + 8)
        self.pass_(0.2)
        self.press()
        for c in range(3, 13):
            self.pt(5 + 16 * c + 8, 4 + 16 * 11 + 8)
            self.pass_(0.1)
        self.release()
        self.pass_(0.2)
        self.pt(240, 30)  # off the board, for the screenshot
        self.pass_(0.3)


# ---- Pictures ---------------------------------------------------------------------------------
def rgb_of(png, w, h):
    raw = subprocess.run(["convert", png, "-depth", "8", "rgb:-"], check=True,
                         capture_output=True).stdout
    if len(raw) != w * h * 3:
        fail(f"{png} is not {w} x {h}")
    return raw


def picture_mismatch(shot, ref):
    """'' when the screenshot shows the 320x200 reference at SCALE, pixel for pixel."""
    big, small = rgb_of(shot, 320 * SCALE, 200 * SCALE), rgb_of(ref, 320, 200)
    bad, first = 0, ""
    for y in range(200 * SCALE):
        row = y * 320 * SCALE * 3
        for x in range(320 * SCALE):
            got = big[row + 3 * x: row + 3 * x + 3]
            s = ((y // SCALE) * 320 + x // SCALE) * 3
            if got != small[s:s + 3]:
                if not bad:
                    first = f"screen pixel ({x // SCALE}, {y // SCALE}) is {tuple(got)}, " \
                            f"the headless shot has {tuple(small[s:s + 3])}"
                bad += 1
    return f"{first}; {bad} canvas pixels differ" if bad else ""


# ---- The page -----------------------------------------------------------------------------------
KEYS = {"Enter": ("Enter", "\r", 13), "Escape": ("Escape", "", 27), "ArrowRight": ("ArrowRight", "", 39),
        ".": ("Period", ".", 190)}
for n in range(1, 13):
    KEYS[f"F{n}"] = (f"F{n}", "", 111 + n)


class Page:
    def __init__(self, url, profile, size=(1400, 1000), args=()):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service
        o = webdriver.ChromeOptions()
        o.binary_location = CHROMIUM
        for a in CHROMIUM_FLAGS + [f"--window-size={size[0]},{size[1]}", "--user-data-dir=" + profile,
                                   "--force-device-scale-factor=1", "--force-color-profile=srgb",
                                   *args]:
            o.add_argument(a)
        o.set_capability("goog:loggingPrefs", {"browser": "ALL"})  # the console, for its checks
        self.d = webdriver.Chrome(service=Service(DRIVER), options=o)
        self.url = url
        global current_page
        current_page = self

    def open(self):
        self.d.get(self.url)
        self.wait("document.body.dataset.ready === '1'", "the page did not get ready")

    def js(self, code):
        return self.d.execute_script(code)

    def wait(self, cond, what, seconds=20):
        end = time.time() + seconds
        while time.time() < end:
            if self.js("return !!(" + cond + ")"):
                return
            time.sleep(0.05)
        fail(what + "; message line: " + str(self.js("return $('message').textContent")))

    def canvas_rect(self):
        return self.js("const r = $('screen').getBoundingClientRect();"
                       "return [r.left, r.top, r.width, r.height];")

    def mouse(self, kind, x, y, button="none"):
        left, top, _, _ = self.canvas_rect()
        # The centre of the screen pixel's block of device pixels.
        params = {"type": kind, "x": left + SCALE * x + SCALE // 2, "y": top + SCALE * y + SCALE // 2,
                  "button": button, "clickCount": 1 if kind != "mouseMoved" else 0}
        self.d.execute_cdp_cmd("Input.dispatchMouseEvent", params)

    def wheel(self, x, y, dx, dy):
        left, top, _, _ = self.canvas_rect()
        self.d.execute_cdp_cmd("Input.dispatchMouseEvent", {
            "type": "mouseWheel", "x": left + SCALE * x + SCALE // 2,
            "y": top + SCALE * y + SCALE // 2, "deltaX": dx, "deltaY": dy})

    def key(self, name, kind=None):
        if name in KEYS:
            code, text, vk = KEYS[name]
        elif name.isalpha():
            code, text, vk = "Key" + name.upper(), name, ord(name.upper())
        else:
            code, text, vk = "Digit" + name, name, ord(name)
        base = {"code": code, "key": text if len(text) == 1 and text != "\r" else code,
                "windowsVirtualKeyCode": vk}
        for t in ([kind] if kind else ["keyDown", "keyUp"]):
            p = dict(base, type=t)
            if t == "keyDown" and text:
                p["text"] = text
            self.d.execute_cdp_cmd("Input.dispatchKeyEvent", p)

    def press_at(self, x, y):
        for kind in ("mouseMoved", "mousePressed", "mouseReleased"):
            self.d.execute_cdp_cmd("Input.dispatchMouseEvent", {
                "type": kind, "x": x, "y": y, "button": "none" if kind == "mouseMoved" else "left",
                "clickCount": 0 if kind == "mouseMoved" else 1})

    def click_on(self, selector):
        """A real click in the middle of the page's element (scrolled into view first: the
        file list scrolls)."""
        x, y = self.js(f"const e = document.querySelector('{selector}');"
                       "e.scrollIntoView({block: 'nearest'}); const r = e.getBoundingClientRect();"
                       "return [r.left + r.width / 2, r.top + r.height / 2];")
        self.press_at(x, y)

    def start(self, program):
        # A real click on the program's button (the gesture that lets the page make sound).
        self.click_on(f"button[data-program={program}]")
        self.wait("$('chooser').hidden && running && running.ready", program + " did not start")
        time.sleep(0.5)

    def finish(self, program):
        self.key("Escape")
        self.wait("!$('chooser').hidden && !running", program + " did not end after Escape")
        text = self.js("return $('ended').textContent")
        if text != program.upper() + " has ended.":
            fail(f"after Escape the page says {text!r}")

    def shot(self, path):
        time.sleep(0.3)  # drawn at the next display refresh
        left, top, _, _ = self.canvas_rect()
        import base64
        data = self.d.execute_cdp_cmd("Page.captureScreenshot", {
            "format": "png", "clip": {"x": left, "y": top, "width": 320 * SCALE,
                                      "height": 200 * SCALE, "scale": 1}})["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def file(self, name):
        """The bytes of a file of the folder as the page holds it (None when missing)."""
        got = self.js("const FS = (running && running.ready ? running.module : manager).FS;"
                      f"try {{ return Array.from(FS.readFile('/tegel/{name}')); }}"
                      "catch (e) { return null; }")
        return None if got is None else bytes(got)

    def listed(self):
        return self.js("return Array.from(document.querySelectorAll('#file-list li'))"
                       ".map(li => li.textContent)")


def serve(source):
    """scripts/serve-web on a free port: the process and the page's address."""
    server = subprocess.Popen([os.path.join(source, "scripts", "serve-web"), "0"],
                              stdout=subprocess.PIPE, text=True)
    line = server.stdout.readline()
    if "http://127.0.0.1:" not in line:
        server.terminate()
        fail("serve-web printed no address: " + line)
    return server, line.split()[-1]


def shut_down(page, server, work):
    """Ends the browser and the server, whichever were started, and removes the work folder."""
    if page:
        page.d.quit()
    if server:
        server.terminate()
        server.wait()
    shutil.rmtree(work, ignore_errors=True)


def main():
    if len(sys.argv) != 6:
        sys.exit("usage: browser_test.py SOURCE_DIR KAVEL DORNE VELKOR MKDATA")
    source, kavel, dorne, velkor, mkdata = sys.argv[1:]
    require_tools()
    work = tempfile.mkdtemp(prefix="tegel-browser-")
    server = page = None
    try:
        ref = os.path.join(work, "ref")
        os.mkdir(ref)
        subprocess.run([mkdata, ref], check=True, capture_output=True)

        def headless(program, steps):
            script = os.path.join(work, os.path.basename(program) + ".txt")
            with open(script, "w") as f:
                f.write("\n".join(steps.script) + "\n")
            env = dict(os.environ, TEGEL_PLATFORM="headless", TEGEL_SCRIPT=script)
            r = subprocess.run([program], cwd=ref, env=env, capture_output=True, timeout=60)
            if r.returncode != 0:
                fail(f"headless {program}: status {r.returncode}: {r.stderr.decode()}")

        # An editor's part of the road: (load the tile file,) paint, a shot, save, Escape.
        def editor(program, paint, shot, saved, load=None):
            s = Steps()
            if load:
                s.dialog("F3", load)
            paint(s)
            s.script.append("shot " + shot)
            s.dialog("F1", saved)
            s.script.append("key ESC")
            headless(program, s)

        editor(kavel, Steps.kavel_paint, "kavel.png", "tree.pat")
        editor(dorne, Steps.dorne_paint, "dorne.png", "tree.map", load="tree.pat")
        s = Steps()
        s.dialog("F3", "tree.pat")
        s.dorne_wheel()
        s.script += ["shot dorne-wheel.png", "key ESC"]
        headless(dorne, s)
        s = Steps()
        s.script += ["passes 3", "shot v0.png", "down RIGHT"]
        for n in range(1, 41):
            s.script += ["passes 1", f"shot v{n}.png"]
        s.script += ["up RIGHT", "key ESC"]
        headless(velkor, s)
        want = {name: open(os.path.join(ref, name), "rb").read() for name in ("tree.pat", "tree.map")}
        fresh = os.path.join(work, "defaults")
        subprocess.run([mkdata, fresh], check=True, capture_output=True)
        defaults = {name: open(os.path.join(fresh, name), "rb").read() for name in os.listdir(fresh)}

        server, url = serve(source)
        print("page at " + url)

        page = Page(url, os.path.join(work, "profile"))
        page.open()
        listed = page.listed()
        for name in ("tree.pat", "tree.map", "PALETTE.PLT", "sprite.plt"):
            if not any(item.startswith(name) for item in listed):
                fail(f"the first visit's folder lacks {name}: {listed}")

        # An editor in the page: paint and save until the file is the headless one (a stroke
        # the program did not see is painted again), then the canvas against the shot.
        def paint_and_save(program, paint, name, rest, shot):
            for attempt in range(3):
                paint(Steps(page))
                Steps(page).dialog("F1", name)
                page.wait(f"document.querySelector('#file-list').textContent"
                          f".includes('{name}{len(want[name])} bytes')",
                          f"the saved {name} does not show in the file list", 5)
                if page.file(name) == want[name]:
                    break
                print(f"{program}: attempt {attempt + 1} did not give the headless file, again")
            else:
                fail(f"{program} in the page did not save the headless {name}")
            line = page.js("return $('message').textContent")
            if line != f"saved {name.upper()} ({len(want[name])} bytes)":
                fail(f"the line under the picture says {line!r} after the save")
            if not page.d.title.startswith(program + " - "):
                fail(f"the page's title is {page.d.title!r} while {program} runs")
            Steps(page).pt(*rest)
            same_picture(shot, program)

        def same_picture(shot, what):
            for _ in range(3):  # a busy machine may draw the last change a little later
                page.shot(os.path.join(work, "page-" + shot))
                bad = picture_mismatch(os.path.join(work, "page-" + shot), os.path.join(ref, shot))
                if not bad:
                    return
                time.sleep(0.5)
            fail(f"{what}'s canvas differs from the headless shot {shot}: {bad}")

        # KAVEL: paint, store, save over the default tree.pat.
        page.start("kavel")
        paint_and_save("KAVEL", Steps.kavel_paint, "tree.pat", (260, 190), "kavel.png")
        page.finish("kavel")

        # A reload: the folder is still there.
        page.open()
        if page.file("tree.pat") != want["tree.pat"]:
            fail("after a reload the page's tree.pat is not the saved one")

        # DORNE: load the tile file, brush, paint the run, save over the default tree.map.
        page.start("dorne")
        Steps(page).dialog("F3", "tree.pat")
        paint_and_save("DORNE", Steps.dorne_paint, "tree.map", (240, 30), "dorne.png")
        page.finish("dorne")
        # The mouse wheel scrolls the board and the picker as the script's wheel does.
        page.start("dorne")
        Steps(page).dialog("F3", "tree.pat")
        Steps(page).dorne_wheel()
        same_picture("dorne-wheel.png", "DORNE after the wheel")
        page.finish("dorne")

        # VELKOR: the run at XPOS 0, then under the walking hero after cursor right was held.
        page.start("velkor")
        same_picture("v0.png", "VELKOR")
        moved = None
        for attempt in range(3):
            page.key("ArrowRight", "keyDown")
            time.sleep(0.3)
            page.key("ArrowRight", "keyUp")
            walk = os.path.join(work, "walk-page.png")
            page.shot(walk)
            for n in range(1, 41):
                if not picture_mismatch(walk, os.path.join(ref, f"v{n}.png")):
                    moved = n
                    break
            if moved:
                break
            print(f"VELKOR: attempt {attempt + 1} did not match a walked frame, again")
        if not moved:
            fail("after cursor right the page shows no frame of VELKOR's walk")
        print(f"VELKOR walked {moved} columns")
        page.finish("velkor")

        # The page's stop button ends a program as closing its window does: at once without
        # changes; with changes after a question, where Back keeps it running and the first
        # answer keeps the work in the recovery file.
        page.start("kavel")
        page.click_on("#stop")
        page.wait("!$('chooser').hidden && !running", "the stop button did not end KAVEL")
        if page.js("return $('ended').textContent") != "KAVEL has ended.":
            fail("after the stop button the page says " + page.js("return $('ended').textContent"))
        page.start("kavel")
        Steps(page).click(*swatch(COLOUR["t"]))
        Steps(page).click(10, 10)
        Steps(page).click(216, 46)  # stored: the tile set differs from the saved one
        page.click_on("#stop")
        page.wait("$('ask').open", "the stop button with a change asked nothing")
        page.click_on('#ask button[value="2"]')
        time.sleep(0.5)
        if not page.js("return !!running && $('chooser').hidden && !$('ask').open"):
            fail("Go back did not keep KAVEL running")
        page.click_on("#stop")
        page.wait("$('ask').open", "the stop button asked nothing the second time")
        page.click_on('#ask button[value="0"]')
        page.wait("!$('chooser').hidden && !running", "keeping the work did not end KAVEL")
        if not any(item.startswith("kavel-recovery.pat") for item in page.listed()):
            fail(f"keeping the work wrote no kavel-recovery.pat: {page.listed()}")

        page.open()
        for name in ("tree.pat", "tree.map"):
            if page.file(name) != want[name]:
                fail(f"after the road the page's {name} is not the headless one")

        # The folder beside the canvas: an upload replaces the file of that name in any case
        # (no second file), a drop adds one, a download link gives the bytes, and a reset
        # brings back the default data.
        upload = os.path.join(work, "TREE.MAP")
        with open(upload, "wb") as f:
            f.write(defaults["tree.pat"][:100])
        page.d.find_element("id", "upload").send_keys(upload)
        page.wait("document.querySelector('#file-list').textContent.includes('tree.map100 bytes')",
                  "the uploaded TREE.MAP did not replace tree.map")
        if any(item.startswith("TREE.MAP") for item in page.listed()):
            fail("the upload made a second file beside tree.map")
        page.js("const dt = new DataTransfer();"
                "dt.items.add(new File([new Uint8Array([1, 2, 3])], 'NOTE.TXT'));"
                "$('files').dispatchEvent(new DragEvent('drop', {dataTransfer: dt, bubbles: true}));")
        page.wait("document.querySelector('#file-list').textContent.includes('NOTE.TXT3 bytes')",
                  "the dropped NOTE.TXT does not show")
        downloads = os.path.join(work, "downloads")
        os.mkdir(downloads)
        page.d.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow",
                                                               "downloadPath": downloads})
        page.click_on('a[data-file="tree.map"]')
        got = os.path.join(downloads, "tree.map")
        for _ in range(100):
            if os.path.exists(got) and os.path.getsize(got) == 100:
                break
            time.sleep(0.05)
        if not os.path.exists(got) or open(got, "rb").read() != defaults["tree.pat"][:100]:
            fail("the download link of tree.map did not give its bytes")
        page.js("window.confirm = () => true;")  # the reset asks first
        page.click_on("#reset")
        page.wait("!document.querySelector('#file-list').textContent.includes('NOTE.TXT')",
                  "the reset left NOTE.TXT")
        page.open()
        for name, data in defaults.items():
            got = page.file(name)
            if got != data:
                fail(f"after the reset and a reload {name} is not the default one "
                     f"({'missing' if got is None else len(got)} bytes, not {len(data)})")
        print("browser test passed")
    finally:
        shut_down(page, server, work)


if __name__ == "__main__":
    main()
