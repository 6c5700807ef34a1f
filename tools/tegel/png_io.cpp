// PNG reading and writing through libpng's simplified interface, which reports every error
// as a result instead of a long jump.
#include "tools/tegel/png_io.h"

#include <png.h>

#include <cstring>

namespace tegel {

namespace {

struct Image {
    png_image image;
    Image() {
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
    }
    ~Image() { png_image_free(&image); }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
};

std::string reason(const png_image& image) {
    std::string m = image.message;
    if (m.empty()) m = "unreadable";
    return "not a readable PNG (" + m + ")";
}

} // namespace

void check_picture_size(uint64_t width, uint64_t height, const std::string& name) {
    if (width == 0 || height == 0)
        refuse(name, "picture of " + std::to_string(width) + " x " + std::to_string(height) +
                         " pixels is empty");
    if (width > PICTURE_SIDE_MAX || height > PICTURE_SIDE_MAX ||
        width * height > PICTURE_PIXELS_MAX)
        refuse(name, "picture of " + std::to_string(width) + " x " + std::to_string(height) +
                         " pixels is too large (at most " + std::to_string(PICTURE_SIDE_MAX) +
                         " a side and " + std::to_string(PICTURE_PIXELS_MAX) + " pixels)");
}

Picture read_png(const Bytes& bytes, const std::string& name) {
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) refuse(name, "not a PNG file");
    // The size in the header, before libpng reads further: a file may claim any size.
    if (bytes.size() >= 24 && std::memcmp(&bytes[12], "IHDR", 4) == 0) {
        const auto be32 = [&](std::size_t at) {
            return uint32_t{bytes[at]} << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 |
                   bytes[at + 3];
        };
        check_picture_size(be32(16), be32(20), name);
    }
    Image im;
    if (!png_image_begin_read_from_memory(&im.image, bytes.data(), bytes.size()))
        refuse(name, reason(im.image));
    Picture pic;
    pic.width = im.image.width;
    pic.height = im.image.height;
    check_picture_size(pic.width, pic.height, name);
    pic.indexed = (im.image.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
    const std::size_t count = std::size_t{pic.width} * pic.height;
    if (pic.indexed) {
        im.image.format = PNG_FORMAT_RGBA_COLORMAP;
        std::vector<png_byte> colormap(PNG_IMAGE_COLORMAP_SIZE(im.image));
        pic.pixels.resize(count);
        if (!png_image_finish_read(&im.image, nullptr, pic.pixels.data(), 0, colormap.data()))
            refuse(name, reason(im.image));
        for (png_uint_32 i = 0; i < im.image.colormap_entries; i++)
            pic.colormap.push_back(
                {colormap[4 * i], colormap[4 * i + 1], colormap[4 * i + 2], colormap[4 * i + 3]});
        for (uint8_t v : pic.pixels)
            if (v >= pic.colormap.size())
                refuse(name, "pixel index " + std::to_string(v) + " is past its palette of " +
                                 std::to_string(pic.colormap.size()) + " colours");
    } else {
        im.image.format = PNG_FORMAT_RGBA;
        pic.pixels.resize(count * 4);
        if (!png_image_finish_read(&im.image, nullptr, pic.pixels.data(), 0, nullptr))
            refuse(name, reason(im.image));
    }
    return pic;
}

Bytes write_indexed_png(uint32_t width, uint32_t height, const Bytes& indices,
                        const std::vector<Rgb>& palette, const std::string& name) {
    check_picture_size(width, height, name);
    Image im;
    im.image.width = width;
    im.image.height = height;
    im.image.format = PNG_FORMAT_RGB_COLORMAP;
    im.image.colormap_entries = static_cast<png_uint_32>(palette.size());
    std::vector<png_byte> colormap;
    for (const Rgb& c : palette) colormap.insert(colormap.end(), {c.r, c.g, c.b});
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(im.image, size, 0, indices.data(), 0, colormap.data()))
        refuse(name, "cannot be made into a PNG (" + std::string(im.image.message) + ")");
    Bytes out(size);
    if (!png_image_write_to_memory(&im.image, out.data(), &size, 0, indices.data(), 0,
                                   colormap.data()))
        refuse(name, "cannot be made into a PNG (" + std::string(im.image.message) + ")");
    out.resize(size);
    return out;
}

Bytes write_rgba_png(uint32_t width, uint32_t height, const Bytes& rgba, const std::string& name) {
    check_picture_size(width, height, name);
    Image im;
    im.image.width = width;
    im.image.height = height;
    im.image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(im.image, size, 0, rgba.data(), 0, nullptr))
        refuse(name, "cannot be made into a PNG (" + std::string(im.image.message) + ")");
    Bytes out(size);
    if (!png_image_write_to_memory(&im.image, out.data(), &size, 0, rgba.data(), 0, nullptr))
        refuse(name, "cannot be made into a PNG (" + std::string(im.image.message) + ")");
    out.resize(size);
    return out;
}

} // namespace tegel
