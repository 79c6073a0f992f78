#!/usr/bin/python3
"""The application's window keeps its one size at the desktop's scale, with and without a window manager.

Usage: fixed_window_size.py <application>
Run it under a virtual display large enough for the window at twice the scale, for example:
    xvfb-run -a -s "-screen 0 2560x1600x24" fixed_window_size.py build/.../Ekkora
"""
import sys
import tempfile
import time

import appwindow

# The editor is 960 x 600; the window adds a 1-px frame and, above the editor, the 26-px title bar and
# the 30-px notice that the input is muted.
WINDOW = (962, 658)


def check_scale(application, home, scale, failures):
    expected = (WINDOW[0] * scale, WINDOW[1] * scale)
    settings = appwindow.scale_settings(home, scale)
    manager = appwindow.window_manager()
    app = appwindow.Application(application, home)
    try:
        def expect_size(what):
            size = app.size_once_settled(expected)
            if size != expected:
                failures.append(f"{scale}x: {what}: the window is {size}, not {expected}")

        expect_size("on opening")

        hints = app.window.get_wm_normal_hints()
        limits = (hints.min_width, hints.min_height, hints.max_width, hints.max_height)
        if limits != expected * 2:
            failures.append(f"{scale}x: the window manager is told the limits {limits}, not {expected * 2}")

        for width, height in ((expected[0] + 300, expected[1] + 200), (expected[0] - 300, expected[1] - 200)):
            app.request_size(width, height)
            expect_size(f"asked for {width} x {height} with a window manager")

        # Without a window manager a request is granted at once; the window puts itself back. The window
        # manager hands the window back to the display as it exits, and on a loaded machine a resize sent
        # before the application has taken that in could go unseen by it; no user resizes that quickly.
        manager.stop()
        time.sleep(2.0)
        for width, height in ((expected[0] + 300, expected[1] + 200), (expected[0] - 300, expected[1] - 200)):
            app.request_size(width, height)
            expect_size(f"resized to {width} x {height} without a window manager")
    finally:
        app.quit()
        manager.stop()
        settings.stop()


def main():
    application = sys.argv[1]
    failures = []
    for scale in (1, 2):
        with tempfile.TemporaryDirectory() as home:
            check_scale(application, home, scale, failures)

    for failure in failures:
        print("FAIL:", failure)
    if failures:
        sys.exit(1)
    print("the window kept its one size at 1x and 2x, with and without a window manager")


if __name__ == "__main__":
    main()
