/*
 * Holds a picture as RGBA bytes in memory and mirrors it into a GL texture on demand. Memory is
 * the master copy: edits touch pixels_, Apply raises version_, and GpuTexture uploads when that
 * version differs from the uploaded one or when the GL context has changed. Row 0 is the bottom
 * row throughout, which suits GL, so only the PNG and JPEG paths flip the rows. The size stays at
 * least 1x1 through the constructor and Reinitialize.
 */
#include "engine/render/Texture2D.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>

#include "engine/core/Files.h"
#include "engine/render/GpuContext.h"
#include "engine/render/RenderTexture.h"

// Static copies of stb's codecs: nothing else in the program can clash with them.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>
#define STBIW_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace engine {

namespace {
std::uint8_t ToByte(float f) {
    // Clamping first keeps values outside 0..1 from wrapping round in the byte; 0.5 becomes 127.5
    // and rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

Texture2D::Texture2D(int width, int height) : Texture(std::max(width, 1), std::max(height, 1)) {
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
}

Texture2D::~Texture2D() {
    // A GL name has meaning only in its own context. With another one current, the same number
    // could belong to a different texture, so nothing is deleted then.
    if (tex_ && context_ != 0 && context_ == gpu::CurrentContext()) {
        GLuint t = tex_;
        glDeleteTextures(1, &t);
    }
}

std::shared_ptr<Texture2D> Texture2D::White() {
    static const std::shared_ptr<Texture2D> white = [] {
        auto t = std::make_shared<Texture2D>(1, 1);
        // No Apply is needed: version_ starts at 1 and uploadedVersion_ at 0, so the first use
        // uploads anyway.
        t->SetPixel(0, 0, Color(1.0f));
        return t;
    }();
    return white;
}

std::shared_ptr<Texture2D> Texture2D::Decode(std::string_view bytes) {
    // The 1x1 size is a placeholder that LoadImage replaces.
    auto t = std::make_shared<Texture2D>(1, 1);
    if (!t->LoadImage(bytes)) return nullptr;
    return t;
}

std::shared_ptr<Texture2D> Texture2D::LoadFromFile(const std::string& path) {
    auto bytes = Files::ReadText(path);
    if (!bytes) return nullptr;
    return Decode(*bytes);
}

Color Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    return Color(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]) / 255.0f;
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    // Texel centres lie at half positions, hence the 0.5. With a width of 4, u = 0.5 gives x =
    // 1.5, an even blend of texels 1 and 2.
    const float x = u * static_cast<float>(width_) - 0.5f, y = v * static_cast<float>(height_) - 0.5f;
    // floor, not a plain cast, because x can be negative: u = 0 gives -0.5, which must become -1
    // with a fraction of 0.5. GetPixel clamps the outside neighbour to the edge, whatever wrapMode
    // says.
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const Color a = glm::mix(GetPixel(x0, y0), GetPixel(x0 + 1, y0), fx);
    const Color b = glm::mix(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), fx);
    return glm::mix(a, b, fy);
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4;
    pixels_[i] = ToByte(c.r);
    pixels_[i + 1] = ToByte(c.g);
    pixels_[i + 2] = ToByte(c.b);
    pixels_[i + 3] = ToByte(c.a);
}

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> out;
    out.reserve(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) out.push_back(GetPixel(x, y));
    return out;
}

void Texture2D::SetPixels(const std::vector<Color>& pixels) {
    // Surplus colours are ignored, and a short list leaves the remaining pixels as they were.
    const std::size_t n =
        std::min(pixels.size(), static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    // The index runs along rows from the bottom: with a width of 4, entry 6 lands at (2, 1).
    for (std::size_t i = 0; i < n; ++i)
        SetPixel(static_cast<int>(i % static_cast<std::size_t>(width_)),
                 static_cast<int>(i / static_cast<std::size_t>(width_)), pixels[i]);
}

void Texture2D::Reinitialize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0);
    // Unlike SetPixel, this marks the change for upload itself, as the GL copy still has the old
    // size.
    Apply();
}

bool Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
    if (gpu::CurrentContext() == 0 && !Screen::graphicsAvailable()) return false;
    const int sx = static_cast<int>(source.x), sy = static_cast<int>(source.y);
    // Clips the copy to what fits: 20 pixels wide at destX 90 in a texture 100 wide leaves 10.
    // Negative destinations are refused below, before anything is written.
    const int w = std::min(static_cast<int>(source.width), width_ - destX);
    const int h = std::min(static_cast<int>(source.height), height_ - destY);
    if (w <= 0 || h <= 0 || destX < 0 || destY < 0) return false;
    RenderTexture* rt = RenderTexture::active();
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    // Framebuffer 0 is the screen. The earlier binding is put back after the read so the caller's
    // state survives.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, rt ? rt->GpuFramebuffer() : 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    glReadPixels(sx, sy, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(previous));
    // GL also returns the bottom row first, so rows are copied without a flip. Only memory changes
    // here; the GL copy follows after Apply.
    for (int y = 0; y < h; ++y) {
        auto* dst = &pixels_[((static_cast<std::size_t>(destY + y)) * static_cast<std::size_t>(width_) +
                              static_cast<std::size_t>(destX)) *
                             4];
        std::copy_n(&rows[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 4],
                    static_cast<std::size_t>(w) * 4, dst);
    }
    return glGetError() == GL_NO_ERROR;
}

std::vector<std::uint8_t> Texture2D::EncodeToPNG(bool withAlpha) const {
    std::vector<std::uint8_t> out;
    const int channels = withAlpha ? 4 : 3;
    std::vector<std::uint8_t> rgb;
    const std::uint8_t* data = pixels_.data();
    if (!withAlpha) {
        rgb.reserve(pixels_.size() / 4 * 3);
        for (std::size_t i = 0; i + 3 < pixels_.size(); i += 4)
            rgb.insert(rgb.end(), {pixels_[i], pixels_[i + 1], pixels_[i + 2]});
        data = rgb.data();
    }
    // The writer starts at the last row and steps back by a negative stride. For 2x3 RGBA pixels
    // the stride is 8, and the rows are read from offsets 16, 8 and 0.
    const int stride = width_ * channels;
    // Last row first: PNG stores the top row first, our row 0 is the bottom.
    const auto* lastRow = data + static_cast<std::size_t>(height_ - 1) * static_cast<std::size_t>(stride);
    // The lambda captures nothing because stb takes a plain function pointer; the output vector
    // reaches it through ctx. Should encoding fail before any write, the vector stays empty, which
    // SavePNG treats as failure.
    stbi_write_png_to_func(
        [](void* ctx, void* bytes, int size) {
            auto* v = static_cast<std::vector<std::uint8_t>*>(ctx);
            const auto* b = static_cast<const std::uint8_t*>(bytes);
            v->insert(v->end(), b, b + size);
        },
        &out, width_, height_, channels, lastRow, -stride);
    return out;
}

bool Texture2D::LoadImage(std::string_view bytes) {
    int w = 0, h = 0, n = 0;
    // Makes stb deliver the bottom row first. The setting belongs to the calling thread, so it is
    // made on each load.
    stbi_set_flip_vertically_on_load_thread(1);
    // The final 4 asks for RGBA whatever the file holds, so pixels_ keeps four bytes a pixel; n
    // only reports the file's own channel count.
    unsigned char* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &w, &h, &n, 4);
    // Size and pixels are still untouched here, so a failed load keeps the old picture.
    if (!data) return false;
    width_ = w;
    height_ = h;
    pixels_.assign(data, data + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    stbi_image_free(data);
    Apply();
    return true;
}

bool Texture2D::SavePNG(const std::string& path, bool withAlpha) const {
    const auto png = EncodeToPNG(withAlpha);
    if (png.empty()) return false;
    // Building the string from iterators keeps the zero bytes that PNG data contains.
    return Files::WriteText(path, std::string(png.begin(), png.end()));
}

std::uint32_t Texture2D::GpuTexture() {
    const std::uintptr_t ctx = gpu::CurrentContext();
    // The old name is dropped, not deleted, as it does not belong to the current context. A fresh
    // texture is then made and filled from memory.
    if (ctx != context_) {
        tex_ = 0;
        uploadedVersion_ = 0;
        context_ = ctx;
    }
    if (tex_ && uploadedVersion_ == version_) return tex_;
    if (!tex_) {
        GLuint t = 0;
        glGenTextures(1, &t);
        tex_ = t;
    }
    glBindTexture(GL_TEXTURE_2D, tex_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    // Filter and wrap settings are read only during an upload, so a later change to them takes
    // effect with the next one.
    const bool mips = filterMode == FilterMode::Trilinear;
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    const GLint mag = filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    // Only the minifying filter may use mipmaps. It must not ask for them when none were made, or
    // GL would treat the texture as incomplete.
    const GLint min = mips ? GL_LINEAR_MIPMAP_LINEAR : mag;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    const GLint wrap = wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    uploadedVersion_ = version_;
    return tex_;
}

}  // namespace engine
