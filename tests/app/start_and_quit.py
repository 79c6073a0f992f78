#!/usr/bin/python3
"""Starts the application on an X display, closes it through its window, and checks what it left behind.

Usage: start_and_quit.py <application> [screenshot.png]
Run it under a virtual display, for example: xvfb-run -a start_and_quit.py build/.../Ekkora
"""
import os
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ElementTree

from Xlib import X, display

from appwindow import decode_juce_base64


def find_window(screen_display, timeout):
    """The application's main window: the one large window shown on this private display."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        for window in screen_display.screen().root.query_tree().children:
            try:
                if window.get_attributes().map_state == X.IsViewable and window.get_geometry().width >= 900:
                    return window
            except Exception:
                pass
        time.sleep(0.2)
    raise SystemExit(f"no application window appeared within {timeout} s")


def click_close_button(x, y, width):
    """Closes the window as a user does: the close button sits at the right end of the title bar."""
    subprocess.run(["xdotool", "mousemove", str(x + width - 17), str(y + 13), "click", "1"], check=True)


def settings_values(path):
    return {value.get("name"): value.get("val") for value in ElementTree.parse(path).getroot().iter("VALUE")}


def run_once(application, home, screenshot=None):
    environment = dict(os.environ, HOME=home, EKKORA_SUPPORT_DIR=os.path.join(home, "support"))
    process = subprocess.Popen([application], env=environment)
    try:
        screen_display = display.Display()
        window = find_window(screen_display, 60)
        time.sleep(1.5)  # let the first paint land before anything looks at it
        geometry = window.get_geometry()
        position = window.translate_coords(screen_display.screen().root, 0, 0)
        if screenshot:
            subprocess.run(["import", "-window", "root", screenshot], check=True)
        click_close_button(-position.x, -position.y, geometry.width)
        code = process.wait(timeout=30)
    finally:
        if process.poll() is None:
            process.kill()
    if code != 0:
        raise SystemExit(f"the application exited with {code}")
    return (-position.x, -position.y, geometry.width, geometry.height)


def main():
    application = os.path.abspath(sys.argv[1])
    screenshot = sys.argv[2] if len(sys.argv) > 2 else None
    with tempfile.TemporaryDirectory() as home:
        x, y, width, height = run_once(application, home, screenshot)
        settings_file = os.path.join(home, ".config", "Ekkora.settings")
        values = settings_values(settings_file)

        failures = []
        for key in ("windowX", "windowY", "audioSetup", "shouldMuteInput", "filterState"):
            if key not in values:
                failures.append(f"settings lack {key}")
        if values.get("shouldMuteInput") != "1":
            failures.append("input is not muted by default")
        state = decode_juce_base64(values.get("filterState", "0."))
        if not state.startswith(b"VC2!") or b"EKKORA_STATE" not in state:
            failures.append("filterState does not hold the processor's state")
        if width < 960 or height < 600:
            failures.append(f"window is {width} x {height}, smaller than the editor")
        if not os.path.isdir(os.path.join(home, "support", "Library")):
            failures.append("the Library folder was not created")

        # A stored position is where the next start puts the window.
        tree = ElementTree.parse(settings_file)
        for value in tree.getroot().iter("VALUE"):
            if value.get("name") == "windowX":
                value.set("val", "137")
            if value.get("name") == "windowY":
                value.set("val", "91")
        tree.write(settings_file)
        x, y, _, _ = run_once(application, home)
        if (x, y) != (137, 91):
            failures.append(f"window reopened at {x}, {y} instead of 137, 91")

        for failure in failures:
            print("FAIL:", failure)
        if failures:
            sys.exit(1)
        print("the application started, showed its window, quit and kept its settings")


if __name__ == "__main__":
    main()
