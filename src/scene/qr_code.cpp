#include "scene/qr_code.h"

#include <memory>

#include "scene/qr_encoder.h"

#if LEXIFUSE_HAVE_QRENCODE
#include <qrencode.h>
#endif

namespace scene {

#if LEXIFUSE_HAVE_QRENCODE
namespace {

struct QrCodeFree {
    void operator()(QRcode* code) const { QRcode_free(code); }
};
using QrCodePtr = std::unique_ptr<QRcode, QrCodeFree>;

struct QrInputFree {
    void operator()(QRinput* input) const { QRinput_free(input); }
};
using QrInputPtr = std::unique_ptr<QRinput, QrInputFree>;

}  // namespace

std::optional<QrMatrix> encodeQr(std::string_view text) {
    if (text.empty() || text.find('\0') != std::string_view::npos) return std::nullopt;
    // One 8-bit segment for the whole text, as the program's own encoder writes it (given a
    // string, libqrencode would split it into numeric and alphanumeric parts where that saves
    // bits); version 0 asks for the smallest version that holds it.
    const QrInputPtr input(QRinput_new2(0, QR_ECLEVEL_M));
    if (!input) return std::nullopt;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    if (QRinput_append(input.get(), QR_MODE_8, static_cast<int>(text.size()), bytes) != 0) {
        return std::nullopt;
    }
    const QrCodePtr code(QRcode_encodeInput(input.get()));
    if (!code || code->width <= 0) return std::nullopt;
    QrMatrix matrix;
    matrix.width = code->width;
    const std::size_t count = static_cast<std::size_t>(code->width) * code->width;
    matrix.modules.resize(count);
    // Bit 0 of each byte is the module's colour; the other bits describe its role.
    for (std::size_t i = 0; i < count; ++i)
        matrix.modules[i] = code->data[i] & 1u;
    return matrix;
}
#else
// Builds without libqrencode (the browser) use the program's own encoder, with the same rules.
std::optional<QrMatrix> encodeQr(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) return std::nullopt;
    return encodeQrBytesLevelM(text);
}
#endif

engine::SpritePtr qrSprite(const QrMatrix& matrix, int quietZone) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "qr";
    engine::SpritePart paper;
    paper.kind = engine::SpritePart::Kind::RoundedRect;
    paper.color = engine::Color{1, 1, 1, 1};
    sprite->parts.push_back(paper);

    const int side = matrix.width + 2 * quietZone;
    engine::SpritePart cells;
    cells.kind = engine::SpritePart::Kind::Cells;
    cells.color = engine::Color{0, 0, 0, 1};
    cells.cellsWide = side;
    cells.cellsHigh = side;
    cells.cells.assign(static_cast<std::size_t>(side) * side, 0);
    for (int row = 0; row < matrix.width; ++row) {
        for (int column = 0; column < matrix.width; ++column) {
            const std::size_t at = static_cast<std::size_t>(row + quietZone) * side +
                                   static_cast<std::size_t>(column + quietZone);
            cells.cells[at] = matrix.dark(column, row) ? 1 : 0;
        }
    }
    sprite->parts.push_back(std::move(cells));
    return sprite;
}

}  // namespace scene
