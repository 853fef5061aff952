// A small QR code encoder of the program's own, for builds without libqrencode (the browser):
// byte mode, error correction level M, the smallest of versions 1 to 40 that holds the text,
// and the mask libqrencode chooses (the lowest of its penalty scores), so that the symbol is
// libqrencode's to the module.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace scene {

struct QrMatrix;

// The symbol of `text` as its bytes; nothing for an empty text or one too long for version 40.
std::optional<QrMatrix> encodeQrBytesLevelM(std::string_view text);

}  // namespace scene
