/*
 * Holds a PNG in memory as a texture whose size is known at once and whose pixels come later. Open
 * and FromBytes look only at the PNG header, and give no object when it does not parse. GpuTexture
 * goes through Decode, which makes a single attempt: it ends with either pixels_ set or failed_
 * true, and the file bytes are dropped in both cases.
 */
#include "game/content/IconTexture.h"

#include <cstring>
#include <utility>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/render/Texture2D.h"

namespace game {

namespace {

// Width and height from a PNG's IHDR chunk, which must come first.
bool PngSize(const std::string& bytes, int& width, int& height) {
    static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes cover the 8-byte signature, the chunk length at 8, its type at 12, the width at 16
    // and the height at 20, so the reads below stay in range.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, sizeof kSignature) != 0 ||
        bytes.compare(12, 4, "IHDR") != 0)
        return false;
    auto be32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        // PNG numbers are big-endian: 00 00 01 00 gives 256. The cast keeps bytes from 0x80 up
        // from being sign-extended where char is signed.
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    const std::uint32_t w = be32(16), h = be32(20);
    // Icons are small; anything past this is not one of ours.
    if (w == 0 || h == 0 || w > 8192 || h > 8192) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

IconTexture::IconTexture(int width, int height, std::string bytes, std::string name)
    : Texture(width, height), bytes_(std::move(bytes)), name_(std::move(name)) {}

std::shared_ptr<IconTexture> IconTexture::Open(const std::string& path) {
    auto bytes = engine::Files::ReadText(path);
    if (!bytes) return nullptr;
    return FromBytes(std::move(*bytes), path);
}

std::shared_ptr<IconTexture> IconTexture::FromBytes(std::string bytes, std::string name) {
    int w = 0, h = 0;
    if (!PngSize(bytes, w, h)) return nullptr;
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<IconTexture>(new IconTexture(w, h, std::move(bytes), std::move(name)));
}

bool IconTexture::Decode() {
    if (pixels_) return true;
    // After a failure bytes_ is empty, so a retry could not succeed; returning here also keeps the
    // warning to one per icon.
    if (failed_) return false;
    pixels_ = engine::Texture2D::Decode(bytes_);
    // The header's size was already given to the base class, so a picture that decodes to another
    // size counts as damaged too.
    if (!pixels_ || pixels_->width() != width_ || pixels_->height() != height_) {
        pixels_.reset();
        failed_ = true;
        engine::Log::Warning("Icon {0} is damaged; it is left empty", name_);
    }
    bytes_ = {};
    bytes_.shrink_to_fit();
    return pixels_ != nullptr;
}

std::uint32_t IconTexture::GpuTexture() {
    if (!Decode()) return 0;
    // The modes are set on this object, possibly before any pixels exist, so they are passed on at
    // every call.
    pixels_->filterMode = filterMode;
    pixels_->wrapMode = wrapMode;
    return pixels_->GpuTexture();
}

}  // namespace game
