#!/usr/bin/python3
"""The window worked from the keyboard alone, as a user without a mouse works it.

Usage: keyboard.py <application> [screenshot folder]
Run it under a virtual display, for example: xvfb-run -a keyboard.py build/.../Ekkora
Tab reaches the controls in the order of the window, arrows turn a knob, Return loads the selected room
and Space presses a button; what they did is read back from the state the application saves on quitting.
"""
import os
import subprocess
import sys
import tempfile

import appwindow


def main():
    application = sys.argv[1]
    shots = sys.argv[2] if len(sys.argv) > 2 else None
    failures = []

    def shoot(name):
        if shots:
            subprocess.run(["import", "-window", "root", os.path.join(shots, name)], check=True)

    with tempfile.TemporaryDirectory() as home:
        manager = appwindow.window_manager()
        app = appwindow.Application(application, home)
        try:
            app.focus()
            # The first Tab shows the focus on "Reverb"; three more reach the first knob, MIX (35 %).
            app.keys("Tab")
            shoot("keyboard-1-reverb.png")
            app.keys("Tab", "Tab", "Tab", "Up", "Up", "Up", "shift+Up")
            shoot("keyboard-2-mix.png")
            # Past the other five knobs to the list, where nothing is loaded yet: the first room is
            # selected; Down selects the second, Back Seat, an EQ room, and Return loads it.
            app.keys("Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Down", "Return")
            shoot("keyboard-3-loaded.png")
            # Back in the EQ row: past the AMOUNT knob to the smoothing switch, which Space flips.
            app.keys("shift+Tab", "shift+Tab", "space")
            shoot("keyboard-4-smoothing.png")
            app.close()
        finally:
            app.quit()
            manager.stop()

        state = appwindow.saved_state(home)
        values = {param.get("id"): float(param.get("value")) for param in state.iter("PARAM")}
        expected = {"mix": 38.1, "mode": 2.0, "eqSmooth": 1.0}
        for name, value in expected.items():
            if abs(values.get(name, -1.0) - value) > 1.0e-3:
                failures.append(f"{name} is {values.get(name)}, not {value}")
        if not state.get("file", "").endswith("back-seat.ekkora"):
            failures.append(f"the room loaded is {state.get('file')!r}, not Back Seat")

    for failure in failures:
        print("FAIL:", failure)
    if failures:
        sys.exit(1)
    print("Tab, the arrows, Return and Space did what they say in the real window")


if __name__ == "__main__":
    main()
