// PNG reading through libpng's full interface with the transforms spelled out, as Tiled and
// Pillow read: 16-bit samples keep their high byte, and gamma and colour-space chunks (gAMA,
// cHRM, sRGB, iCCP) change nothing. Writing goes through the simplified interface.
#include "tools/tegel/png_io.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace tegel {

namespace {

// Decodes and encodes PNG pictures in memory. read_png checks the signature and size, then runs
// read_header, read_rows and, for indexed pictures, read_colormap, in that order, on one shared
// Reading. Each of these sets its own jump target; on_error stores the message and jumps back
// there, the function returns false, and read_png turns that into a refusal. The writers fill a
// png_image, ask for the encoded size, then encode into a buffer of that size.
struct Image {
    png_image image;
    Image() {
        // The simplified interface expects a cleared structure with its version set; the cleared
        // pointer also lets png_image_free run when nothing was written.
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
    }
    ~Image() { png_image_free(&image); }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
};

// libpng reports errors by a long jump. Only plain data lives in the frames it jumps over:
// the jumping functions below hold no C++ objects, and the caller owns every buffer.
struct Reading {
    png_structp png = nullptr;
    png_infop info = nullptr;
    // Borrowed from the caller's Bytes, which must outlive the reading.
    const uint8_t* data = nullptr;
    // at never passes size; on_read depends on that.
    std::size_t size = 0, at = 0;
    // Valid only while the function that called setjmp is still running, so each function that
    // calls libpng and may fail sets it anew.
    std::jmp_buf jump;
    char message[200] = "";
};

// libpng requires its error handler not to return. The text is copied before the jump, since it
// may lie in a frame the jump discards, and is cut to fit the buffer.
void on_error(png_structp png, png_const_charp text) {
    Reading* r = static_cast<Reading*>(png_get_error_ptr(png));
    std::snprintf(r->message, sizeof r->message, "%s", text);
    std::longjmp(r->jump, 1);
}

void on_warning(png_structp, png_const_charp) {} // a refusal is the one line we print

void on_read(png_structp png, png_bytep out, png_size_t n) {
    Reading* r = static_cast<Reading*>(png_get_io_ptr(png));
    // With 100 bytes and at = 96, a request for 8 exceeds the 4 left and is an error. png_error
    // does not come back, so the copy is not reached.
    if (n > r->size - r->at) png_error(png, "the file ends early");
    std::memcpy(out, r->data + r->at, n);
    r->at += n;
}

// The header, with the transforms that give one byte an index (palette pictures) or four
// bytes of RGBA a pixel (all others). False on a libpng error, with its message.
bool read_header(Reading& r, png_uint_32& width, png_uint_32& height, bool& indexed) {
    // Returns 0 when set and 1 when on_error jumps here, so a libpng error anywhere below ends in
    // this return.
    if (setjmp(r.jump)) return false;
    // Set before png_read_info so that the limits already apply to the header.
    png_set_user_limits(r.png, PICTURE_SIDE_MAX, PICTURE_SIDE_MAX);
    png_set_read_fn(r.png, &r, on_read);
    png_read_info(r.png, r.info);
    width = png_get_image_width(r.png, r.info);
    height = png_get_image_height(r.png, r.info);
    const int type = png_get_color_type(r.png, r.info);
    indexed = type == PNG_COLOR_TYPE_PALETTE;
    png_set_strip_16(r.png);
    if (indexed) {
        png_set_packing(r.png); // 1, 2 and 4-bit indices to a byte each
    } else {
        png_set_expand(r.png); // low-depth grey to 8 bits, tRNS to alpha
        png_set_gray_to_rgb(r.png);
        // Adds opaque alpha to pictures that have none; alpha from the file or from tRNS is kept.
        png_set_add_alpha(r.png, 0xff, PNG_FILLER_AFTER);
    }
    // Has to precede png_read_update_info, so that png_read_image runs all passes of an interlaced
    // picture.
    png_set_interlace_handling(r.png);
    // From here the info describes the rows after the transforms, which the row size check needs.
    png_read_update_info(r.png, r.info);
    // read_png sizes its rows by the same rule: a width of 10 gives 10 bytes indexed or 40 as
    // RGBA. A longer row would be written past its place in the buffer.
    if (png_get_rowbytes(r.png, r.info) != png_size_t{width} * (indexed ? 1 : 4))
        png_error(r.png, "unexpected row layout");
    return true;
}

bool read_rows(Reading& r, png_bytepp rows) {
    if (setjmp(r.jump)) return false;
    png_read_image(r.png, rows);
    // Reads on to the end chunk, so a file cut off after its pixels is refused too.
    png_read_end(r.png, nullptr);
    return true;
}

// The palette with tRNS as alpha.
bool read_colormap(Reading& r, Rgba* out, int& count) {
    if (setjmp(r.jump)) return false;
    png_colorp colours = nullptr;
    count = 0;
    if (!png_get_PLTE(r.png, r.info, &colours, &count)) png_error(r.png, "palette missing");
    png_bytep alpha = nullptr;
    int alphas = 0;
    png_color_16p unused = nullptr;
    if (png_get_valid(r.png, r.info, PNG_INFO_tRNS))
        png_get_tRNS(r.png, r.info, &alpha, &alphas, &unused);
    // tRNS may be shorter than the palette: with 16 colours and 3 alphas, entries 3 to 15 become
    // 255. Without tRNS alphas stays 0 and the null alpha is not read.
    for (int i = 0; i < count && i < 256; i++)
        out[i] = {colours[i].red, colours[i].green, colours[i].blue,
                  static_cast<uint8_t>(i < alphas ? alpha[i] : 255)};
    return true;
}

struct ReadStruct {
    Reading r;
    ReadStruct(const Bytes& bytes) {
        r.data = bytes.data();
        r.size = bytes.size();
        // libpng keeps the address of r for on_error, so this object must stay where it is;
        // copying is deleted for that reason. If creation fails, info stays null, and read_png
        // tests that alone for both steps.
        r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, on_error, on_warning);
        if (r.png) r.info = png_create_info_struct(r.png);
    }
    ~ReadStruct() { png_destroy_read_struct(&r.png, &r.info, nullptr); }
    ReadStruct(const ReadStruct&) = delete;
    ReadStruct& operator=(const ReadStruct&) = delete;
};

std::string reason(const char* message) {
    return std::string("not a readable PNG (") + (*message ? message : "unreadable") + ")";
}

} // namespace

void check_picture_size(uint64_t width, uint64_t height, const std::string& name) {
    if (width == 0 || height == 0)
        refuse(name, "picture of " + std::to_string(width) + " x " + std::to_string(height) +
                         " pixels is empty");
    // The sides are tested first, so the product is only formed from values up to 65535 and cannot
    // overflow. 8192 x 8192 is exactly the pixel limit and passes.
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
        // PNG numbers have the high byte first: 00 00 01 40 is 320. Width is at byte 16 and height
        // at byte 20.
        const auto be32 = [&](std::size_t at) {
            return uint32_t{bytes[at]} << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 |
                   bytes[at + 3];
        };
        check_picture_size(be32(16), be32(20), name);
    }
    ReadStruct rs(bytes);
    Reading& r = rs.r;
    if (!r.info) throw std::bad_alloc();
    png_uint_32 width = 0, height = 0;
    Picture pic;
    if (!read_header(r, width, height, pic.indexed)) refuse(name, reason(r.message));
    // Also covers files whose header the early check did not recognise, and must come before the
    // pixels are allocated.
    check_picture_size(width, height, name);
    pic.width = width;
    pic.height = height;
    const std::size_t row_bytes = std::size_t{width} * (pic.indexed ? 1 : 4);
    pic.pixels.resize(row_bytes * height);
    std::vector<png_bytep> rows(height);
    // These point into pic.pixels, which must not be resized until read_rows is done.
    for (png_uint_32 y = 0; y < height; y++) rows[y] = pic.pixels.data() + y * row_bytes;
    if (!read_rows(r, rows.data())) refuse(name, reason(r.message));
    if (pic.indexed) {
        Rgba colours[256];
        int count = 0;
        if (!read_colormap(r, colours, count)) refuse(name, reason(r.message));
        pic.colormap.assign(colours, colours + count);
        // A 4-bit picture with 10 colours can still hold index 15. Refusing that here lets users
        // of the picture look up colormap without a bounds check.
        for (uint8_t v : pic.pixels)
            if (v >= pic.colormap.size())
                refuse(name, "pixel index " + std::to_string(v) + " is past its palette of " +
                                 std::to_string(pic.colormap.size()) + " colours");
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
    // This is a macro that takes the image and size by name. The zeros mean no conversion to 8
    // bits and rows without gaps, so indices must hold width * height bytes.
    if (!png_image_write_get_memory_size(im.image, size, 0, indices.data(), 0, colormap.data()))
        refuse(name, "cannot be made into a PNG (" + std::string(im.image.message) + ")");
    Bytes out(size);
    if (!png_image_write_to_memory(&im.image, out.data(), &size, 0, indices.data(), 0,
                                   colormap.data()))
        refuse(name, "cannot be made into a PNG (" + std::string(im.image.message) + ")");
    // libpng sets size to the bytes really written.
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
    // Same two steps as for indexed pictures, but without a colour table; rgba must hold 4 * width
    // * height bytes.
    if (!png_image_write_get_memory_size(im.image, size, 0, rgba.data(), 0, nullptr))
        refuse(name, "cannot be made into a PNG (" + std::string(im.image.message) + ")");
    Bytes out(size);
    if (!png_image_write_to_memory(&im.image, out.data(), &size, 0, rgba.data(), 0, nullptr))
        refuse(name, "cannot be made into a PNG (" + std::string(im.image.message) + ")");
    out.resize(size);
    return out;
}

} // namespace tegel
