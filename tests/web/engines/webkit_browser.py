#!/usr/bin/python3
# A minimal WebKitGTK browser for WebKitWebDriver that keeps its profile: WebKitGTK's own
# MiniBrowser runs every automation session on an ephemeral store (no IndexedDB, service worker
# or cache outlives it), so a test could not kill the browser and start it again on the same
# profile. This one is the same engine (WebKitGTK's library, through GObject introspection) with
# its website data in LEXIFUSE_WEBKIT_PROFILE. WebKitWebDriver starts it with --automation.
#   LEXIFUSE_WEBKIT_PROFILE   the profile folder (data and cache), made if missing
#   LEXIFUSE_WEBKIT_SIZE      the window's size as WIDTHxHEIGHT (default 390x844)
import os
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("WebKit2", "4.1")
from gi.repository import Gtk, WebKit2  # noqa: E402

NAME = "LexifuseWebKit"


def main():
    if "--automation" not in sys.argv[1:]:
        print("webkit_browser.py: run by WebKitWebDriver with --automation", file=sys.stderr)
        return 2
    profile = os.environ.get("LEXIFUSE_WEBKIT_PROFILE")
    if not profile:
        print("webkit_browser.py: LEXIFUSE_WEBKIT_PROFILE names no folder", file=sys.stderr)
        return 2
    width, height = (int(n) for n in os.environ.get("LEXIFUSE_WEBKIT_SIZE", "390x844").split("x"))
    data = WebKit2.WebsiteDataManager(
        base_data_directory=os.path.join(profile, "data"),
        base_cache_directory=os.path.join(profile, "cache"),
    )
    context = WebKit2.WebContext(website_data_manager=data)
    context.set_automation_allowed(True)
    windows = []

    def close(view, window):
        window.destroy()
        windows.remove(window)
        if not windows:
            Gtk.main_quit()

    def create_view(_session):
        view = WebKit2.WebView(web_context=context, is_controlled_by_automation=True)
        window = Gtk.Window()
        window.set_default_size(width, height)
        window.add(view)
        window.show_all()
        windows.append(window)
        view.connect("close", close, window)
        return view

    def started(_context, session):
        info = WebKit2.ApplicationInfo()
        info.set_name(NAME)
        info.set_version(WebKit2.get_major_version(), WebKit2.get_minor_version(), 0)
        session.set_application_info(info)
        session.connect("create-web-view", create_view)

    context.connect("automation-started", started)
    Gtk.main()
    return 0


if __name__ == "__main__":
    sys.exit(main())
