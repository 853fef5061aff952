/*
 * Wraps the page's script functions in ordinary C++ calls. Strings and frames cross as pointers
 * into the module's memory, with a length or a terminating zero to mark their end, and bools cross
 * as 0 or 1. Apart from openInNewTab, which refuses some URLs itself, the wrappers only convert
 * values and keep no state.
 */
#include "backend/web/browser_page.h"

#include <emscripten.h>

#include <string>

#include "engine/platform/device.h"

namespace backend::browser {

namespace {

// The page's side of each call lives in web/page/bridge.js as Module.page.
EM_JS(void, jsPresent, (const float* numbers, int count, const char* texts, int length),
      { Module.page.present(numbers, count, texts, length); });
EM_JS(int, jsTakeRedrawRequest, (), { return Module.page.takeRedrawRequest() ? 1 : 0; });
EM_JS(void, jsAnnounceFirstFrame, (), { Module.page.announceFirstFrame(); });
EM_JS(int, jsOpenInNewTab, (const char* url),
      { return Module.page.openInNewTab(UTF8ToString(url)) ? 1 : 0; });
EM_JS(void, jsFlushStore, (), { Module.page.flushStore(); });
EM_JS(void, jsPanelsOpen, (int count), { Module.page.panelsOpen(count); });
// The address's length in UTF-8 bytes, and the address written to `buffer` of `size` bytes.
EM_JS(int, jsPageAddressLength, (), { return lengthBytesUTF8(Module.page.address()); });
EM_JS(void, jsCopyPageAddress, (char* buffer, int size),
      { stringToUTF8(Module.page.address(), buffer, size); });
EM_JS(void, jsReportFrameTime, (double milliseconds), { Module.page.frameTimed(milliseconds); });
EM_JS(void, jsReportLoopWait, (int kind, double milliseconds),
      { Module.page.loopWaits(kind, milliseconds); });
EM_JS(float, jsMeasureText, (int language, int bold, float size, const char* text, int length), {
    return Module.page.measureText(language, bold ? true : false, size, UTF8ToString(text, length));
});

}  // namespace

void present(const CanvasFrame& frame) {
    // The pointers lead into the frame's own storage, which the next encode overwrites, so the
    // page has to read them during this call.
    jsPresent(frame.numbers().data(), static_cast<int>(frame.numbers().size()),
              frame.texts().data(), static_cast<int>(frame.texts().size()));
}

bool takeRedrawRequest() {
    return jsTakeRedrawRequest() != 0;
}

void announceFirstFrame() {
    jsAnnounceFirstFrame();
}

bool openInNewTab(std::string_view url) {
    if (!engine::isOpenableUrl(url)) return false;
    // A string_view need not end in a zero byte, which UTF8ToString looks for here.
    const std::string terminated(url);
    return jsOpenInNewTab(terminated.c_str()) != 0;
}

void panelsOpen(int count) {
    jsPanelsOpen(count);
}

std::string pageAddress() {
    // One byte more than the address, because stringToUTF8 counts the terminating zero in its size
    // limit: 20 bytes of address need a buffer of 21, or the last character is cut off.
    std::string address(static_cast<std::size_t>(jsPageAddressLength()) + 1, '\0');
    jsCopyPageAddress(address.data(), static_cast<int>(address.size()));
    address.pop_back();  // the terminating zero
    return address;
}

void flushStore() {
    jsFlushStore();
}

void reportFrameTime(double milliseconds) {
    jsReportFrameTime(milliseconds);
}

void reportLoopWait(int kind, double milliseconds) {
    jsReportLoopWait(kind, milliseconds);
}

double nowMilliseconds() {
    return emscripten_get_now();
}

float measureText(const PageFont& font, std::string_view text) {
    // The length goes along with the pointer since the view may be a piece of a longer string.
    return jsMeasureText(font.language, font.bold ? 1 : 0, font.size, text.data(),
                         static_cast<int>(text.size()));
}

}  // namespace backend::browser
