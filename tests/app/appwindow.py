"""The real application on the X display the test runs under, with the desktop's helpers a user has.

Used by the window tests: a settings daemon that sets the desktop's scale (as GNOME's does), a window
manager, and the application itself with a home and support folder of its own.
"""
import os
import subprocess
import time
import xml.etree.ElementTree as ElementTree

from Xlib import X, Xatom, display


def wait_until(condition, seconds, interval):
    """Asks the condition every interval until it answers something true or the time is up; its last answer."""
    deadline = time.monotonic() + seconds
    while True:
        answer = condition()
        if answer or time.monotonic() >= deadline:
            return answer
        time.sleep(interval)


class Helper:
    """A program that runs beside the application until stopped."""

    def __init__(self, arguments):
        self.process = subprocess.Popen(arguments, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(0.5)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=10)


def scale_settings(home, scale):
    """The desktop's window scale, announced over XSETTINGS as GNOME's settings daemon announces it."""
    config = os.path.join(home, f"xsettingsd-{scale}.conf")
    with open(config, "w") as file:
        file.write(f"Gdk/WindowScalingFactor {scale}\n")
    return Helper(["xsettingsd", "-c", config])


def window_manager():
    return Helper(["openbox"])


class Application:
    """The application started with its own home, so that no earlier settings or rooms play a part."""

    def __init__(self, path, home):
        environment = dict(os.environ, HOME=home, EKKORA_SUPPORT_DIR=os.path.join(home, "support"))
        self.process = subprocess.Popen([path], env=environment)
        self.display = display.Display()
        self.window = self.find_window(60)
        time.sleep(1.5)  # let the first paint land and the window settle

    def find_window(self, timeout):
        found = wait_until(lambda: self._named(self.display.screen().root, "Ekkora"), timeout, 0.2)
        if found is None:
            raise SystemExit(f"no application window appeared within {timeout} s")
        return found

    @staticmethod
    def _title(window):
        # The framework writes the title as UTF-8 text, which Xlib's own reader of the name skips.
        title = window.get_full_property(Xatom.WM_NAME, X.AnyPropertyType)
        return title.value.decode("utf-8", "replace") if title is not None else None

    def _named(self, window, name):
        try:
            for child in window.query_tree().children:
                if self._title(child) == name and child.get_attributes().map_state == X.IsViewable:
                    return child
                found = self._named(child, name)
                if found is not None:
                    return found
        except Exception:
            pass
        return None

    def size(self):
        geometry = self.window.get_geometry()
        return geometry.width, geometry.height

    def size_once_settled(self, expected, seconds=10.0):
        """The window's size once it is the expected one, or after the given time if it never gets there:
        on a loaded machine the window may take longer than usual to answer a resize."""
        wait_until(lambda: self.size() == expected, seconds, 0.1)
        return self.size()

    def request_size(self, width, height):
        """Asks for another size as any program or window manager may."""
        self.window.configure(width=width, height=height)
        self.display.sync()
        time.sleep(1.0)

    @staticmethod
    def keys(*names):
        """Presses keys, one after the other, on the window that has the focus."""
        for name in names:
            subprocess.run(["xdotool", "key", name], check=True)
            time.sleep(0.25)

    def focus(self):
        """Activates the window as a click on it would, so that keys go to it."""
        subprocess.run(["xdotool", "windowactivate", "--sync", str(self.window.id)], check=True)
        time.sleep(0.5)

    def close(self):
        """Closes the window as a user does, with the close button at the right of its title bar."""
        geometry = self.window.get_geometry()
        position = self.window.translate_coords(self.display.screen().root, 0, 0)
        subprocess.run(["xdotool", "mousemove", str(-position.x + geometry.width - 17), str(-position.y + 13),
                        "click", "1"], check=True)
        self.process.wait(timeout=30)

    def quit(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=30)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


JUCE_BASE64 = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"


def decode_juce_base64(text):
    """The framework's own base64: a byte count, a dot, then 6 bits per character, least significant first."""
    count, _, chars = text.partition(".")
    data = bytearray(int(count))
    for index, char in enumerate(chars):
        value = JUCE_BASE64.index(char)
        for bit in range(6):
            position = index * 6 + bit
            if value & (1 << bit) and position // 8 < len(data):
                data[position // 8] |= 1 << (position % 8)
    return bytes(data)


def saved_state(home):
    """The processor's state as the application saved it on quitting: the XML inside "filterState"."""
    settings = ElementTree.parse(os.path.join(home, ".config", "Ekkora.settings")).getroot()
    text = next(value.get("val") for value in settings.iter("VALUE") if value.get("name") == "filterState")
    data = decode_juce_base64(text)
    # "VC2!", the XML's length, the XML, a zero byte.
    return ElementTree.fromstring(data[8:].rstrip(b"\0").decode("utf-8"))
