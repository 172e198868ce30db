#include "engine/text/Label.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace nubo {

namespace {

// Font faces loaded from files live for the whole run: there are only a few and cairo keeps
// glyph caches on them.
cairo_font_face_t* fileFontFace(const std::string& path) {
    static FT_Library library = nullptr;
    static std::unordered_map<std::string, cairo_font_face_t*> faces;
    if (auto it = faces.find(path); it != faces.end()) {
        return it->second;
    }
    if (!library && FT_Init_FreeType(&library) != 0) {
        Log::print("label: cannot start the font engine");
        return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0) {
        Log::print("label: cannot read font %s", path.c_str());
        faces[path] = nullptr;
        return nullptr;
    }
    cairo_font_face_t* fontFace = cairo_ft_font_face_create_for_ft_face(face, 0);
    faces[path] = fontFace;
    return fontFace;
}

// The byte length of the UTF-8 sequence a lead byte starts, or 0 when it cannot start one.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if ((lead >> 5) == 0x6) {
        return 2;
    }
    if ((lead >> 4) == 0xe) {
        return 3;
    }
    return (lead >> 3) == 0x1e ? 4 : 0;
}

// Bytes that are not UTF-8 become '?', so that one bad string cannot break the drawing context.
std::string validUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t length = sequenceLength(static_cast<unsigned char>(text[i]));
        bool ok = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; ok && k < length; ++k) {
            ok = (static_cast<unsigned char>(text[i + k]) & 0xc0) == 0x80;
        }
        if (ok) {
            out.append(text, i, length);
            i += length;
        } else {
            out.push_back('?');
            ++i;
        }
    }
    return out;
}

double advance(cairo_t* cr, const std::string& text) {
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    return extents.x_advance;
}

// Greedy wrapping: a line grows a character at a time and, when the next one would not fit,
// breaks at its last space, or before that character when it has no space.
void wrapParagraph(cairo_t* cr, const std::string& paragraph, double maxWidth,
                   std::vector<std::string>& lines) {
    if (maxWidth <= 0) {
        lines.push_back(paragraph);
        return;
    }
    std::string line;
    std::size_t i = 0;
    while (i < paragraph.size()) {
        std::size_t length = sequenceLength(static_cast<unsigned char>(paragraph[i]));
        std::string next = line + paragraph.substr(i, length);
        // A space may hang past the edge: the line breaks there if the next word does not fit.
        if (!line.empty() && paragraph[i] != ' ' && advance(cr, next) > maxWidth) {
            std::size_t space = line.find_last_of(' ');
            if (space != std::string::npos && space > 0) {
                lines.push_back(line.substr(0, space));
                line = line.substr(space + 1);
            } else {
                lines.push_back(line);
                line.clear();
            }
            continue;
        }
        line = std::move(next);
        i += length;
    }
    lines.push_back(line);
}

float boundedFontSize(float size) {
    if (size > Label::kMaxFontSize) {
        Log::print("label: font size %g clamped to %g", double(size), double(Label::kMaxFontSize));
        return Label::kMaxFontSize;
    }
    return size;
}

}  // namespace

Label* Label::createWithBMFont(const std::string& fontFile, const std::string& text) {
    if (!FileUtils::getInstance().fullPathForFilename(fontFile).empty()) {
        Log::print("label: bitmap font %s drawn with %s", fontFile.c_str(), kDefaultFamily);
    }
    return createWithSystemFont(text, kDefaultFamily, kDefaultFontSize);
}

bool Label::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Label::init(const std::string& text, const std::string& font, float fontSize, bool isFile) {
    init();
    if (isFile) {
        setFontFile(font);
    } else if (!font.empty()) {
        family_ = font;
    }
    if (fontSize > 0) {
        fontSize_ = boundedFontSize(fontSize);
    }
    setString(text);
    return true;
}

void Label::setString(const std::string& text) {
    text_ = text;
    render();
}

void Label::setSystemFontName(const std::string& family) {
    family_ = family.empty() ? kDefaultFamily : family;
    fontPath_.clear();
    render();
}

void Label::setFontFile(const std::string& file) {
    fontPath_ = FileUtils::getInstance().fullPathForFilename(file);
    if (fontPath_.empty()) {
        Log::print("label: font %s not found, using %s", file.c_str(), kDefaultFamily);
    }
    render();
}

void Label::setFontSize(float size) {
    if (!(size > 0)) {
        Log::print("label: bad font size %g", size);
        return;
    }
    fontSize_ = boundedFontSize(size);
    render();
}

void Label::setTextColor(Color4B color) {
    textColor_ = color;
    render();
}

void Label::setAlignment(Alignment alignment) {
    alignment_ = alignment;
    render();
}

void Label::setMaxLineWidth(float width) {
    maxLineWidth_ = std::max(0.0f, width);
    render();
}

void Label::render() {
    lines_.clear();
    texture_ = nullptr;
    // Measuring needs a context; a one-pixel surface is enough.
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(scratch);
    cairo_font_face_t* face = fontPath_.empty() ? nullptr : fileFontFace(fontPath_);
    auto setFont = [&](cairo_t* context) {
        if (face) {
            cairo_set_font_face(context, face);
        } else {
            cairo_select_font_face(context, family_.c_str(), CAIRO_FONT_SLANT_NORMAL,
                                   CAIRO_FONT_WEIGHT_NORMAL);
        }
        cairo_set_font_size(context, fontSize_);
        // Unhinted grey antialiasing gives the same pixels on every machine.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(context, options);
        cairo_font_options_destroy(options);
    };
    setFont(cr);

    std::string text = validUtf8(text_);
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find('\n', start);
        wrapParagraph(cr, text.substr(start, end - start), maxLineWidth_, lines_);
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    std::vector<double> widths;
    double width = 0;
    for (const std::string& line : lines_) {
        widths.push_back(advance(cr, line));
        width = std::max(width, widths.back());
    }
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    cairo_destroy(cr);
    cairo_surface_destroy(scratch);

    double wide = std::ceil(width);
    double high = std::ceil(font.height * static_cast<double>(lines_.size()));
    if (text.empty() || !(wide > 0) || !(high > 0)) {
        setContentSize({});
        return;
    }
    // Checked before the conversion: a long text at a large size measures beyond any int.
    if (wide > Image::kMaxSide || high > Image::kMaxSide) {
        Log::print("label: text of %g x %g pixels is too large to draw", wide, high);
        setContentSize({});
        return;
    }
    int pixelsWide = static_cast<int>(wide);
    int pixelsHigh = static_cast<int>(high);
    texture_ = nubo::create<Texture>(pixelsWide, pixelsHigh);
    if (!texture_) {
        setContentSize({});
        return;
    }
    cr = cairo_create(texture_->surface());
    setFont(cr);
    cairo_set_source_rgba(cr, textColor_.r / 255.0, textColor_.g / 255.0, textColor_.b / 255.0,
                          textColor_.a / 255.0);
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        double free = pixelsWide - widths[i];
        double x = alignment_ == Alignment::Left     ? 0
                   : alignment_ == Alignment::Center ? free / 2
                                                     : free;
        cairo_move_to(cr, x, font.ascent + font.height * static_cast<double>(i));
        cairo_show_text(cr, lines_[i].c_str());
    }
    cairo_destroy(cr);
    cairo_surface_flush(texture_->surface());
    setContentSize(texture_->getContentSize());
}

void Label::draw(Renderer& renderer, const AffineTransform& transform, float opacity) {
    if (texture_ && opacity > 0) {
        renderer.drawTexture(*texture_, Rect({0, 0}, texture_->getContentSize()), transform,
                             opacity, getColor());
    }
}

}  // namespace nubo
