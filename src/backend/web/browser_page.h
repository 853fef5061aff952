// The page around the module: calls from C++ into the browser page's JavaScript (web/page/),
// which draws, plays sounds, opens tabs and keeps the store in IndexedDB. Browser build only.
#pragma once

#include <string>
#include <string_view>

#include "backend/web/canvas_frame.h"

namespace backend::browser {

// Draws one frame on the canvas (one call for the whole frame).
void present(const CanvasFrame& frame);
// Whether the page's canvas must be drawn afresh (resized, or shown again) although the frame
// did not change; reading it clears it.
bool takeRedrawRequest();
// The first frame is on screen: window.lexifuse.ready resolves.
void announceFirstFrame();
// Opens an http(s) URL in a new tab without giving it this page (noopener); false when the
// URL is refused or the browser blocks the tab.
bool openInNewTab(std::string_view url);
// The panels the browser's Back would close, one by one (0 on the bare board): the page keeps
// one history entry for each.
void panelsOpen(int count);
// The page's own address (origin and path, without the query): what the QR code and the share
// hand on, so that they lead to wherever the game is served from.
std::string pageAddress();
// Asks the page to copy the store's files to IndexedDB. At most one copy runs at a time; a
// request during one starts another when it ends.
void flushStore();
// How long one game frame took, its drawing included (the page's frame statistics).
void reportFrameTime(double milliseconds);
// How the frame loop waits now (the page's statistics): 0 for the next animation frame, 1 on a
// timer of `milliseconds`, 2 for input.
void reportLoopWait(int kind, double milliseconds);
// The time on the page's monotonic clock, in milliseconds.
double nowMilliseconds();
// The width of `text` in the page's font, in canvas units (the canvas's measureText).
float measureText(const PageFont& font, std::string_view text);

}  // namespace backend::browser
